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
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json' };
// When each file was asked for (milliseconds since the epoch), by path.
const asked = {};
function serve() {
  return new Promise((resolve) => {
    server = http.createServer((req, res) => {
      const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
      (asked[name] = asked[name] || []).push(Date.now());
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
    const log = await page.evaluate(() => (window.keyhole?.log || []).filter((l) => !l.includes("Internet is")).slice(-40).join('\n')).catch(() => '');
    await page.screenshot({ path: path.join(out, 'failed.png') }).catch(() => {});
    fail(`${what} (waited ${timeoutMs / 1000} s; picture in ${path.join(out, 'failed.png')})\n${log}`);
  }
}

// A finger down, held over a few frames, and up: a slow frame never sees it begin and end at once.
async function touch(page, at) {
  await page.touchscreen.touchStart(at.x, at.y);
  await sleep(120);
  await page.touchscreen.touchEnd();
}

// A real touch on the middle of the object at `objectPath`, once the game shows it.
async function tap(page, objectPath) {
  await until(page, `${objectPath} to show`, (p) => window.keyhole?.where && keyhole.where(p), objectPath);
  const at = await page.evaluate((p) => keyhole.where(p), objectPath);
  await touch(page, at);
}

// Waits for the scene `name`, closing a full-screen advert on the way as a player would (the
// simulated networks show one after the intro, as on the desktop).
// `button`, when given, is tapped (every 2 s while it shows) to get there.
// `soft`: false on a timeout instead of failing the run.
async function reachScene(page, name, timeoutMs = 30000, button = null, soft = false) {
  const end = Date.now() + timeoutMs;
  let lastTap = 0;
  while (Date.now() < end) {
    // The button is tapped once no popup (the loading cover included) is up, as a player sees it.
    const state = await page.evaluate((b) => ({ scene: keyhole.scene(), advert: keyhole.where('AdCard/Close'),
      button: b && keyhole.expect('popup', 'none') === '' && keyhole.where(b) }), button);
    if (state.scene === name && !state.advert) return true;
    if (state.advert) {
      note(`an advert is up on the way to ${name}: closed`);
      await touch(page, state.advert);
      await sleep(500);
    } else if (state.button && Date.now() - lastTap > 2000) {
      lastTap = Date.now();
      await touch(page, state.button);
    } else {
      await sleep(200);
    }
  }
  if (soft) return false;
  await until(page, `the ${name} scene`, (n) => keyhole.scene() === n && !keyhole.where('AdCard/Close'), name, 1000);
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

// The install manifest as the browser reads it: no errors, full screen in landscape, and icons
// that are there at the sizes it gives.
async function checkManifest(page, base) {
  const client = await page.createCDPSession();
  const manifest = await client.send('Page.getAppManifest');
  if (!manifest.url || !manifest.url.endsWith('/manifest.webmanifest')) fail('the page names no manifest');
  if (manifest.errors.length) fail(`the manifest has errors: ${JSON.stringify(manifest.errors)}`);
  const data = JSON.parse(manifest.data);
  for (const [key, value] of Object.entries({ display: 'fullscreen', orientation: 'landscape', start_url: './index.html' }))
    if (data[key] !== value) fail(`the manifest's ${key} is ${data[key]}, not ${value}`);
  if (!data.name || !data.short_name) fail('the manifest has no name');
  for (const icon of data.icons || []) {
    const file = path.join(out, `manifest-${path.basename(icon.src)}`);
    const response = await fetch(new URL(icon.src, manifest.url));
    if (!response.ok || response.headers.get('content-type') !== icon.type) fail(`icon ${icon.src} is not served as ${icon.type}`);
    fs.writeFileSync(file, Buffer.from(await response.arrayBuffer()));
    const picture = readPng(file);
    if (`${picture.width}x${picture.height}` !== icon.sizes) fail(`icon ${icon.src} is ${picture.width}x${picture.height}, not ${icon.sizes}`);
  }
  if (!(data.icons || []).some((i) => i.sizes === '512x512')) fail('the manifest has no 512x512 icon');
  const installable = await client.send('Page.getInstallabilityErrors').catch(() => ({ installabilityErrors: [] }));
  figures['installability errors'] = installable.installabilityErrors.map((e) => e.errorId);
  note(`manifest read without errors, ${data.icons.length} icons; installability: ${figures['installability errors'].join(', ') || 'no errors'}`);
  await client.detach();
}

// The remote configuration from this server, through the browser's fetch, after the answer
// delay the services file gives (the waits of a simulated service really wait in the page).
async function remoteServices(browser, base) {
  const delaySeconds = 1.5;
  const services = JSON.parse(fs.readFileSync(path.join(root, '..', 'content', 'services.json'), 'utf8'));
  services.remote_config = { ...services.remote_config, source: base + 'test/remote.json', delay_s: delaySeconds };
  fs.writeFileSync(path.join(out, 'services-remote.json'), JSON.stringify(services, null, 2));
  const remote = JSON.parse(fs.readFileSync(path.join(root, '..', 'content', 'remote_config.json'), 'utf8'));
  fs.writeFileSync(path.join(out, 'remote.json'), JSON.stringify({ ...remote, hint_coin_price: 7 }));
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
  await openGame(page, base + 'index.html?services=test/services-remote.json');
  await until(page, 'the remote configuration to be fetched and activated',
    () => keyhole.log.some((l) => l.includes('Đã kích hoạt cấu hình mới!') || l.includes('fetch failed')), undefined, 30000);
  const log = await page.evaluate(() => keyhole.log.map((l, i) => [keyhole.logAt[i], l]));
  const failure = log.find(([, l]) => l.includes('fetch failed'));
  if (failure) fail(`the remote configuration was not fetched in the page: ${failure[1]}`);
  const started = log.find(([, l]) => l.includes('keyhole: window'));
  const requests = asked['test/remote.json'] || [];
  if (!started || !requests.length) fail('the page never asked this server for the remote configuration');
  const waited = (requests[0] - started[0]) / 1000;
  // The delay is a wait before the request: at least that long after the game started.
  if (waited < delaySeconds * 0.9) fail(`the remote configuration was asked for ${waited} s after the start, before its ${delaySeconds} s delay`);
  figures['remote configuration asked after start s'] = waited;
  note(`remote configuration fetched from this server ${waited.toFixed(2)} s after the start (delay ${delaySeconds} s) and activated`);
  await page.close();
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
  await checkManifest(page, base);

  // Sound waits for the first gesture, as browsers require; the first tap starts it. Headless
  // Chromium lets an audio context run without one, so the context is held as a phone's browser
  // holds it until a gesture.
  const before = await page.evaluate(async () => {
    const context = Module.SDL2?.audioContext;
    if (!context) return 'none';
    await context.suspend();
    return context.state;
  });
  if (before !== 'suspended') fail(`the game's sound is '${before}' before the first tap, not held`);
  await tap(page, 'MenuCanvas/Play');
  await until(page, 'the sound to start after the first tap',
    () => Module.SDL2?.audioContext?.state === 'running');
  note('sound suspended until the first tap, running after it');
  await tap(page, 'StartingPopup/Dimmer/Panel/NewGame');
  await until(page, 'the intro', () => keyhole.scene() === 'Intro');
  // Skip, tapped again while the loading cover still takes the taps on a slow machine, and an
  // advert on the way closed. A known fault of the game: after the intro's advert the next scene
  // sometimes loads and never takes over (the intro stays); the page is then reloaded once and
  // the new game started again, and the run says so.
  if (!(await reachScene(page, 'Gameplay', 30000, 'IntroCanvas/Skip', true))) {
    note('WARNING: the intro stayed after its advert (the gameplay never took over); reloaded once');
    figures['intro stuck after its advert'] = true;
    await openGame(page, base + 'index.html');
    await tap(page, 'MenuCanvas/Play');
    await tap(page, 'StartingPopup/Dimmer/Panel/NewGame');
    await until(page, 'the intro', () => keyhole.scene() === 'Intro');
    await reachScene(page, 'Gameplay', 60000, 'IntroCanvas/Skip');
  }
  await expectReading(page, 'popup', 'tutorial');
  await sleep(500);
  await tap(page, 'UI/Tutorial/Panel/Next');
  await sleep(300);
  await tap(page, 'UI/Tutorial/Panel/Back');
  await expectReading(page, 'popup', 'none');
  await sleep(500);
  // Each copy to IndexedDB is answered 1.5 s late, as a slow store would: the save must not
  // count as written (the game's "Saved done!") before its copy has finished.
  const linesBefore = await page.evaluate(() => {
    const real = FS.syncfs;
    keyhole.copies = [];
    FS.syncfs = function (populate, done) {
      if (populate) return real.call(FS, populate, done);
      const started = performance.now();
      return real.call(FS, populate, (error) => {
        keyhole.copies.push({ ms: performance.now() - started, error: error ? String(error) : null });
        setTimeout(() => done(error), 1500);
      });
    };
    return keyhole.log.length;
  });
  await tap(page, 'Rooms/Hall/Key');
  await expectReading(page, 'collected', 'Key');
  await sleep(2000);
  await until(page, 'the save to count as written',
    (n) => keyhole.log.slice(n).some((l) => l.includes('Saved done!')), linesBefore);
  const save = await page.evaluate((n) => {
    const at = keyhole.log.findIndex((l, i) => i >= n && l.includes('Saved done!'));
    return { doneAt: keyhole.logAt[at], syncedAt: keyhole.store.syncedAt, copies: keyhole.copies };
  }, linesBefore);
  if (!save.syncedAt || save.doneAt < save.syncedAt)
    fail(`the save counted as written ${(save.syncedAt - save.doneAt) / 1000} s before IndexedDB had it`);
  note(`the save counted as written ${save.doneAt - save.syncedAt} ms after IndexedDB had it`);
  figures['save to IndexedDB ms'] = save.copies.filter((c) => !c.error).map((c) => Math.round(c.ms * 10) / 10);
  const shot = path.join(out, 'phone-hall-key.png');
  await page.screenshot({ path: shot });
  const d = difference(readPng(shot), readPng(desktopPicture));
  figures['hall picture difference'] = d;
  note(`hall with the key: mean difference ${d.mean.toFixed(2)}, far blocks ${(d.farShare * 100).toFixed(2)}%`);
  if (d.mean > 6 || d.farShare > 0.03)
    fail(`the page's hall differs from the desktop's (${shot} against ${desktopPicture})`);
  figures['hall frames'] = await measureFrames(page, 3);

  // The save counted as written: the reloaded page continues with the key held.
  await openGame(page, base + 'index.html');
  await tap(page, 'MenuCanvas/Play');
  await tap(page, 'StartingPopup/Dimmer/Panel/Continue');
  await reachScene(page, 'Gameplay');
  await expectReading(page, 'collected', 'Key');
  await expectReading(page, 'room', 'Hall');
  note('continued with the key held');

  // The other shape: a 4:3 tablet, the same save continued.
  await page.emulate({ viewport: tablet, userAgent: await browser.userAgent() });
  await openGame(page, base + 'index.html');
  await page.screenshot({ path: path.join(out, 'tablet-menu.png') });
  await tap(page, 'MenuCanvas/Play');
  await tap(page, 'StartingPopup/Dimmer/Panel/Continue');
  await reachScene(page, 'Gameplay');
  await expectReading(page, 'collected', 'Key');
  // The loading cover gone first.
  await expectReading(page, 'popup', 'none', 20000);
  // The switch ends with an advert, as on the desktop (up to 8 s later here): closed as a
  // player would.
  for (let i = 0; i < 40 && !(await page.evaluate(() => !!keyhole.where('AdCard/Close'))); i++) await sleep(200);
  await reachScene(page, 'Gameplay');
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
  await remoteServices(browser, base);
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  note(`figures in ${path.join(out, 'figures.json')}`);
  await browser.close();
  server.close();
  clearTimeout(limit);
}

main().catch((e) => fail(e.stack || String(e)));
