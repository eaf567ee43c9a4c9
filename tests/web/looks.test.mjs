import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, open } from './lib/browser.mjs';

let env;
before(async () => {
  env = await start();
});
after(async () => {
  await env?.close();
});

async function withStored(value, fn) {
  const ctx = await env.browser.newContext();
  if (value !== undefined)
    await ctx.addInitScript((v) => {
      if (!sessionStorage.seeded) {
        localStorage.setItem('kx:look', v);
        sessionStorage.seeded = 1;
      }
    }, value);
  try {
    return await fn(ctx);
  } finally {
    await ctx.close();
  }
}

const look = (page) =>
  page.evaluate(() => ({
    attr: document.documentElement.getAttribute('data-look'),
    stored: localStorage.getItem('kx:look'),
    fontLinks: document.querySelectorAll('link[data-look-font="notebook"]').length,
  }));

test('stored looks: absent or invalid give notebook with its font sheet; sticker has no attribute', async () => {
  for (const [stored, attr, fontLinks] of [
    [undefined, 'notebook', 1],
    ['neon', 'notebook', 1],
    ['', 'notebook', 1],
    ['sticker', null, 0],
    ['aegean', 'aegean', 0],
    ['notebook', 'notebook', 1],
  ]) {
    await withStored(stored, async (ctx) => {
      const page = await open(ctx, env.server.url);
      const got = await look(page);
      assert.deepEqual([got.attr, got.fontLinks], [attr, fontLinks], String(stored));
    });
  }
});

test('?look=aegean shows Αιγαίο without storing it; an invalid query falls back to the stored look', () =>
  withStored('sticker', async (ctx) => {
    const page = await open(ctx, env.server.url + '?look=aegean');
    assert.deepEqual(await look(page), { attr: 'aegean', stored: 'sticker', fontLinks: 0 });
    await page.click('.lookbtn');
    const checked = await page.$eval('.lookmenu [aria-checked="true"]', (e) => e.textContent);
    assert.match(checked, /Αιγαίο/);
    const other = await open(ctx, env.server.url + '?look=purple');
    assert.equal((await look(other)).attr, null);
  }));

test('the look menu: placement, arrow keys, Escape back to its button, a choice stored', () =>
  withStored(undefined, async (ctx) => {
    const page = await open(ctx, env.server.url);
    await page.setViewportSize({ width: 1000, height: 700 });
    assert.equal(await page.$$eval('.lookbtn', (b) => b.length), 1);
    assert.equal(await page.$eval('.lookbtn', (b) => b.nextElementSibling.matches('a.orlalink')), true);
    await page.click('.lookbtn');
    const m = await page.evaluate(() => {
      const menu = document.querySelector('.lookmenu');
      const r = menu.getBoundingClientRect();
      const b = document.querySelector('.lookbtn').getBoundingClientRect();
      return {
        role: menu.getAttribute('role'),
        label: menu.getAttribute('aria-label'),
        items: [...menu.querySelectorAll('[role="menuitemradio"]')].map((i) => i.querySelector('.lm-n').textContent),
        heading: menu.querySelector('.lm-h').textContent,
        note: menu.querySelector('.lm-note').textContent,
        top: r.top - b.bottom,
        right: r.right - b.right,
        left: r.left,
        focus: document.activeElement.dataset.look,
      };
    });
    assert.deepEqual(m.items, ['Τετράδιο', 'Αυτοκόλλητα', 'Αιγαίο']);
    assert.deepEqual([m.role, m.label, m.heading], ['menu', 'Εμφάνιση', 'Εμφάνιση']);
    assert.equal(m.note, 'Ισχύει σε όλα τα μαθήματα. Το σκοτεινό ακολουθεί τη συσκευή.');
    assert.ok(Math.abs(m.top - 8) < 1 && Math.abs(m.right) < 1 && m.left >= 8, JSON.stringify(m));
    assert.equal(m.focus, 'notebook');
    const focusAfter = async (key) => {
      await page.keyboard.press(key);
      return page.evaluate(() => document.activeElement.dataset.look);
    };
    assert.equal(await focusAfter('ArrowDown'), 'sticker');
    assert.equal(await focusAfter('ArrowDown'), 'aegean');
    assert.equal(await focusAfter('ArrowDown'), 'notebook');
    assert.equal(await focusAfter('ArrowUp'), 'aegean');
    await page.keyboard.press('Escape');
    assert.deepEqual(
      await page.evaluate(() => [
        !!document.querySelector('.lookmenu'),
        document.activeElement.classList.contains('lookbtn'),
      ]),
      [false, true],
    );
    await page.keyboard.press('Enter');
    await page.click('.lookmenu [data-look="aegean"]');
    assert.deepEqual(await look(page), { attr: 'aegean', stored: 'aegean', fontLinks: 1 });
    assert.equal(await page.$('.lookmenu'), null);
    // Pressing outside, and resizing, close it too.
    await page.click('.lookbtn');
    await page.mouse.click(5, 600);
    assert.equal(await page.$('.lookmenu'), null);
    await page.click('.lookbtn');
    await page.setViewportSize({ width: 900, height: 700 });
    await page.waitForFunction(() => !document.querySelector('.lookmenu'));
  }));

test('Tab closes the menu and moves on from its button, in either direction', () =>
  withStored(undefined, async (ctx) => {
    const page = await open(ctx, env.server.url);
    const focused = () =>
      page.evaluate(() => {
        const a = document.activeElement;
        return [!!document.querySelector('.lookmenu'), a.matches('a.orlalink') ? 'home' : (a.dataset.g ?? a.className)];
      });
    for (const [key, next] of [
      ['Tab', 'home'],
      ['Shift+Tab', 'l3'],
    ]) {
      await page.focus('.lookbtn');
      await page.keyboard.press('Enter');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press(key);
      assert.deepEqual(await focused(), [false, next], key);
    }
  }));

test('the menu stays 8 px inside a narrow window', () =>
  withStored(undefined, async (ctx) => {
    const page = await open(ctx, env.server.url);
    await page.setViewportSize({ width: 480, height: 700 });
    await page.click('.lookbtn');
    const r = await page.$eval('.lookmenu', (e) => {
      const b = e.getBoundingClientRect();
      return [b.left, innerWidth - b.right];
    });
    assert.ok(r[0] >= 8 - 0.5 && r[1] >= 8 - 0.5, JSON.stringify(r));
  }));

test('another tab changing the look is followed, unless the look was forced by the query', () =>
  withStored(undefined, async (ctx) => {
    const a = await open(ctx, env.server.url);
    const forced = await open(ctx, env.server.url + '?look=sticker');
    const b = await open(ctx, env.server.url);
    await b.evaluate(() => localStorage.setItem('kx:look', 'aegean'));
    await a.waitForFunction(() => document.documentElement.getAttribute('data-look') === 'aegean');
    await b.evaluate(() => localStorage.clear());
    await a.waitForFunction(() => document.documentElement.getAttribute('data-look') === 'notebook');
    assert.equal((await look(forced)).attr, null);
  }));
