// Screenshots of the page in each look, wide and narrow, light and dark, under test-results/ for a
// person to look at; the checks below catch what would make them look wrong.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { start } from './lib/browser.mjs';

const OUT = fileURLToPath(new URL('../../test-results/screens/', import.meta.url));
let env;
before(async () => {
  mkdirSync(OUT, { recursive: true });
  env = await start();
});
after(async () => {
  await env?.close();
});

// Boxes of the frame's parts that must neither overlap each other nor cut their text.
function layout() {
  const box = (e) => {
    const r = e.getBoundingClientRect();
    return { l: r.left, t: r.top, r: r.right, b: r.bottom, w: r.width };
  };
  const visible = (e) => e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  const cut = [...document.querySelectorAll('.gb, .bb, .orlalink, .hd h1, .motto, .tile b')]
    .filter(visible)
    .filter((e) => e.scrollWidth > e.clientWidth + 1)
    .map((e) => e.textContent.trim());
  const parts = ['.hd h1', '.motto', '.tiles', '#grd', '.lookbtn', 'a.orlalink', '#nav']
    .map((s) => [s, document.querySelector(s)])
    .filter(([, e]) => visible(e))
    .map(([s, e]) => [s, box(e)]);
  const overlaps = [];
  for (let i = 0; i < parts.length; i++) {
    for (let j = i + 1; j < parts.length; j++) {
      const [a, A] = parts[i],
        [b, B] = parts[j];
      if (A.l < B.r - 0.5 && B.l < A.r - 0.5 && A.t < B.b - 0.5 && B.t < A.b - 0.5) overlaps.push(a + ' × ' + b);
    }
  }
  const grades = [...document.querySelectorAll('#grd .gb')].map((b) => ({
    long: visible(b.querySelector('.gl')),
    short: visible(b.querySelector('.gs')),
    text: b.innerText.trim(),
  }));
  return { cut, overlaps, grades, pageWidth: document.documentElement.scrollWidth, inner: innerWidth };
}

const LOOKS = ['notebook', 'sticker', 'aegean'];
for (const look of LOOKS) {
  for (const width of [1280, 480]) {
    test(`${look} at ${width} px, light and dark`, async () => {
      for (const scheme of ['light', 'dark']) {
        const ctx = await env.browser.newContext({ viewport: { width, height: 820 }, colorScheme: scheme });
        try {
          const page = await ctx.newPage();
          await page.clock.setFixedTime(new Date('2026-12-20T10:00:00'));
          await page.goto(env.server.url + '?look=' + look);
          await page.waitForFunction(() => window.Nav?.v);
          await page.evaluate(() => document.fonts.ready);
          const l = await page.evaluate(layout);
          const name = `${look}-${width}-${scheme}`;
          await page.screenshot({ path: OUT + name + '.png' });
          assert.deepEqual(l.cut, [], name + ': cut text');
          assert.deepEqual(l.overlaps, [], name + ': overlap');
          assert.ok(l.pageWidth <= l.inner, name + ': no sideways scrolling of the page');
          const shortLabels = width < 860;
          assert.deepEqual(
            l.grades.map((g) => [g.long, g.short]),
            Array(5).fill([!shortLabels, shortLabels]),
            name,
          );
          if (shortLabels)
            assert.deepEqual(
              l.grades.map((g) => g.text),
              ['Β΄ Γυμν.', 'Γ΄ Γυμν.', 'Α΄ Λυκ.', 'Β΄ Λυκ.', 'Γ΄ Λυκ.'],
            );
          // Dark colours follow the system unless the root says otherwise.
          const bg = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
          const lum =
            bg
              .match(/\d+/g)
              .slice(0, 3)
              .reduce((a, b) => a + +b, 0) / 3;
          assert.ok(scheme === 'dark' ? lum < 80 : lum > 180, `${name}: background ${bg}`);
        } finally {
          await ctx.close();
        }
      }
    });
  }
}

test('the root theme attribute overrides the system colour scheme both ways', async () => {
  for (const [scheme, attr, dark] of [
    ['dark', 'light', false],
    ['light', 'dark', true],
    ['dark', null, true],
  ]) {
    const ctx = await env.browser.newContext({ colorScheme: scheme });
    try {
      const page = await ctx.newPage();
      await page.goto(env.server.url + '?look=sticker');
      await page.waitForFunction(() => window.Nav?.v);
      const bg = await page.evaluate((a) => {
        if (a) document.documentElement.setAttribute('data-theme', a);
        return getComputedStyle(document.body).backgroundColor;
      }, attr);
      const lum =
        bg
          .match(/\d+/g)
          .slice(0, 3)
          .reduce((a, b) => a + +b, 0) / 3;
      assert.equal(lum < 80, dark, `${scheme} + ${attr}: ${bg}`);
    } finally {
      await ctx.close();
    }
  }
});
