// The application's icon, drawn once as shapes and written as SVG and as PNG at any size.
import { deflateSync } from 'node:zlib';

export const THEME = '#C9B4F0';
const INK = '#1B1F2E';
const GLASS = '#FFFFFF';
const GOLD = '#F2C14E';

// Shapes in a unit square, painted in order.
const OUTER = [
  [0.385, 0.2],
  [0.615, 0.2],
  [0.615, 0.41],
  [0.81, 0.79],
  [0.77, 0.84],
  [0.23, 0.84],
  [0.19, 0.79],
  [0.385, 0.41],
];
const INNER = [
  [0.42, 0.22],
  [0.58, 0.22],
  [0.58, 0.42],
  [0.765, 0.775],
  [0.745, 0.8],
  [0.255, 0.8],
  [0.235, 0.775],
  [0.42, 0.42],
];
const RIM = { x0: 0.35, y0: 0.15, x1: 0.65, y1: 0.215, r: 0.025 };
const LIQUID_TOP = 0.58;
const BUBBLES = [
  [0.44, 0.7, 0.03],
  [0.56, 0.66, 0.022],
  [0.51, 0.74, 0.018],
];

function inPoly(poly, x, y) {
  let inside = false;
  for (let i = 0, j = poly.length - 1; i < poly.length; j = i++) {
    const [xi, yi] = poly[i];
    const [xj, yj] = poly[j];
    if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

function inRoundRect(x, y, x0, y0, x1, y1, r) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  const cx = Math.min(Math.max(x, x0 + r), x1 - r);
  const cy = Math.min(Math.max(y, y0 + r), y1 - r);
  return (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
}

const RGB = new Map();
const rgb = (hex) =>
  RGB.get(hex) ??
  RGB.set(
    hex,
    [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)),
  ).get(hex);

/**
 * Colour of one point of the icon in unit coordinates, or null outside it.
 * maskable: the background fills the square and the drawing shrinks into the safe zone.
 */
function colourAt(u, v, maskable) {
  if (maskable) {
    const s = 0.72;
    u = (u - 0.5) / s + 0.5;
    v = (v - 0.5) / s + 0.5;
  } else if (!inRoundRect(u, v, 0, 0, 1, 1, 0.22)) return null;
  if (inRoundRect(u, v, RIM.x0, RIM.y0, RIM.x1, RIM.y1, RIM.r)) return INK;
  if (inPoly(INNER, u, v)) {
    if (v < LIQUID_TOP) return GLASS;
    for (const [bx, by, br] of BUBBLES) if ((u - bx) ** 2 + (v - by) ** 2 <= br * br) return GLASS;
    return GOLD;
  }
  if (inPoly(OUTER, u, v)) return INK;
  return THEME;
}

const CRC = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}

/** Encodes RGBA pixel rows (top to bottom) as a PNG file. */
export function encodePng(width, height, rgba) {
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width * 4 + 1)] = 0; // filter: none
    rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8; // bit depth
  ihdr[9] = 6; // colour type RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/** The icon as size × size RGBA rows (top to bottom), antialiased by 4 × 4 samples per pixel. */
export function iconPixels(size, { maskable = false } = {}) {
  const px = Buffer.alloc(size * size * 4);
  const N = 4;
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const o = (y * size + x) * 4;
      // Most pixels lie inside one shape: when the corners and the centre agree, one colour fills it.
      const c0 = colourAt(x / size, y / size, maskable);
      if (
        c0 === colourAt((x + 1) / size, y / size, maskable) &&
        c0 === colourAt(x / size, (y + 1) / size, maskable) &&
        c0 === colourAt((x + 1) / size, (y + 1) / size, maskable) &&
        c0 === colourAt((x + 0.5) / size, (y + 0.5) / size, maskable)
      ) {
        if (c0) {
          const [cr, cg, cb] = rgb(c0);
          px[o] = cr;
          px[o + 1] = cg;
          px[o + 2] = cb;
          px[o + 3] = 255;
        }
        continue;
      }
      let r = 0,
        g = 0,
        b = 0,
        a = 0;
      for (let sy = 0; sy < N; sy++) {
        for (let sx = 0; sx < N; sx++) {
          const c = colourAt((x + (sx + 0.5) / N) / size, (y + (sy + 0.5) / N) / size, maskable);
          if (!c) continue;
          const [cr, cg, cb] = rgb(c);
          r += cr;
          g += cg;
          b += cb;
          a++;
        }
      }
      if (a) {
        px[o] = Math.round(r / a);
        px[o + 1] = Math.round(g / a);
        px[o + 2] = Math.round(b / a);
      }
      px[o + 3] = Math.round((a * 255) / (N * N));
    }
  }
  return px;
}

/** The icon as a size × size PNG. */
export function iconPng(size, opts = {}) {
  return encodePng(size, size, iconPixels(size, opts));
}

const pts = (poly) => poly.map(([x, y]) => `${+(x * 100).toFixed(2)},${+(y * 100).toFixed(2)}`).join(' ');

export function iconSvg() {
  const liquidClip = `<clipPath id="l"><rect x="0" y="${LIQUID_TOP * 100}" width="100" height="${100 - LIQUID_TOP * 100}"/></clipPath>`;
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
<defs>${liquidClip}</defs>
<rect width="100" height="100" rx="22" fill="${THEME}"/>
<polygon points="${pts(OUTER)}" fill="${INK}"/>
<polygon points="${pts(INNER)}" fill="${GLASS}"/>
<polygon points="${pts(INNER)}" fill="${GOLD}" clip-path="url(#l)"/>
${BUBBLES.map(([x, y, r]) => `<circle cx="${x * 100}" cy="${y * 100}" r="${+(r * 100).toFixed(2)}" fill="${GLASS}"/>`).join('\n')}
<rect x="${RIM.x0 * 100}" y="${RIM.y0 * 100}" width="${+((RIM.x1 - RIM.x0) * 100).toFixed(2)}" height="${+((RIM.y1 - RIM.y0) * 100).toFixed(2)}" rx="${RIM.r * 100}" fill="${INK}"/>
</svg>
`;
}
