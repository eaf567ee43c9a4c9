// Assembles dist/ (the website, and the files the shell embeds): exactly the page's 21 assets.
// Usage: node tools/build.mjs [--out <dir>]
// The new folder is built next to the target and swapped in with renames, so that a reader of dist/
// (the shell's build embeds it) never sees it half-written.
import { createHash, randomBytes } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';
import { iconPng, iconSvg } from './icons.mjs';
import { VIEWS, CFG } from '../page/frame/grades.js';
import { escapeHtml as esc } from '../page/lib/html.js';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const PAGE = join(ROOT, 'page');
const FRAME = join(PAGE, 'frame');

// The one list of the page's assets; the shell's tests read it too.
export const ASSETS = JSON.parse(readFileSync(join(ROOT, 'tools', 'assets.json'), 'utf8'));

const FONTS = [
  { pkg: 'commissioner', family: 'Commissioner', weight: '100 900' },
  { pkg: 'playpen-sans', family: 'Playpen Sans', weight: '100 800' },
];

function args(argv) {
  const i = argv.indexOf('--out');
  if (i < 0) return { out: join(ROOT, 'dist') };
  if (!argv[i + 1]) throw new Error('--out needs a folder');
  return { out: resolve(argv[i + 1]) };
}

function git(...a) {
  try {
    return execFileSync('git', ['-C', ROOT, ...a], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
  } catch {
    return '';
  }
}

const read = (...p) => readFileSync(join(...p), 'utf8');

// The unicode range of one subset, from the font package's own style sheet.
function unicodeRange(pkg, subset) {
  const css = read(ROOT, 'node_modules/@fontsource-variable', pkg, 'wght.css');
  const block = css.split('/* ' + `${pkg}-${subset}-wght-normal` + ' */')[1];
  const m = block && /unicode-range:\s*([^;]+);/.exec(block);
  if (!m) throw new Error(`no unicode range for ${pkg} ${subset}`);
  return m[1].trim();
}

function fontFaces() {
  const out = [];
  for (const f of FONTS) {
    for (const subset of ['greek', 'latin']) {
      out.push(
        `@font-face{font-family:'${f.family}';font-style:normal;font-display:swap;font-weight:${f.weight};` +
          `src:url(fonts/${f.pkg}-${subset}-wght-normal.woff2) format('woff2');unicode-range:${unicodeRange(f.pkg, subset)}}`,
      );
    }
  }
  return out.join('\n');
}

// The body font's subsets are on the first view: asked for with the head instead of at the first
// layout, so that the page is laid out in them at once rather than in a fallback and again.
function fontPreloads() {
  const body = FONTS.find((f) => f.family === 'Commissioner');
  return ['greek', 'latin']
    .map(
      (subset) =>
        `<link rel="preload" href="fonts/${body.pkg}-${subset}-wght-normal.woff2" as="font" type="font/woff2" crossorigin>`,
    )
    .join('\n');
}

function views() {
  return VIEWS.map(
    ([id, name]) =>
      `  <section id="v-${id}" class="view" aria-label="${name}" hidden><h2 class="vt">${name}</h2></section>`,
  ).join('\n');
}

async function mainScript() {
  const r = await esbuild.build({
    entryPoints: [join(PAGE, 'main.js')],
    bundle: true,
    format: 'iife',
    target: 'es2022',
    minify: true,
    legalComments: 'none',
    write: false,
    logLevel: 'silent',
  });
  // Inline in the page: a closing script tag inside the code would end the element.
  return r.outputFiles[0].text.replace(/<\/(script)/gi, '<\\/$1');
}

function fill(template, parts) {
  let s = template;
  for (const [mark, text] of Object.entries(parts)) {
    if (!s.includes(mark)) throw new Error(`template lacks ${mark}`);
    s = s.split(mark).join(text);
  }
  return s;
}

// Which bench each grade has, as the manual's table.
function benchTable() {
  const grades = Object.keys(CFG);
  const head = '<tr><th>Πάγκος</th>' + grades.map((g) => `<th>${esc(CFG[g].s)}</th>`).join('') + '</tr>';
  const rows = VIEWS.map(
    ([id, name]) =>
      '<tr><th scope="row">' +
      esc(name) +
      '</th>' +
      grades.map((g) => (CFG[g].bench.includes(id) ? '<td>✓</td>' : '<td></td>')).join('') +
      '</tr>',
  );
  return '<table class="grades"><thead>' + head + '</thead><tbody>' + rows.join('') + '</tbody></table>';
}

// Screenshots are JPEG files taken by tools/shots.mjs; a figure whose picture is not there yet is left out.
function helpPage() {
  const shots = join(FRAME, 'shots');
  const html = fill(read(FRAME, 'help.html'), { '<!--BENCHES-->': benchTable() });
  return html.replace(/<figure data-shot="([a-z0-9-]+)">([\s\S]*?)<\/figure>/g, (all, name, caption) => {
    const file = join(shots, name + '.jpg');
    if (!existsSync(file)) return '';
    const b64 = readFileSync(file).toString('base64');
    return (
      `<figure><img src="data:image/jpeg;base64,${b64}" alt="${esc(caption.replace(/<[^>]+>/g, '').trim())}">` +
      `<figcaption>${caption.trim()}</figcaption></figure>`
    );
  });
}

export async function build(out) {
  const tmp = `${out}.tmp-${process.pid}`;
  const old = `${out}.old-${process.pid}`;
  rmSync(tmp, { recursive: true, force: true });
  mkdirSync(join(tmp, 'icons'), { recursive: true });
  mkdirSync(join(tmp, 'fonts'), { recursive: true });
  try {
    const put = (key, data) => writeFileSync(join(tmp, key), data);

    put(
      'index.html',
      fill(read(FRAME, 'index.html'), {
        '<!--PRELOAD-->': fontPreloads(),
        '/*FONTS*/': fontFaces(),
        '/*STYLES*/': read(FRAME, 'styles.css').trim(),
        '<!--VIEWS-->': views(),
        '/*MAIN*/': await mainScript(),
      }),
    );
    put('help.html', helpPage());
    for (const f of ['kx-app.js', 'kx-desktop.js', 'kx-mcp.js']) put(f, read(PAGE, 'desktop', f));
    for (const f of ['themes.css', 'themes.js', 'xmas.css', 'xmas.js', 'manifest.webmanifest']) put(f, read(FRAME, f));

    const commit = /^[0-9a-f]{40}$/.test(git('rev-parse', 'HEAD')) ? git('rev-parse', 'HEAD') : '0'.repeat(40);
    const built = new Date().toISOString();
    put('version.json', JSON.stringify({ commit, branch: '', built, hosted: false }, null, 1) + '\n');
    // Each build gets its own identifier, so that each build's worker installs a fresh cache.
    const id = createHash('sha256')
      .update(commit + built + randomBytes(8).toString('hex'))
      .digest('hex')
      .slice(0, 12);
    put('sw.js', read(FRAME, 'sw.js').replace("'__BUILD_ID__'", `'${id}'`));

    put('favicon.svg', iconSvg());
    put('icons/icon-192.png', iconPng(192));
    put('icons/icon-512.png', iconPng(512));
    put('icons/maskable-512.png', iconPng(512, { maskable: true }));
    put('icons/apple-touch-icon.png', iconPng(180, { maskable: true }));

    for (const f of FONTS) {
      for (const subset of ['greek', 'latin']) {
        const name = `${f.pkg}-${subset}-wght-normal.woff2`;
        put('fonts/' + name, readFileSync(join(ROOT, 'node_modules/@fontsource-variable', f.pkg, 'files', name)));
      }
    }

    const made = listFiles(tmp).sort();
    const want = [...ASSETS].sort();
    if (JSON.stringify(made) !== JSON.stringify(want)) {
      throw new Error('dist would hold ' + made.join(', ') + ' instead of the 21 assets');
    }
  } catch (e) {
    rmSync(tmp, { recursive: true, force: true });
    throw e;
  }
  swapIn(tmp, out, old);
}

// Two renames: the old folder aside, the new one in its place. Another build finishing at the same
// moment may put its folder there first; then that one goes aside too, and ours takes the place.
function swapIn(tmp, out, old) {
  for (let attempt = 0; ; attempt++) {
    rmSync(old, { recursive: true, force: true });
    try {
      renameSync(out, old);
    } catch (e) {
      if (e.code !== 'ENOENT') throw e;
    }
    try {
      renameSync(tmp, out);
      break;
    } catch (e) {
      if (!['ENOTEMPTY', 'EEXIST'].includes(e.code) || attempt >= 5) throw e;
    }
  }
  rmSync(old, { recursive: true, force: true });
}

function listFiles(dir, base = '') {
  const out = [];
  for (const e of readdirSync(dir, { withFileTypes: true })) {
    const key = base + '/' + e.name;
    if (e.isDirectory()) out.push(...listFiles(join(dir, e.name), key));
    else out.push(key);
  }
  return out;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  try {
    await build(args(process.argv.slice(2)).out);
  } catch (e) {
    console.error('build failed: ' + e.message);
    process.exit(1);
  }
}
