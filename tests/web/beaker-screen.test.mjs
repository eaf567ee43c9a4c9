// The beaker bench on the screen: what stays in view while pouring, where the keyboard focus goes,
// the dark stage, the bench bar and the seasonal hat.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, open, pour } from './beaker-lib/page.mjs';

let env;
before(async () => {
  env = await start();
});
after(async () => {
  await env?.close();
});

const inView = (page, sel) =>
  page.$eval(sel, (el) => {
    const r = el.getBoundingClientRect();
    return r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
  });

test('at 1280 × 840 the beaker and its pH meter stay in view after a pour, at every grade', async () => {
  for (const grade of ['b', 'g', 'l1', 'l2', 'l3']) {
    const page = await open(env, grade, { width: 1280, height: 840 });
    await pour(page, 'ab', 'hcl', 25);
    await pour(page, 'ab', 'water', 25);
    assert.equal(await page.evaluate(() => scrollY), 0, grade);
    assert.equal(await inView(page, '#v-potiri #cv'), true, grade + ': the beaker');
    // grade b shows the meter without its pH number, so the meter box is what must be in view
    assert.equal(await inView(page, '#v-potiri .lab-meter'), true, grade + ': the pH meter');
    assert.deepEqual(page.errors, [], grade);
    await page.done();
  }
});

test('at 480 px the newest explanation is brought into view after a pour', async () => {
  const page = await open(env, 'g', { width: 480, height: 820 });
  await pour(page, 'ab', 'hcl', 25);
  await pour(page, 'ab', 'naoh', 25);
  await page.waitForFunction(() => {
    const r = document.querySelector('#v-potiri #log .lab-e').getBoundingClientRect();
    return r.top >= 0 && r.top < innerHeight - 80;
  });
  assert.match(await page.$eval('#v-potiri #log .lab-e', (e) => e.textContent), /NaOH/);
  await page.done();
});

test('the keyboard focus stays on the control the user chose although its row is redrawn', async () => {
  const page = await open(env, 'l1');
  const focused = () =>
    page.evaluate(() => {
      const a = document.activeElement;
      return a === document.body
        ? 'body'
        : a.id ||
            Object.entries(a.dataset)
              .map(([k, v]) => `${k}=${v}`)
              .join(',');
    });
  await page.focus('#v-potiri [data-tab="salt"]');
  await page.keyboard.press('Enter');
  assert.equal(await focused(), 'tab=salt');
  await page.focus('#v-potiri [data-r="nacl"]');
  await page.keyboard.press('Enter');
  assert.equal(await focused(), 'r=nacl');
  await page.focus('#v-potiri [data-am="10"]');
  await page.keyboard.press('Enter');
  assert.equal(await focused(), 'am=10');
  // a wrong ion is disabled once answered: its feedback takes the focus
  await page.click('#v-potiri [data-tab="ex"]');
  await page.focus('#v-potiri [data-go="cat"]');
  await page.keyboard.press('Enter');
  assert.notEqual(await focused(), 'body');
  const wrong = await page.evaluate(() =>
    [...document.querySelectorAll('#v-potiri [data-ion]')].map((b) => b.dataset.ion).find((i) => i !== window.__ans),
  );
  await page.focus(`#v-potiri [data-ion="${wrong}"]`);
  await page.keyboard.press('Enter');
  assert.notEqual(await focused(), 'body');
  await page.done();
});

test('the focus ring is the ink colour of the look, 3:1 against the page at least', async () => {
  const lum = (rgb) => {
    const [r, g, b] = rgb
      .match(/\d+/g)
      .slice(0, 3)
      .map((x) => {
        const c = Number(x) / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  for (const look of ['notebook', 'aegean', 'sticker']) {
    for (const scheme of ['light', 'dark']) {
      const ctx = await env.browser.newContext({
        viewport: { width: 1280, height: 840 },
        colorScheme: scheme,
        reducedMotion: 'reduce',
      });
      const page = await ctx.newPage();
      await page.goto(env.server.url + `?look=${look}#/l1/potiri`);
      await page.waitForSelector('#v-potiri .lab');
      for (const sel of ['#v-potiri [data-tab="salt"]', '#nav .bb']) {
        await page.focus(sel);
        await page.keyboard.press('Shift+Tab');
        await page.keyboard.press('Tab');
        const [ring, bg] = await page.$eval(sel, (el) => [
          getComputedStyle(el).outlineColor,
          getComputedStyle(document.body).backgroundColor,
        ]);
        const [a, b] = [lum(ring), lum(bg)].sort((x, y) => y - x);
        const ratio = (a + 0.05) / (b + 0.05);
        assert.ok(ratio >= 3, `${look} ${scheme} ${sel}: ${ring} on ${bg} is ${ratio.toFixed(2)}:1`);
      }
      await ctx.close();
    }
  }
});

test("the dark colour scheme darkens the beaker's stage", async () => {
  const bgOf = async (scheme) => {
    const ctx = await env.browser.newContext({ colorScheme: scheme });
    const page = await ctx.newPage();
    await page.goto(env.server.url + '#/g/potiri');
    await page.waitForSelector('#v-potiri .lab-stage');
    const bg = await page.$eval('#v-potiri .lab-stage', (e) => getComputedStyle(e).backgroundImage);
    await ctx.close();
    return bg;
  };
  const light = await bgOf('light');
  const dark = await bgOf('dark');
  assert.match(light, /rgb\(243, 247, 251\)/);
  assert.match(dark, /rgb\(42, 49, 66\)/);
});

test('at 1280 px the bench bar of Γ΄ Λυκείου fits, and in the season the hat leaves the tiles alone', async () => {
  const ctx = await env.browser.newContext({ viewport: { width: 1280, height: 840 } });
  const page = await ctx.newPage();
  await page.clock.setFixedTime(new Date('2026-12-24T10:00:00'));
  await page.goto(env.server.url + '#/l3/potiri');
  await page.waitForSelector('.x-hat');
  const m = await page.evaluate(() => {
    const bar = document.getElementById('nav');
    const hat = document.querySelector('.x-hat').getBoundingClientRect();
    const tiles = [...document.querySelectorAll('.hd a, .hd [class*="tile"]')]
      .filter((t) => !t.contains(document.querySelector('.x-hat')))
      .map((t) => t.getBoundingClientRect())
      .filter((r) => r.width && r.height);
    const overlaps = tiles.filter(
      (r) => r.left < hat.right && hat.left < r.right && r.top < hat.bottom && hat.top < r.bottom,
    ).length;
    return { fits: bar.scrollWidth <= bar.clientWidth, overlaps, tiles: tiles.length };
  });
  assert.equal(m.fits, true);
  assert.ok(m.tiles > 0);
  assert.equal(m.overlaps, 0);
  await ctx.close();
});

test('printing the page from the browser prints the shown bench without its controls', async () => {
  const { execFileSync } = await import('node:child_process');
  const { mkdtempSync, writeFileSync, rmSync } = await import('node:fs');
  const { tmpdir } = await import('node:os');
  const { join } = await import('node:path');
  const page = await open(env, 'l1');
  await pour(page, 'ab', 'hcl', 25);
  await pour(page, 'ab', 'naoh', 25);
  const dir = mkdtempSync(join(tmpdir(), 'vintrelle-print-'));
  try {
    const file = join(dir, 'page.pdf');
    writeFileSync(file, await page.pdf({ format: 'A4' }));
    const text = execFileSync('pdftotext', [file, '-'], { encoding: 'utf8' });
    for (const want of ['Ποτήρι', 'Τι έγινε', 'HCl + NaOH → NaCl + H₂O', '31,7 °C'])
      assert.ok(text.includes(want), want);
    for (const not of ['Ρίξε στο ποτήρι', 'Άδειασμα', 'Οξέα, βάσεις', 'Γ΄ Γυμνασίου'])
      assert.ok(!text.includes(not), not);
  } finally {
    rmSync(dir, { recursive: true, force: true });
    await page.done();
  }
});
