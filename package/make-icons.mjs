// Writes the package's window icon (icons/icon.ico) and the decoder's test fixture
// (testdata/no-alpha.ico). Run with node from this folder when the artwork changes; the outputs are
// committed, so a build needs no node.
import { writeFileSync } from 'node:fs';

// One ICO image as a 32-bit DIB: BITMAPINFOHEADER, BGRA rows bottom-up, AND mask bottom-up.
function dib(size, w, h, pixel, maskBit) {
  const rowMask = Math.ceil(w / 32) * 4;
  const buf = Buffer.alloc(40 + w * h * 4 + rowMask * h);
  buf.writeUInt32LE(40, 0);
  buf.writeInt32LE(w, 4);
  buf.writeInt32LE(h * 2, 8);
  buf.writeUInt16LE(1, 12);
  buf.writeUInt16LE(32, 14);
  buf.writeUInt32LE(w * h * 4 + rowMask * h, 20);
  let o = 40;
  for (let y = h - 1; y >= 0; y--)
    for (let x = 0; x < w; x++) {
      const [r, g, b, a] = pixel(x, y, size);
      buf[o++] = b; buf[o++] = g; buf[o++] = r; buf[o++] = a;
    }
  for (let y = h - 1; y >= 0; y--) {
    for (let x = 0; x < w; x++) if (maskBit(x, y, size)) buf[o + (x >> 3)] |= 0x80 >> (x & 7);
    o += rowMask;
  }
  return buf;
}

function ico(images) {
  const head = Buffer.alloc(6 + 16 * images.length);
  head.writeUInt16LE(0, 0);
  head.writeUInt16LE(1, 2);
  head.writeUInt16LE(images.length, 4);
  let offset = head.length;
  images.forEach(({ w, h, data }, i) => {
    const e = 6 + 16 * i;
    head[e] = w >= 256 ? 0 : w;
    head[e + 1] = h >= 256 ? 0 : h;
    head.writeUInt16LE(1, e + 4);
    head.writeUInt16LE(32, e + 6);
    head.writeUInt32LE(data.length, e + 8);
    head.writeUInt32LE(offset, e + 12);
    offset += data.length;
  });
  return Buffer.concat([head, ...images.map((i) => i.data)]);
}

// The artwork: a round flask in teal on a transparent ground, with a light liquid line.
function inside(x, y, s) {
  const c = (s - 1) / 2, r = s * 0.46;
  return (x - c) ** 2 + (y - c) ** 2 <= r * r;
}
function flask(x, y, s) {
  if (!inside(x, y, s)) return [0, 0, 0, 0];
  return y > s * 0.55 ? [120, 220, 200, 255] : [18, 110, 120, 255];
}
const sizes = [16, 24, 32, 48, 64, 256];
writeFileSync(new URL('icons/icon.ico', import.meta.url),
  ico(sizes.map((s) => ({ w: s, h: s, data: dib(s, s, s, flask, (x, y) => !inside(x, y, s)) }))));

// Fixture: 5 x 3 pixels (odd width, so the mask rows carry padding), every alpha byte 0, colours
// that differ in every channel so a missed blue/red swap shows, and a mask with a known pattern.
const fx = (x, y) => [10 * x + 1, 100 + y, 200 + x, 0];
const fm = (x, y) => (x + y) % 2 === 1;
writeFileSync(new URL('testdata/no-alpha.ico', import.meta.url),
  ico([{ w: 5, h: 3, data: dib(0, 5, 3, fx, fm) }]));
