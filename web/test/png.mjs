// Reads 8-bit PNG pictures (what Chromium and the game write) into RGBA, and compares two.
import { inflateSync } from 'node:zlib';
import { readFileSync } from 'node:fs';

export function readPng(file) {
  const data = readFileSync(file);
  if (data.readUInt32BE(0) !== 0x89504e47) throw new Error(`${file}: not a PNG`);
  let at = 8, width = 0, height = 0, type = 0, depth = 0, interlace = 0;
  const parts = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const kind = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      depth = body[8]; type = body[9]; interlace = body[12];
    } else if (kind === 'IDAT') parts.push(body);
    else if (kind === 'IEND') break;
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[type];
  if (depth !== 8 || !channels || interlace) throw new Error(`${file}: PNG kind not read here`);
  const raw = inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      const s = x * channels, d = (y * width + x) * 4;
      if (channels >= 3) { out[d] = line[s]; out[d + 1] = line[s + 1]; out[d + 2] = line[s + 2]; }
      else { out[d] = out[d + 1] = out[d + 2] = line[s]; }
      out[d + 3] = channels === 4 ? line[s + 3] : channels === 2 ? line[s + 1] : 255;
    }
    [prev, line] = [line, prev];
  }
  return { width, height, pixels: out };
}

// How far apart two pictures of one size are, after averaging blocks of `block` pixels (so
// edge smoothing and sub-pixel placement count little): the mean difference per channel (0-255)
// and the share of blocks differing by more than `far` in any channel.
export function difference(one, two, block = 6, far = 48) {
  if (one.width !== two.width || one.height !== two.height)
    throw new Error(`sizes differ: ${one.width}x${one.height} and ${two.width}x${two.height}`);
  const bw = Math.floor(one.width / block), bh = Math.floor(one.height / block);
  let total = 0, farBlocks = 0;
  for (let by = 0; by < bh; by++) {
    for (let bx = 0; bx < bw; bx++) {
      let worst = 0;
      for (let ch = 0; ch < 3; ch++) {
        let s1 = 0, s2 = 0;
        for (let y = by * block; y < (by + 1) * block; y++) {
          for (let x = bx * block; x < (bx + 1) * block; x++) {
            const i = (y * one.width + x) * 4 + ch;
            s1 += one.pixels[i]; s2 += two.pixels[i];
          }
        }
        const d = Math.abs(s1 - s2) / (block * block);
        total += d;
        worst = Math.max(worst, d);
      }
      if (worst > far) farBlocks++;
    }
  }
  return { mean: total / (bw * bh * 3), farShare: farBlocks / (bw * bh) };
}
