import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, writeFileSync, mkdirSync, existsSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ASSETS } from '../../tools/build.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
let out;

function files(dir, base = '') {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? files(join(dir, e.name), base + '/' + e.name) : [base + '/' + e.name],
  );
}

// Width, height and the RGBA of one pixel of a non-interlaced 8-bit RGBA PNG with filter 0 rows.
function png(buf, x, y) {
  assert.deepEqual([...buf.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  let p = 8,
    w,
    h;
  const idat = [];
  while (p < buf.length) {
    const len = buf.readUInt32BE(p);
    const type = buf.toString('ascii', p + 4, p + 8);
    const data = buf.subarray(p + 8, p + 8 + len);
    if (type === 'IHDR') {
      w = data.readUInt32BE(0);
      h = data.readUInt32BE(4);
      assert.deepEqual([data[8], data[9]], [8, 6]);
    }
    if (type === 'IDAT') idat.push(data);
    p += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const o = y * (w * 4 + 1) + 1 + x * 4;
  return { w, h, px: [...raw.subarray(o, o + 4)] };
}

before(() => {
  out = join(mkdtempSync(join(tmpdir(), 'vintrelle-build-')), 'site');
  // A stale file in the target must not survive the swap.
  mkdirSync(out);
  writeFileSync(join(out, 'stale.txt'), 'old');
  execFileSync(process.execPath, [join(ROOT, 'tools/build.mjs'), '--out', out], { stdio: 'pipe' });
});

test('the build writes exactly the 21 assets and leaves nothing beside them', () => {
  assert.deepEqual(files(out).sort(), [...ASSETS].sort());
  assert.equal(ASSETS.length, 21);
  const siblings = readdirSync(dirname(out));
  assert.deepEqual(siblings, ['site']);
});

test('version.json and the worker carry the revision and a fresh build identifier', () => {
  const v = JSON.parse(readFileSync(join(out, 'version.json'), 'utf8'));
  assert.match(v.commit, /^[0-9a-f]{40}$/);
  assert.equal(v.branch, '');
  assert.ok(Math.abs(Date.parse(v.built) - Date.now()) < 120000);
  assert.equal(typeof v.hosted, 'boolean');
  const sw = readFileSync(join(out, 'sw.js'), 'utf8');
  const id = /const VERSION = '([0-9a-f]{12})';/.exec(sw)?.[1];
  assert.ok(id, 'VERSION written into sw.js');
  assert.match(sw, /const CACHE = 'vintrelle-' \+ VERSION;/);
  assert.doesNotMatch(sw, /__BUILD_ID__/);
});

test('manifest members stand in order with the four icons', () => {
  const m = JSON.parse(readFileSync(join(out, 'manifest.webmanifest'), 'utf8'));
  assert.deepEqual(Object.keys(m), [
    'name',
    'short_name',
    'description',
    'lang',
    'dir',
    'id',
    'start_url',
    'scope',
    'display',
    'background_color',
    'theme_color',
    'categories',
    'icons',
  ]);
  assert.deepEqual(
    m.icons.map((i) => [i.src, i.sizes, i.purpose]),
    [
      ['icons/icon-192.png', '192x192', 'any'],
      ['icons/icon-512.png', '512x512', 'any'],
      ['icons/maskable-512.png', '512x512', 'maskable'],
      ['favicon.svg', 'any', 'any'],
    ],
  );
  for (const i of m.icons) assert.ok(existsSync(join(out, i.src)), i.src);
});

test('icons are PNGs of their sizes in the theme colour; the maskable one has no transparent corner', () => {
  const theme = [0xc9, 0xb4, 0xf0, 255];
  for (const [file, size, corner] of [
    ['icons/icon-192.png', 192, 0],
    ['icons/icon-512.png', 512, 0],
    ['icons/maskable-512.png', 512, 255],
    ['icons/apple-touch-icon.png', 180, 255],
  ]) {
    const buf = readFileSync(join(out, file));
    const { w, h, px } = png(buf, Math.round(size * 0.1), Math.round(size * 0.5));
    assert.deepEqual([w, h], [size, size], file);
    assert.deepEqual(px, theme, file + ' background');
    assert.equal(png(buf, 0, 0).px[3], corner, file + ' corner alpha');
  }
  assert.match(
    readFileSync(join(out, 'favicon.svg'), 'utf8'),
    /^<svg xmlns="http:\/\/www\.w3\.org\/2000\/svg"[\s\S]*fill="#C9B4F0"/,
  );
});

test('index.html: head in load order, body landmarks, inline main script, every named asset present', () => {
  const html = readFileSync(join(out, 'index.html'), 'utf8');
  const head = html.slice(0, html.indexOf('</head>'));
  const order = [
    'src="kx-app.js"',
    'src="kx-desktop.js"',
    '<style id="fonts">',
    'rel="icon"',
    'rel="manifest"',
    'name="theme-color" content="#C9B4F0"',
    '<style id="styles">',
    'href="themes.css"',
    'src="themes.js"',
    'href="xmas.css"',
    'src="xmas.js" defer',
  ];
  const at = order.map((s) => head.indexOf(s));
  assert.ok(
    at.every((i) => i >= 0),
    'all present: ' + order.filter((s, i) => at[i] < 0),
  );
  assert.deepEqual(
    [...at].sort((a, b) => a - b),
    at,
  );
  assert.equal((head.match(/@font-face/g) || []).length, 4);
  // The fonts asked for with the head are exactly the body font's faces: one left over from another
  // font would be fetched for nothing.
  const bodyFont = /--font:\s*'([^']+)'/.exec(head)?.[1];
  const faces = [...head.matchAll(/@font-face\{font-family:'([^']+)'[^}]*src:url\(([^)]+)\)/g)]
    .filter((m) => m[1] === bodyFont)
    .map((m) => m[2]);
  const preloaded = [...head.matchAll(/<link rel="preload" href="([^"]+)" as="font" type="font\/woff2" crossorigin>/g)];
  assert.equal(faces.length, 2);
  assert.deepEqual(preloaded.map((m) => m[1]).sort(), faces.sort());
  const ids = ['grd', 'nav', 'ws', 'shr', 'shM', 'printView', 'main'];
  for (const id of ids) assert.match(html, new RegExp(`id="${id}"`), id);
  assert.equal((html.match(/<section id="v-[a-z]+" class="view"/g) || []).length, 13);
  const body = html.slice(html.indexOf('<body>'));
  assert.ok(body.lastIndexOf('src="kx-mcp.js"') > body.lastIndexOf('</script>', body.lastIndexOf('src="kx-mcp.js"')));
  assert.ok(body.indexOf('id="printView"') > body.indexOf('</main>'));
  // Every local asset the page names is one of the store's keys.
  const named = [...html.matchAll(/(?:src|href)="([^"#:]+)"/g)]
    .map((m) => '/' + m[1].replace(/^\.\//, ''))
    .concat([...html.matchAll(/url\(([^)]+)\)/g)].map((m) => '/' + m[1]));
  for (const key of named) if (key !== '/') assert.ok(ASSETS.includes(key), key);
});

test('help.html is one self-contained page with its title, heading, contents and ten chapters', () => {
  const html = readFileSync(join(out, 'help.html'), 'utf8');
  assert.match(html, /<title>Vintrelle: Εγχειρίδιο χρήσης<\/title>/);
  assert.match(html, /<h1>Vintrelle<\/h1>/);
  const chapters = [...html.matchAll(/<h2 id="([a-z]+)">(\d+)\. /g)];
  assert.deepEqual(
    chapters.map((m) => +m[2]),
    [1, 2, 3, 4, 5, 6, 7, 8, 9, 10],
  );
  const toc = [...html.matchAll(/<li><a href="#([a-z]+)">/g)].map((m) => m[1]);
  assert.deepEqual(
    toc,
    chapters.map((m) => m[1]),
  );
  assert.match(html, /<table class="grades">/);
  // No file beside it: every image is embedded, nothing is fetched.
  for (const m of html.matchAll(/\ssrc="([^"]*)"/g)) assert.match(m[1], /^data:image\/jpeg;base64,/);
  assert.doesNotMatch(html, /<link[^>]+href=|<script[^>]+src=/);
  assert.doesNotMatch(html, /data-shot=/);
});

test('builds finishing at the same time into one folder leave one whole set of assets and nothing beside it', async () => {
  const target = join(mkdtempSync(join(tmpdir(), 'vintrelle-race-')), 'dist');
  const run = () =>
    new Promise((resolve, reject) =>
      execFile(process.execPath, [join(ROOT, 'tools/build.mjs'), '--out', target], (e) => (e ? reject(e) : resolve())),
    );
  await Promise.all([run(), run(), run()]);
  assert.deepEqual(files(target).sort(), [...ASSETS].sort());
  assert.deepEqual(readdirSync(dirname(target)), ['dist']);
});
