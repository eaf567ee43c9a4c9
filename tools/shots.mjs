// Takes the manual's screenshots from the built page in Debian's chromium and writes them as JPEG files
// into page/frame/shots/, which the build embeds into help.html. Re-run it as benches arrive:
//   node tools/shots.mjs          (then node tools/build.mjs)
//   node tools/shots.mjs a b      only the screenshots named a and b
// A bench whose view has nothing but its title yet is skipped, and its figure stays out of the manual.
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from './build.mjs';
import { start } from '../tests/web/lib/browser.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const SHOTS = join(ROOT, 'page/frame/shots');
const WIDE = { width: 1100, height: 720 };
const QUALITY = 70;

// name, address, viewport, colour scheme, what to do before the picture
const LIST = [
  ['main-1280', '?look=notebook#/g/potiri', { width: 1280, height: 760 }, 'light'],
  [
    'lookmenu',
    '?look=notebook#/g/potiri',
    WIDE,
    'light',
    async (p) => {
      await p.click('.lookbtn');
      await p.waitForSelector('.lookmenu');
    },
  ],
  ['look-aegean', '?look=aegean#/l1/potiri', WIDE, 'light'],
  ['look-sticker', '?look=sticker#/b/potiri', WIDE, 'light'],
  ['dark', '?look=notebook#/l3/potiri', WIDE, 'dark'],
  ['main-480', '?look=notebook#/g/potiri', { width: 480, height: 820 }, 'light'],
  [
    'potiri',
    '?look=notebook#/g/potiri',
    WIDE,
    'light',
    async (p) => {
      const idea = p.locator('#v-potiri button', { hasText: 'Χρυσή βροχή' });
      if (await idea.count()) {
        await idea.first().click();
        await p.waitForTimeout(600);
      }
    },
  ],
  ['meigma', '?look=notebook#/b/meigma', WIDE, 'light'],
  ['atomo', '?look=notebook#/l1/atomo', WIDE, 'light'],
  ['organiki', '?look=notebook#/l2/organiki', WIDE, 'light'],
  ['kafsi', '?look=notebook#/g/kafsi', WIDE, 'light'],
  ['mpataria', '?look=notebook#/l3/mpataria', WIDE, 'light', (p) => p.click('#v-mpataria [data-run="36000"]')],
  ['ilektrolysi', '?look=notebook#/l3/ilektrolysi', WIDE, 'light', (p) => p.click('#v-ilektrolysi [data-run="3600"]')],
  [
    'isorropia',
    '?look=notebook#/l3/isorropia',
    WIDE,
    'light',
    async (p) => {
      // The page clock stands still here: show the relaxed state at once instead of animating.
      await p.emulateMedia({ reducedMotion: 'reduce' });
      await p.click('#v-isorropia [data-tag="+N2"]');
      await p.click('#v-isorropia [data-tag="V-"]');
      await p.locator('#v-isorropia .eq-acts').scrollIntoViewIfNeeded();
    },
  ],
  ['solvo', '?look=notebook#/l1/solvo', WIDE, 'light'],
  ['fylla', '?look=notebook#/g/fylla', WIDE, 'light'],
];

const FRAME_SHOTS = new Set(['main-1280', 'lookmenu', 'look-aegean', 'look-sticker', 'dark', 'main-480']);

async function main() {
  const dir = mkdtempSync(join(tmpdir(), 'vintrelle-shots-'));
  const site = join(dir, 'dist');
  await build(site);
  const { server: srv, browser, close } = await start(site);
  mkdirSync(SHOTS, { recursive: true });
  const taken = [];
  try {
    const only = process.argv.slice(2);
    for (const [name, address, viewport, colorScheme, prepare] of LIST) {
      if (only.length && !only.includes(name)) continue;
      const ctx = await browser.newContext({ viewport, colorScheme, serviceWorkers: 'block' });
      try {
        const page = await ctx.newPage();
        // Outside the festive season, so that the pictures stay right all year.
        await page.clock.setFixedTime(new Date('2026-10-05T10:00:00'));
        await page.goto(srv.url + address);
        await page.waitForFunction(() => window.Nav?.v);
        await page.evaluate(() => document.fonts.ready);
        const bench = address.split('/').pop();
        const ready =
          FRAME_SHOTS.has(name) ||
          (await page.$eval('#v-' + bench, (v) => [...v.children].some((c) => !c.classList.contains('vt'))));
        if (!ready) {
          rmSync(join(SHOTS, name + '.jpg'), { force: true });
          continue;
        }
        if (prepare) await prepare(page);
        writeFileSync(join(SHOTS, name + '.jpg'), await page.screenshot({ type: 'jpeg', quality: QUALITY }));
        taken.push(name);
      } finally {
        await ctx.close();
      }
    }
  } finally {
    await close();
    rmSync(dir, { recursive: true, force: true });
  }
  console.log(`${taken.length} screenshots: ${taken.join(', ')}`);
}

await main();
