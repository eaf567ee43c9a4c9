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

async function at(date, query, width, fn) {
  const ctx = await env.browser.newContext({ viewport: { width, height: 800 } });
  try {
    const page = await ctx.newPage();
    await page.clock.setFixedTime(new Date(date));
    await page.goto(env.server.url + query);
    await page.waitForFunction(() => window.KxXmas && window.Nav?.v);
    return await fn(page);
  } finally {
    await ctx.close();
  }
}

const decorated = (page) =>
  page.evaluate(() => ({
    cls: document.documentElement.classList.contains('xmas'),
    garland: document.querySelectorAll('main > .x-garland').length,
    hats: document.querySelectorAll('a.orlalink .x-hat').length,
  }));

test('the season runs from 27 November to 7 January; xmas=1 and xmas=0 force it', async () => {
  const on = { cls: true, garland: 1, hats: 1 };
  const off = { cls: false, garland: 0, hats: 0 };
  for (const [date, query, want] of [
    ['2027-01-07T12:00:00', '', on],
    ['2027-01-08T12:00:00', '', off],
    ['2026-11-27T08:00:00', '', on],
    ['2026-11-26T20:00:00', '', off],
    ['2026-12-31T23:00:00', '', on],
    ['2026-12-25T12:00:00', '?xmas=0', off],
    ['2026-07-01T12:00:00', '?xmas=1', on],
    ['2026-12-25T12:00:00', '?look=aegean&xmas=0', off],
  ]) {
    await at(date, query, 1280, async (page) => assert.deepEqual(await decorated(page), want, date + query));
  }
});

// The garland from the page's own drawing, compared with the geometry worked out here.
async function garland(page) {
  return page.evaluate(() => {
    const main = document.querySelector('main');
    const cs = getComputedStyle(main);
    const svg = main.querySelector('.x-garland svg');
    return {
      W: main.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight),
      height: +svg.getAttribute('height'),
      paths: [...svg.querySelectorAll('path.x-wire')].map((p) => p.getAttribute('d')),
      bulbs: [...svg.querySelectorAll('g.x-bulb')].map((g) => g.getAttribute('transform')),
      colours: [...svg.querySelectorAll('g.x-bulb ellipse')].map((e) => e.getAttribute('fill')),
      hooks: [...svg.querySelectorAll('circle.x-hook')].map((c) => [+c.getAttribute('cx'), +c.getAttribute('cy')]),
    };
  });
}

test('garland geometry at a wide and a narrow width', async () => {
  for (const [width, W, n, k, sag, height] of [
    [1280, 1240, 5, 5, 26, 61],
    [480, 456, 2, 4, 13, 42],
    [700, 660, 3, 4, 26, 61],
  ]) {
    await at('2026-12-20T12:00:00', '', width, async (page) => {
      const g = await garland(page);
      assert.equal(g.W, W);
      assert.equal(g.height, height, 'height');
      assert.equal(g.paths.length, n, 'segments');
      const seg = W / n;
      const q = (x) => +x.toFixed(6);
      // Each segment: from its hook, control point at mid-segment 2 × sag below the top.
      g.paths.forEach((d, i) => {
        const nums = d.match(/-?[\d.]+/g).map(Number);
        assert.deepEqual(
          nums.map(q),
          [i * seg, 5, i * seg + seg / 2, 5 + 2 * sag, (i + 1) * seg, 5].map(q),
          'segment ' + i,
        );
      });
      assert.equal(g.bulbs.length, n * k, 'bulbs');
      assert.deepEqual(
        g.hooks.map((h) => h[1]),
        Array(n + 1).fill(5),
      );
      assert.deepEqual(
        g.hooks.map((h) => q(h[0])),
        Array.from({ length: n + 1 }, (_, i) => q(i * seg)),
      );
      // The first bulb of a segment at t = 1/(k+1), turned by (t − 0.5) × −30°.
      const t = 1 / (k + 1),
        u = 1 - t;
      const x = 2 * u * t * (seg / 2) + t * t * seg;
      const y = u * u * 5 + 2 * u * t * (5 + 2 * sag) + t * t * 5;
      const m = /translate\(([-\d.]+) ([-\d.]+)\) rotate\(([-\d.]+)\)/.exec(g.bulbs[0]);
      assert.ok(Math.abs(m[1] - x) < 0.01 && Math.abs(m[2] - y) < 0.01, g.bulbs[0]);
      assert.ok(Math.abs(m[3] - (t - 0.5) * -30) < 0.01, g.bulbs[0]);
      // Six colours in turn along the whole garland.
      assert.equal(new Set(g.colours).size, 6);
      g.colours.forEach((c, i) => assert.equal(c, g.colours[i % 6]));
    });
  }
});

test('the garland is redrawn for the new width after a resize', () =>
  at('2026-12-20T12:00:00', '', 1280, async (page) => {
    await page.setViewportSize({ width: 480, height: 800 });
    await page.waitForFunction(() => document.querySelectorAll('.x-garland path.x-wire').length === 2);
    assert.equal((await garland(page)).W, 456);
    assert.equal(await page.$$eval('.x-garland', (g) => g.length), 1);
  }));

test('the hat is 34 px, 26 px at 600 px or less', async () => {
  for (const [width, size] of [
    [1280, 34],
    [600, 26],
    [601, 34],
  ]) {
    await at('2026-12-20T12:00:00', '', width, async (page) => {
      assert.equal(
        await page.$eval('.x-hat', (h) => h.getBoundingClientRect().width > 0 && getComputedStyle(h).width),
        size + 'px',
      );
    });
  }
});

test('edge fades: only rows overflowing by more than 2 px fade, on the side where content lies', async () => {
  const ctx = await env.browser.newContext();
  try {
    const page = await open(ctx, env.server.url + '?xmas=0');
    const classes = async (over, scroll) =>
      page.evaluate(
        async ([over, scroll]) => {
          let row = document.getElementById('testrow');
          if (!row) {
            row = document.createElement('div');
            row.id = 'testrow';
            row.className = 'srow';
            row.style.cssText = 'width:200px;overflow-x:auto;white-space:nowrap;scrollbar-width:none';
            row.innerHTML = '<span style="display:inline-block;height:10px"></span>';
            document.querySelector('main').append(row);
          }
          row.firstChild.style.width = 200 + over + 'px';
          row.scrollLeft = scroll;
          // The recomputation waits for one animation frame after the change (and the scroll event).
          for (let i = 0; i < 3; i++) await new Promise((r) => requestAnimationFrame(r));
          return [row.classList.contains('sxl'), row.classList.contains('sxr')];
        },
        [over, scroll],
      );
    for (const [over, scroll, want] of [
      [0, 0, [false, false]],
      [2, 0, [false, false]],
      [2, 2, [false, false]],
      [3, 0, [false, true]],
      [40, 0, [false, true]],
      [40, 2, [false, true]],
      [40, 3, [true, true]],
      [40, 38, [true, false]],
      [40, 40, [true, false]],
      [40, 37, [true, true]],
    ]) {
      assert.deepEqual(await classes(over, scroll), want, `overflow ${over}, scrolled ${scroll}`);
    }
    // The bench bar is one of the rows: at 480 px l3's buttons overflow to the right.
    await page.setViewportSize({ width: 480, height: 800 });
    await page.evaluate(() => Level.set('l3'));
    await page.waitForFunction(() => document.getElementById('nav').classList.contains('sxr'));
  } finally {
    await ctx.close();
  }
});
