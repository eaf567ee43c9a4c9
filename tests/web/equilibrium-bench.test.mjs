import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start } from './lib/browser.mjs';

let env;
before(async () => {
  env = await start();
});
after(async () => {
  await env?.close();
});

// A page on the gas-equilibrium bench whose clock (animation frames included) the test drives.
async function bench(fn, { reduced = false, frag = '#/l3/isorropia' } = {}) {
  const ctx = await env.browser.newContext({ reducedMotion: reduced ? 'reduce' : 'no-preference' });
  try {
    const page = await ctx.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.clock.install({ time: new Date('2026-01-05T08:00:00Z') });
    await page.goto(env.server.url + frag);
    await page.waitForFunction(() => window.Nav && window.Nav.v && window.EqUI);
    // From here on the page's time moves only when the test moves it.
    await page.clock.pauseAt(new Date('2026-01-05T08:10:00Z'));
    await fn(page);
    assert.deepEqual(errors, []);
  } finally {
    await ctx.close();
  }
}

const state = (page) =>
  page.evaluate(() => {
    const E = window.EqUI.E;
    return {
      id: E.id,
      raf: E.raf,
      t: E.t,
      t0: E.t0,
      seg: E.seg.length,
      last: E.last,
      atEnd: E.cur === E.to,
      cur: E.cur,
      to: E.to,
    };
  });
const click = (page, tag) => page.click(`#v-isorropia .eq-acts [data-tag="${tag}"]`);
const disabled = (page, tag) => page.$eval(`#v-isorropia .eq-acts [data-tag="${tag}"]`, (b) => b.disabled);
const why = (page) => page.$eval('#v-isorropia .eq-why', (e) => e.textContent);

test('every action of every system: its sentence, Q against K, the table, and the relaxation to the new equilibrium', () =>
  bench(async (page) => {
    const systems = await page.$$eval('#v-isorropia .eq-sys button', (bs) => bs.map((b) => b.dataset.id));
    assert.deepEqual(systems, ['nh3', 'no2', 'hi', 'co', 'scn']);
    const expect = {
      '+N2': 'Πρόσθεσες N₂. Η ισορροπία μετατοπίζεται προς τα δεξιά',
      '-NH3': 'Έτσι αναπληρώνεται ένα μέρος από ό,τι έφυγε.',
      'V+': 'Αύξησες τον όγκο, οπότε μειώθηκε η πίεση. Η ισορροπία μετατοπίζεται προς τα αριστερά. Προς εκεί τα mol των αερίων είναι περισσότερα.',
      'V-': 'Προς εκεί τα mol των αερίων είναι λιγότερα.',
      'T+': 'Ευνοείται η ενδόθερμη κατεύθυνση',
      cat: 'Επιταχύνει εξίσου και τις δύο αντιδράσεις, οπότε μόνο φτάνουμε πιο γρήγορα στην ισορροπία.',
    };
    for (const id of systems) {
      await page.click(`#v-isorropia .eq-sys [data-id="${id}"]`);
      const tags = await page.$$eval('#v-isorropia .eq-acts button', (bs) => bs.map((b) => b.dataset.tag));
      assert.ok(tags.length >= (id === 'scn' ? 7 : 10), id + ': ' + tags.join());
      for (const tag of tags) {
        await page.click(`#v-isorropia .eq-sys [data-id="${id}"]`);
        await click(page, tag);
        const text = await why(page);
        assert.match(text, /Q = .* K = /, `${id} ${tag}`);
        assert.match(text, /ΠρινΑμέσως μετάΝέα ισορροπία/, `${id} ${tag}: the table`);
        if (id === 'nh3' && expect[tag]) assert.ok(text.includes(expect[tag]), `${id} ${tag}: ${text}`);
        const s = await state(page);
        assert.equal(s.last, tag);
        assert.ok(s.raf && !s.atEnd, `${id} ${tag}: relaxing`);
        await page.clock.runFor(4000); // 6 simulated s at 1.8 × real time take 3.33 s
        const e = await state(page);
        assert.ok(!e.raf && e.atEnd, `${id} ${tag}: at the new equilibrium`);
        assert.ok(Math.abs(e.t - e.t0 - 6) < 1e-9, `${id} ${tag}: one relaxation is 6 simulated seconds`);
      }
    }
    // Heating ammonia shifts left, and the hydrogen iodide volume change does nothing.
    await page.click('#v-isorropia .eq-sys [data-id="hi"]');
    await click(page, 'V-');
    assert.ok((await why(page)).includes('Η ισορροπία δεν μετατοπίζεται. Τα mol των αερίων είναι ίσα'));
    assert.ok((await why(page)).includes('Q = 65,73 = K = 65,73'), await why(page));
  }));

test('the relaxation runs on the animation clock, 1.8 simulated s per real s and a stalled frame counts 0.06 s', () =>
  bench(async (page) => {
    await click(page, '+N2');
    const a = await state(page);
    await page.clock.runFor(1000);
    const b = await state(page);
    assert.ok(Math.abs(b.t - a.t - 1.8) < 0.06, `${b.t - a.t}`);
    const mid = b.cur.n.NH3;
    assert.ok(mid > a.cur.n.NH3 && mid < b.to.n.NH3, 'half-way between the disturbed state and the new equilibrium');
    await page.clock.fastForward(5000); // one frame, five real seconds late
    const c = await state(page);
    assert.ok(Math.abs(c.t - b.t - 1.8 * 0.06) < 1e-9, `${c.t - b.t}`);
  }));

test('reduced motion: the 40 points of the relaxation at once and the end state shown', () =>
  bench(
    async (page) => {
      const a = await state(page);
      await click(page, '+H2');
      const b = await state(page);
      assert.equal(b.raf, 0);
      assert.ok(b.atEnd);
      assert.equal(b.seg, a.seg + 42, 'two jump points and forty relaxation points');
      assert.ok(Math.abs(b.t - a.t - 6) < 1e-9);
    },
    { reduced: true },
  ));

test('disabling limits: volume, temperature ends, additions and removals', () =>
  bench(
    async (page) => {
      await click(page, 'V-');
      assert.equal(await disabled(page, 'V-'), true, 'half the volume once: V/V0 = 0.5');
      await click(page, 'V+');
      await click(page, 'V+');
      assert.equal(await disabled(page, 'V+'), true, 'twice the volume: V/V0 = 2');
      assert.equal(await disabled(page, 'V-'), false);
      await click(page, 'T+');
      await click(page, 'T+');
      assert.equal(await disabled(page, 'T+'), true, '600 °C is the last offered temperature');
      await page.click('#v-isorropia .eq-reset');
      let n = 0;
      while (!(await disabled(page, '+N2'))) {
        await click(page, '+N2');
        n++;
        assert.ok(n < 20);
      }
      const N2 = await page.evaluate(() => window.EqUI.E.to.n.N2);
      assert.ok(N2 > 120, String(N2));
      await page.click('#v-isorropia .eq-sys [data-id="co"]');
      n = 0;
      while (!(await disabled(page, '-CO'))) {
        await click(page, '-CO');
        n++;
        assert.ok(n < 40);
      }
      const CO = await page.evaluate(() => window.EqUI.E.to.n.CO);
      assert.ok(CO > 0 && CO < 0.02, String(CO));
      await page.click('#v-isorropia .eq-sys [data-id="scn"]');
      await click(page, 'V+');
      await click(page, 'V+');
      assert.equal(await disabled(page, 'V+'), true, 'the solution is diluted at most to four times its volume');
      assert.equal(
        await page.$$eval('#v-isorropia .eq-acts button', (bs) =>
          bs.some((b) => b.dataset.tag === 'cat' || b.dataset.tag === 'T+'),
        ),
        false,
      );
    },
    { reduced: true },
  ));

test('a bench record restarts the chosen system; a foreign one changes nothing; leaving ends a relaxation', () =>
  bench(async (page) => {
    await click(page, '+N2');
    await page.evaluate(() => window.Bench.set('isorropia', { id: 'hi' }));
    let s = await state(page);
    assert.deepEqual([s.id, s.seg, s.last, s.raf], ['hi', 2, '', 0]);
    assert.equal(await page.$eval('#v-isorropia .eq-rx', (e) => e.textContent), 'H₂ + I₂ ⇌ 2 HI');
    assert.deepEqual(await page.evaluate(() => window.Bench.get('isorropia')), { id: 'hi' });
    for (const bad of [{ id: 'zz' }, { id: 'constructor' }, null, 'hi']) {
      await page.evaluate((r) => window.Bench.set('isorropia', r), bad);
      assert.equal((await state(page)).id, 'hi', JSON.stringify(bad));
    }
    await click(page, '+I2');
    assert.ok((await state(page)).raf);
    await page.evaluate(() => {
      location.hash = 'thermo';
    });
    await page.waitForFunction(() => window.Nav.v === 'thermo');
    s = await state(page);
    assert.ok(!s.raf && s.atEnd, 'showing another bench finishes the relaxation');
    await page.evaluate(() => {
      location.hash = 'isorropia';
    });
    await page.waitForFunction(() => window.Nav.v === 'isorropia');
    assert.equal((await state(page)).last, '+I2', 'showing the bench again keeps it');
  }));

test('a record set before the bench is first shown picks its system', () =>
  bench(
    async (page) => {
      await page.evaluate(() => window.Bench.set('isorropia', { id: 'no2' }));
      await page.evaluate(() => {
        location.hash = 'isorropia';
      });
      await page.waitForFunction(() => window.Nav.v === 'isorropia');
      assert.equal((await state(page)).id, 'no2');
    },
    { frag: '#/l3/thermo' },
  ));

test('the graph after several actions: one line and one label per species, labels 15 px apart', () =>
  bench(
    async (page) => {
      for (const tag of ['+N2', 'V-', 'T+', '-NH3']) await click(page, tag);
      const g = await page.$eval('#v-isorropia .eq-graph', (svg) => ({
        lines: [...svg.querySelectorAll('path[data-sp]')].map((p) => p.dataset.sp),
        labels: [...svg.querySelectorAll('text.eq-lab')].map((t) => [t.textContent, Number(t.getAttribute('y'))]),
        grid: [...svg.querySelectorAll('.eq-grid text')].map((t) => t.textContent),
      }));
      assert.deepEqual(g.lines, ['N2', 'H2', 'NH3']);
      assert.deepEqual(
        g.labels.map((l) => l[0]),
        ['N₂', 'H₂', 'NH₃'],
      );
      const ys = g.labels.map((l) => l[1]).sort((a, b) => a - b);
      for (let i = 1; i < ys.length; i++) assert.ok(ys[i] - ys[i - 1] >= 15 - 0.2, ys.join());
      assert.ok(g.grid.length >= 3 && g.grid[0] === '0', g.grid.join());
    },
    { reduced: true },
  ));
