import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { iconPixels } from '../../tools/icons.mjs';

// Reads the images of an ICO file of 32-bit DIBs as RGBA rows, top to bottom.
function readIco(buf) {
  const n = buf.readUInt16LE(4);
  const out = [];
  for (let i = 0; i < n; i++) {
    const e = 6 + 16 * i;
    const size = buf[e] || 256;
    const off = buf.readUInt32LE(e + 12);
    assert.equal(buf.readUInt16LE(off + 14), 32, 'a 32-bit image');
    const px = Buffer.alloc(size * size * 4);
    let o = off + 40;
    for (let y = size - 1; y >= 0; y--) {
      for (let x = 0; x < size; x++, o += 4) {
        const p = (y * size + x) * 4;
        [px[p], px[p + 1], px[p + 2], px[p + 3]] = [buf[o + 2], buf[o + 1], buf[o], buf[o + 3]];
      }
    }
    out.push({ size, px });
  }
  return out;
}

test("the window icon is the web icon's drawing at every size (package/make-icons.mjs writes it)", () => {
  const images = readIco(readFileSync(new URL('../../package/icons/icon.ico', import.meta.url)));
  assert.deepEqual(
    images.map((i) => i.size),
    [16, 24, 32, 48, 64, 256],
  );
  for (const { size, px } of images) assert.ok(px.equals(iconPixels(size)), `${size} px differs from the drawing`);
});
