// The browser build played in headless Chromium at a phone's viewport, by touch: the menu, a
// new game with the intro skipped, the key taken in the hall (its picture compared with the
// desktop's), the page reloaded and Continue (the key still held, from IndexedDB), the Demo
// walkthrough in the page, and the figures docs/performance.md quotes.
// Usage: node web-test.mjs BUILD_WEB_DIR DESKTOP_PICTURE OUT_DIR
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { readPng, difference } from './png.mjs';

const [root, desktopPicture, out] = process.argv.slice(2).map((p) => path.resolve(p));
const require = createRequire(path.join(out, 'node', 'package.json'));
const puppeteer = require('puppeteer-core');

// The whole run is bounded: a hung browser or page never holds CI.
const kRunLimitMs = 12 * 60 * 1000;
const limit = setTimeout(() => { fail('the web test ran past its time limit'); }, kRunLimitMs);
const figures = {};
let browser = null, server = null;

function fail(message) {
  console.error(`test-web: FAILED: ${message}`);
  if (browser) browser.process()?.kill('SIGKILL');
  if (server) server.close();
  process.exit(1);
}
function note(message) { console.log(`test-web: ${message}`); }

// A static server for the build folder on 127.0.0.1 only, GET and HEAD of files under it only.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
function serve() {
  return new Promise((resolve) => {
    server = http.createServer((req, res) => {
      const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
      const file = path.resolve(root, name);
      const type = types[path.extname(file)];
      if ((req.method !== 'GET' && req.method !== 'HEAD') || !file.startsWith(root + path.sep) ||
          !type || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' });
      if (req.method === 'HEAD') res.end(); else fs.createReadStream(file).pipe(res);
    });
    server.listen(0, '127.0.0.1', () => resolve(`http://127.0.0.1:${server.address().port}/`));
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(page, what, fn, arg, timeoutMs = 20000) {
  try {
    await page.waitForFunction(fn, { timeout: timeoutMs, polling: 100 }, arg);
  } catch (e) {
    const log = await page.evaluate(() => (window.keyhole?.log || []).slice(-15).join('\n')).catch(() => '');
    await page.screenshot({ path: path.join(out, 'failed.png') }).catch(() => {});
    fail(`${what} (waited ${timeoutMs / 1000} s; picture in ${path.join(out, 'failed.png')})\n${log}`);
  }
}

// A real touch on the middle of the object at `objectPath`, once the game shows it.
async function tap(page, objectPath) {
  await until(page, `${objectPath} to show`, (p) => window.keyhole?.where && keyhole.where(p), objectPath);
  const at = await page.evaluate((p) => keyhole.where(p), objectPath);
  await page.touchscreen.tap(at.x, at.y);
}

async function expectReading(page, key, value, timeoutMs = 10000) {
  await until(page, `${key} to be ${value}`, ([k, v]) => keyhole.expect(k, v) === '', [key, value], timeoutMs);
}

async function openGame(page, url) {
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await until(page, 'the menu to appear', () => window.keyhole?.scene && (() => {
    try { return keyhole.scene() === 'MainMenu' && keyhole.where('MenuCanvas/Play'); } catch (e) { return false; }
  })(), undefined, 60000);
  return Date.now() - started;
}

// Frame time and memory over a few seconds of the running game.
async function measureFrames(page, seconds) {
  return page.evaluate((s) => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    const end = last + s * 1000;
    function step(now) {
      times.push(now - last); last = now;
      if (now < end) requestAnimationFrame(step);
      else {
        times.sort((a, b) => a - b);
        resolve({ meanMs: times.reduce((a, b) => a + b, 0) / times.length,
          p95Ms: times[Math.floor(times.length * 0.95)], frames: times.length,
          wasmHeapMB: Module.HEAP8.length / 1048576,
          jsHeapMB: performance.memory ? performance.memory.usedJSHeapSize / 1048576 : null });
      }
    }
    requestAnimationFrame(step);
  }), seconds);
}

const phone = { width: 780, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const tablet = { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };

async function main() {
  fs.mkdirSync(out, { recursive: true });
  for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    const bytes = fs.readFileSync(path.join(root, name));
    figures[`${name} gzip bytes`] = zlib.gzipSync(bytes, { level: 9 }).length;
    figures[`${name} bytes`] = bytes.length;
  }
  const base = await serve();
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(out, 'profile-')),
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=user-gesture-required', '--no-first-run', '--mute-audio'],
  });
  const page = await browser.newPage();
  page.on('pageerror', (e) => note(`page error: ${e.message}`));
  await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });

  // The menu, then a new game by touch.
  figures['first menu frame ms'] = await openGame(page, base + 'index.html');
  note(`menu after ${figures['first menu frame ms']} ms`);
  await page.screenshot({ path: path.join(out, 'phone-menu.png') });
  figures['menu frames'] = await measureFrames(page, 3);
  await tap(page, 'MenuCanvas/Play');
  await tap(page, 'StartingPopup/Dimmer/Panel/NewGame');
  await until(page, 'the intro', () => keyhole.scene() === 'Intro');
  await sleep(2000);  // the loading cover has gone
  await tap(page, 'IntroCanvas/Skip');
  await until(page, 'the gameplay', () => keyhole.scene() === 'Gameplay', undefined, 30000);
  await expectReading(page, 'popup', 'tutorial');
  await sleep(500);
  await tap(page, 'UI/Tutorial/Panel/Next');
  await sleep(300);
  await tap(page, 'UI/Tutorial/Panel/Back');
  await expectReading(page, 'popup', 'none');
  await sleep(500);
  const savesBefore = await page.evaluate(() => keyhole.store.synced);
  await tap(page, 'Rooms/Hall/Key');
  await expectReading(page, 'collected', 'Key');
  await sleep(2000);
  const shot = path.join(out, 'phone-hall-key.png');
  await page.screenshot({ path: shot });
  const d = difference(readPng(shot), readPng(desktopPicture));
  figures['hall picture difference'] = d;
  note(`hall with the key: mean difference ${d.mean.toFixed(2)}, far blocks ${(d.farShare * 100).toFixed(2)}%`);
  if (d.mean > 6 || d.farShare > 0.03)
    fail(`the page's hall differs from the desktop's (${shot} against ${desktopPicture})`);
  figures['hall frames'] = await measureFrames(page, 3);

  // The save reached IndexedDB; the reloaded page continues with the key held.
  await until(page, 'the save to reach IndexedDB',
    (n) => keyhole.store.synced > n && !keyhole.store.pending && !keyhole.store.failed, savesBefore);
  figures['save to IndexedDB ms'] = await page.evaluate(() => keyhole.store.lastSaveMs);
  await openGame(page, base + 'index.html');
  await tap(page, 'MenuCanvas/Play');
  await tap(page, 'StartingPopup/Dimmer/Panel/Continue');
  await until(page, 'the continued game', () => keyhole.scene() === 'Gameplay', undefined, 30000);
  await expectReading(page, 'collected', 'Key');
  await expectReading(page, 'room', 'Hall');
  note('continued with the key held');

  // The other shape: a 4:3 tablet, the same save continued.
  await page.emulate({ viewport: tablet, userAgent: await browser.userAgent() });
  await openGame(page, base + 'index.html');
  await page.screenshot({ path: path.join(out, 'tablet-menu.png') });
  await tap(page, 'MenuCanvas/Play');
  await tap(page, 'StartingPopup/Dimmer/Panel/Continue');
  await until(page, 'the continued game at 4:3', () => keyhole.scene() === 'Gameplay', undefined, 30000);
  await expectReading(page, 'collected', 'Key');
  await sleep(1500);
  await page.screenshot({ path: path.join(out, 'tablet-hall.png') });

  // The Demo walkthrough plays in the page.
  const started = Date.now();
  await page.goto(base + 'index.html?walkthrough=Demo', { waitUntil: 'load' });
  await until(page, 'the Demo walkthrough to end', () => window.keyhole && keyhole.exitCode !== null, undefined, 6 * 60 * 1000);
  const code = await page.evaluate(() => keyhole.exitCode);
  figures['Demo walkthrough ms'] = Date.now() - started;
  if (code !== 0) {
    const log = await page.evaluate(() => keyhole.log.filter((l) => l.includes('walkthrough')).slice(-5).join('\n'));
    fail(`the Demo walkthrough failed in the page (exit ${code}):\n${log}`);
  }
  note(`Demo walkthrough passed in the page in ${figures['Demo walkthrough ms']} ms`);
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  note(`figures in ${path.join(out, 'figures.json')}`);
  await browser.close();
  server.close();
  clearTimeout(limit);
}

main().catch((e) => fail(e.stack || String(e)));
