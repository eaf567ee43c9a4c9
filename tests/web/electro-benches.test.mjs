// The battery and electrolysis benches in the built page: what they show, their runs against the
// engine's own figures, disabled runs, the reduced bench of grade b, links and grade changes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { start, open } from './lib/browser.mjs';
import { Electro } from '../../page/physchem/electro.js';
import { Vintrix } from '../../page/beaker/vintrix.js';
import { num, mass } from '../../page/physchem/el/texts.js';

const OUT = fileURLToPath(new URL('../../test-results/electro/', import.meta.url));
let env;
before(async () => {
  mkdirSync(OUT, { recursive: true });
  env = await start();
});
after(async () => {
  await env?.close();
});

async function fresh(fn, options = {}) {
  const ctx = await env.browser.newContext(options);
  try {
    return await fn(ctx);
  } finally {
    await ctx.close();
  }
}

const G = '#v-mpataria ';
const Y = '#v-ilektrolysi ';
const svgText = (page, sel) => page.$$eval(sel + 'svg text', (ts) => ts.map((t) => t.textContent));
const txt = (page, sel) => page.$eval(sel, (e) => e.textContent.replace(/\u00a0/g, ' ').trim());
const disabled = (page, sel) => page.$$eval(sel, (bs) => bs.map((b) => b.disabled));

test('the battery bench at l3: Zn|Cu at 1,10 V, a lamp run moves metal as the engine says', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url + '#/l3/mpataria');
    assert.deepEqual(await svgText(page, G), [
      '1,10 V',
      'e⁻ →',
      'e⁻ →',
      'γέφυρα άλατος',
      '[Zn²⁺] = 1 M',
      'Άνοδος (−)',
      '[Cu²⁺] = 1 M',
      'Κάθοδος (+)',
    ]);
    assert.equal(await txt(page, G + '#elg-ha'), 'Πλευρά Α: ψευδάργυρος σε διάλυμα ZnSO₄');
    assert.equal(await txt(page, G + '.el-eq'), 'Zn + Cu²⁺ → Zn²⁺ + Cu');
    assert.match(await txt(page, G + '#elg-ex'), /Στην κάθοδο γίνεται αναγωγή: Cu²⁺ \+ 2 e⁻ → Cu/);
    assert.deepEqual(await disabled(page, G + '.el-acts button'), [false, false, false, true]);
    const w0 = await page.$$eval(G + '.el-rod', (rs) => rs.map((r) => Number(r.getAttribute('width'))));
    assert.deepEqual(w0, [22, 22]);

    await page.click(G + 'button[data-run="36000"]');
    const r = Electro.discharge(Electro.half('Zn', 1), Electro.half('Cu', 1), 36000, 10);
    const g = (h) => h.w * Vintrix.SP['@' + h.m].M;
    assert.equal(
      await txt(page, G + '#elg-res'),
      `Δούλεψε 10 ώρες. Ηλεκτρόδια: Α (Zn) ${mass(g(r.a))}, Β (Cu) ${mass(g(r.b))}.`,
    );
    const t = await svgText(page, G);
    assert.equal(t[0], Electro.cell(r.a, r.b).E.toFixed(2).replace('.', ',') + ' V');
    assert.equal(t[4], `[Zn²⁺] = ${num(Electro.conc(r.a), 4)} M`);
    assert.equal(t[6], `[Cu²⁺] = ${num(Electro.conc(r.b), 4)} M`);
    const w1 = await page.$$eval(G + '.el-rod', (rs) => rs.map((r) => Number(r.getAttribute('width'))));
    assert.ok(w1[0] < 22 && w1[1] > 22, 'the zinc rod thins and the copper rod grows: ' + w1);
    assert.match(await txt(page, G + '#elg-ex'), /Με 1 M παντού θα ήταν 1,10 V\./);
    assert.deepEqual(await page.evaluate(() => ElUI.ctx().gal.t), 36000);

    await page.click(G + '#elg-reset');
    assert.equal((await svgText(page, G))[4], '[Zn²⁺] = 1 M');
    assert.equal(await page.isDisabled(G + '#elg-reset'), true);
    assert.deepEqual(page.errors, []);
  }));

test('a dead cell reads 0,00 V, names the metals and cannot run', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url + '#/l3/mpataria');
    await page.selectOption(G + '#elg-mb', 'Zn');
    const t = await svgText(page, G);
    assert.deepEqual(t, ['0,00 V', 'γέφυρα άλατος', '[Zn²⁺] = 1 M', 'Zn', '[Zn²⁺] = 1 M', 'Zn']);
    assert.match(await txt(page, G + '#elg-ex'), /δεν υπάρχει τάση/);
    assert.deepEqual(await disabled(page, G + '.el-acts button'), [true, true, true, true]);
    assert.deepEqual(await page.evaluate(() => ElUI.getG()), { a: ['Zn', 1], b: ['Zn', 1] });

    // A concentration cell runs until the two sides meet, and then says it is exhausted.
    await page.selectOption(G + '#elg-ca', '0.001');
    assert.equal((await svgText(page, G))[0], '0,09 V');
    assert.match(await txt(page, G + '.el-eq'), /^Zn²⁺ \(πυκνό διάλυμα\) → Zn²⁺ \(αραιό διάλυμα\)$/);
    await page.evaluate(() => {
      // 100-hour runs through a 10 Ω lamp until the cell dies
      for (let i = 0; i < 40 && !document.querySelector('#v-mpataria [data-run]').disabled; i++) {
        document.querySelector('#v-mpataria [data-run="360000"]').click();
      }
    });
    assert.match(await txt(page, G + '#elg-ex'), /εξαντλήθηκε/);
    assert.deepEqual(await disabled(page, G + '.el-acts button'), [true, true, true, false]);
    assert.deepEqual(page.errors, []);
  }));

test('a cell whose cathode ions or anode metal are used up says so and stops the lamp', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url + '#/l3/mpataria');
    // 0.1 mol Cu²⁺ against 0.153 mol zinc: the copper ions go first; with 2 M copper the zinc goes first.
    for (const [cb, want] of [
      ['1', /^Τα ιόντα Cu²⁺ της καθόδου τελείωσαν: το στοιχείο εξαντλήθηκε/],
      ['2', /^Το ηλεκτρόδιο Zn της ανόδου διαλύθηκε όλο: το στοιχείο εξαντλήθηκε/],
    ]) {
      await page.selectOption(G + '#elg-cb', cb);
      await page.click(G + 'button[data-run="360000"]');
      assert.match(await txt(page, G + '#elg-ex'), want, cb);
      assert.deepEqual(await disabled(page, G + '.el-acts button'), [true, true, true, false], cb);
      assert.notEqual(
        (await svgText(page, G))[0],
        '0,00 V',
        cb + ': the voltmeter still reads the open-circuit voltage',
      );
    }
    assert.equal(
      (await page.$$eval(G + '.el-rod', (rs) => rs.map((r) => Number(r.getAttribute('width')))))[0],
      7,
      'the zinc rod at its thinnest',
    );
    assert.deepEqual(page.errors, []);
  }));

test('the electrolysis bench at l3: copper sulfate for an hour, against the engine', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url + '#/l3/ilektrolysi');
    const baths = await page.$$eval(Y + '#ely-b button', (bs) => bs.map((b) => b.textContent));
    assert.equal(baths.length, 12);
    assert.deepEqual(baths.slice(0, 2), ['CuSO₄ 0,5 M', 'H₂SO₄ 1 M']);
    assert.equal(baths[11], 'H₂O καθαρό');
    for (const id of ['#ely-a', '#ely-u', '#ely-i']) assert.equal(await page.isVisible(Y + id), true, id);
    assert.equal(await txt(page, Y + '#ely-mi'), '1,95 A');
    assert.equal(await txt(page, Y + '#ely-mp'), '4,7');
    assert.equal(await txt(page, Y + '.el-eq'), '2 Cu²⁺ + 2 H₂O → 2 Cu + O₂↑ + 4 H⁺');

    await page.click(Y + 'button[data-run="3600"]');
    const { st } = Electro.bath(0);
    const r = Electro.electrolyse(st, 'C', 9, 3600);
    const rows = await page.$$eval(Y + '#ely-t tr', (trs) =>
      trs.map((tr) => [...tr.children].map((c) => c.textContent)),
    );
    assert.deepEqual(rows, [
      ['Cu στην κάθοδο', mass(r.out['@Cu'] * 63.546)],
      ['οξυγόνο O₂', num(r.out.O2 * 24465, 0) + ' mL'],
    ]);
    assert.equal(
      await txt(page, Y + '#ely-q'),
      `Φορτίο: ${num(r.q, 0)} C, δηλαδή ${num((r.q / 96485) * 1000, 2)} mmol ηλεκτρονίων.`,
    );
    assert.equal(await txt(page, Y + '#ely-mt'), '1 ώρα');
    assert.equal(await txt(page, Y + '#ely-mp'), num(r.st.eq.pH, 1));
    const layer = await page.$eval(Y + '.el-dep', (d) => Number(d.getAttribute('width')) - 22);
    assert.equal(layer, Math.min(16, 4 + 6 * r.out['@Cu'] * 63.546));

    // A copper anode: a fresh bath, the anode thins while the cathode grows.
    await page.click(Y + 'button[data-an="Cu"]');
    assert.equal(await page.isDisabled(Y + '#ely-reset'), true);
    await page.click(Y + 'button[data-run="3600"]');
    const widths = await page.$$eval(Y + '.el-rod', (rs) => rs.map((r) => Number(r.getAttribute('width'))));
    assert.equal(widths[0], 22);
    assert.ok(widths[1] < 22 && widths[1] >= 8, 'anode ' + widths[1]);
    assert.match(await txt(page, Y + '.el-eq'), /^Ο χαλκός της ανόδου διαλύεται/);
    assert.match(await txt(page, Y + '#ely-ex'), / οξειδώνεται ευκολότερα από το νερό, οπότε διαλύεται\./);
    assert.deepEqual(page.errors, []);
  }));

test('no current: pure water and a battery below the decomposition voltage disable the runs', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url + '#/l3/ilektrolysi');
    await page.click(Y + 'button[data-bath="11"]');
    assert.match(await txt(page, Y + '#ely-ex'), /^Το καθαρό νερό δεν έχει σχεδόν καθόλου ιόντα/);
    assert.deepEqual(await disabled(page, Y + '.el-acts button'), [true, true, true, true]);
    assert.equal(await txt(page, Y + '#ely-mi'), '0 A');
    assert.equal(await page.$$eval(Y + '.el-bub', (b) => b.length), 0);

    await page.click(Y + 'button[data-bath="3"]');
    await page.click(Y + 'button[data-u="1.5"]');
    assert.equal(
      await txt(page, Y + '#ely-ex'),
      'Η μπαταρία των 1,5 V δεν φτάνει: για αυτή την ηλεκτρόλυση χρειάζονται πάνω από 2,3 V.',
    );
    assert.deepEqual(await disabled(page, Y + '.el-acts button'), [true, true, true, true]);
    // Enough voltage: hydrogen bubbles at the cathode, oxygen at the anode, and the indicator glows.
    await page.click(Y + 'button[data-u="4.5"]');
    await page.click(Y + '#ely-ind');
    assert.deepEqual(await disabled(page, Y + '.el-acts button'), [false, false, false, true]);
    assert.equal(await page.$$eval(Y + '.el-bub', (b) => b.length), 15);
    assert.deepEqual(await page.$$eval(Y + '.el-glow', (g) => g.map((e) => e.getAttribute('fill'))), [
      '#3E7BE0',
      '#F2B630',
    ]);
    assert.deepEqual(await page.evaluate(() => ElUI.getY()), { i: 3, an: 'C', U: 4.5, ind: true });
    assert.deepEqual(page.errors, []);
  }));

test('iodide and chloride baths: iodine in mmol in the solution, chlorine as a gas volume', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url + '#/l3/ilektrolysi');
    for (const [i, want] of [
      [2, /^Στο διάλυμα: ιώδιο I₂$/],
      [4, /^χλώριο Cl₂$/],
    ]) {
      await page.click(Y + `button[data-bath="${i}"]`);
      await page.click(Y + 'button[data-run="600"]');
      const rows = await page.$$eval(Y + '#ely-t tr', (trs) =>
        trs.map((tr) => [...tr.children].map((c) => c.textContent)),
      );
      const r = Electro.electrolyse(Electro.bath(i).st, 'C', 9, 600);
      const row = rows.find((x) => want.test(x[0]));
      assert.ok(row, JSON.stringify(rows));
      assert.equal(row[1], i === 2 ? num(r.out.I2 * 1000, 2) + ' mmol' : num(r.out.Cl2 * 24465, 0) + ' mL');
    }
    assert.match(await txt(page, Y + '#ely-ex'), /Το χλώριο είναι τοξικό αέριο/);
    assert.deepEqual(page.errors, []);
  }));

test('grade b: three baths in water, graphite at 9 V, short texts', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url + '#/l3/ilektrolysi');
    await page.click(Y + 'button[data-bath="2"]');
    await page.click(Y + 'button[data-an="Ag"]');
    await page.click(Y + 'button[data-u="3"]');
    await page.click(Y + '#ely-ind');
    await page.evaluate(() => Level.set('b'));
    assert.equal(await page.evaluate(() => Nav.v), 'ilektrolysi');
    assert.deepEqual(await page.$$eval(Y + '#ely-b button', (bs) => bs.map((b) => b.textContent)), [
      'H₂SO₄ σε νερό',
      'Na₂SO₄ σε νερό',
      'H₂O καθαρό',
    ]);
    assert.deepEqual(await page.evaluate(() => ElUI.getY()), { i: 1, an: 'C', U: 9, ind: false });
    for (const id of ['#ely-al', '#ely-a', '#ely-ul', '#ely-u', '#ely-i'])
      assert.equal(await page.isVisible(Y + id), false, id);
    assert.match(await txt(page, Y + '#ely-ex'), /Το ρεύμα διασπά το νερό/);
    assert.doesNotMatch(await txt(page, Y + '#ely-ex'), /αναγωγή/);
    await page.click(Y + 'button[data-run="600"]');
    assert.equal(await txt(page, Y + '#ely-q'), 'Για κάθε όγκο οξυγόνου βγαίνει διπλάσιος όγκος υδρογόνου.');
    await page.click(Y + 'button[data-bath="11"]');
    assert.deepEqual(await disabled(page, Y + '.el-acts button'), [true, true, true, true]);

    // Back to l3: the whole bench again, still on a bath b allowed.
    await page.evaluate(() => Level.set('l3'));
    assert.equal(await page.$$eval(Y + '#ely-b button', (bs) => bs.length), 12);
    assert.equal(await page.$eval(Y + '#ely-b [aria-pressed="true"]', (b) => b.dataset.bath), '11');
    assert.equal(await page.isVisible(Y + '#ely-a'), true);
    assert.deepEqual(page.errors, []);
  }));

test('a deep link to grade b at load opens the reduced bench on its first bath', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url + '#/b/ilektrolysi');
    assert.equal(await page.evaluate(() => location.hash), '#ilektrolysi');
    assert.deepEqual(await page.evaluate(() => ElUI.getY()), { i: 1, an: 'C', U: 9, ind: false });
    assert.equal(await page.$eval(Y + '#ely-b [aria-pressed="true"]', (b) => b.textContent), 'H₂SO₄ σε νερό');
    assert.equal(await txt(page, Y + '.el-eq'), '2 H₂O → 2 H₂↑ + O₂↑');
    assert.equal(await page.isVisible(Y + '#ely-u'), false);
    assert.deepEqual(page.errors, []);
  }));

test('links and the registry reach both benches; the worksheet tick runs after each drawing', () =>
  fresh(async (ctx) => {
    const page = await open(ctx, env.server.url + '#/l3/potiri');
    const got = await page.evaluate(() => {
      let ticks = 0;
      window.WS = {
        tick: () => {
          ticks++;
        },
      };
      Bench.set('mpataria', { a: ['Mg', 0.1], b: ['Ag', 2] });
      Bench.set('ilektrolysi', { i: 8, an: 'Ag', U: 3, ind: true });
      const beforeShow = ticks;
      location.hash = 'mpataria';
      Nav();
      return { g: Bench.get('mpataria'), y: Bench.get('ilektrolysi'), beforeShow, ticks };
    });
    assert.deepEqual(got.g, { a: ['Mg', 0.1], b: ['Ag', 2] });
    assert.deepEqual(got.y, { i: 8, an: 'Ag', U: 3, ind: true });
    assert.equal(got.beforeShow, 0, 'setting a record draws nothing');
    assert.ok(got.ticks >= 1);
    assert.equal(await page.$eval(G + '#elg-ma', (s) => s.value), 'Mg');
    assert.equal(await page.$eval(G + '#elg-cb', (s) => s.value), '2');
    assert.match(await txt(page, G + '.el-eq'), /^Mg \+ 2 Ag⁺ → Mg²⁺ \+ 2 Ag$/);
    assert.match(await txt(page, G + '#elg-ex'), /Στην πράξη Mg και Al δίνουν μικρότερη τάση/);

    // A deep link to the electrolysis bench shows the bath the registry set.
    await page.evaluate(() => {
      location.hash = '#/l3/ilektrolysi';
    });
    await page.waitForFunction(() => Nav.v === 'ilektrolysi');
    assert.equal(await page.$eval(Y + '#ely-b [aria-pressed="true"]', (b) => b.textContent), 'KBr 0,5 M');
    assert.equal(await page.$eval(Y + '[data-an][aria-pressed="true"]', (b) => b.dataset.an), 'Ag');
    const ctxRec = await page.evaluate(() => ElUI.ctx().el);
    assert.deepEqual(ctxRec, { id: 'kbr', an: 'Ag', out: {} });
    // Records with fields the bench does not offer keep what it had.
    const kept = await page.evaluate(() => {
      ElUI.setG({ a: ['Au', 0.5], b: ['Cu', 7] });
      ElUI.setY({ i: 40, an: 'Pt', U: 12, ind: 'yes' });
      return [ElUI.getG(), ElUI.getY()];
    });
    assert.deepEqual(kept, [
      { a: ['Mg', 0.1], b: ['Cu', 2] },
      { i: 8, an: 'Ag', U: 3, ind: true },
    ]);
    assert.deepEqual(page.errors, []);
  }));

for (const width of [1280, 480]) {
  test(`both benches at ${width} px, light and dark: no sideways scrolling, the drawing in view`, async () => {
    for (const colorScheme of ['light', 'dark']) {
      await fresh(
        async (ctx) => {
          for (const bench of ['mpataria', 'ilektrolysi']) {
            const page = await open(ctx, env.server.url + '?look=notebook#/l3/' + bench);
            await page.evaluate(() => document.fonts.ready);
            await page.click(`#v-${bench} .el-acts button[data-run]`);
            const name = `${bench}-${width}-${colorScheme}`;
            await page.screenshot({ path: OUT + name + '.png', fullPage: true });
            const l = await page.evaluate((b) => {
              const v = document.getElementById('v-' + b).getBoundingClientRect();
              const s = document.querySelector(`#v-${b} svg`).getBoundingClientRect();
              return {
                page: document.documentElement.scrollWidth,
                inner: innerWidth,
                v: [v.left, v.right],
                s: [s.left, s.right, s.width],
              };
            }, bench);
            assert.ok(l.page <= l.inner, name + ': no sideways scrolling');
            assert.ok(
              l.s[0] >= l.v[0] && l.s[1] <= l.v[1] && l.s[2] > 250,
              name + ': drawing inside the view ' + JSON.stringify(l),
            );
            assert.deepEqual(page.errors, [], name);
            await page.close();
          }
        },
        { viewport: { width, height: 900 }, colorScheme },
      );
    }
  });
}
