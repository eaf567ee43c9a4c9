// Writes the package's window icon (icons/icon.ico), drawn by tools/icons.mjs, and the decoder's test fixture
// (testdata/no-alpha.ico). Run with node from this folder when the artwork changes; the outputs are
// committed, so a build needs no node.
import { writeFileSync } from 'node:fs';
import { iconPixels } from '../tools/icons.mjs';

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
      buf[o++] = b;
      buf[o++] = g;
      buf[o++] = r;
      buf[o++] = a;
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

// The artwork is the web icon's own drawing, so the window and the page show one picture.
const sizes = [16, 24, 32, 48, 64, 256];
writeFileSync(
  new URL('icons/icon.ico', import.meta.url),
  ico(
    sizes.map((s) => {
      const px = iconPixels(s);
      const at = (x, y) => (y * s + x) * 4;
      const pixel = (x, y) => [px[at(x, y)], px[at(x, y) + 1], px[at(x, y) + 2], px[at(x, y) + 3]];
      return { w: s, h: s, data: dib(s, s, s, pixel, (x, y) => px[at(x, y) + 3] === 0) };
    }),
  ),
);

// Fixture: 5 x 3 pixels (odd width, so the mask rows carry padding), every alpha byte 0, colours
// that differ in every channel so a missed blue/red swap shows, and a mask with a known pattern.
const fx = (x, y) => [10 * x + 1, 100 + y, 200 + x, 0];
const fm = (x, y) => (x + y) % 2 === 1;
writeFileSync(new URL('testdata/no-alpha.ico', import.meta.url), ico([{ w: 5, h: 3, data: dib(0, 5, 3, fx, fm) }]));
