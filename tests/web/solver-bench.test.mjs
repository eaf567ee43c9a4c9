import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, open } from './lib/browser.mjs';
import { pour } from './beaker-lib/page.mjs';
import { CFG } from '../../page/frame/grades.js';

let env;
before(async () => {
  env = await start();
});
after(async () => {
  await env?.close();
});

const LABEL = { eq: 'Ισοστάθμιση', rx: 'Στοιχειομετρία', sub: 'Ουσία', sol: 'Διαλύματα', ph: 'pH' };

/** Runs fn on a fresh page at a grade's bench; the page must raise no error. */
async function at(grade, bench, fn) {
  const ctx = await env.browser.newContext({ reducedMotion: 'reduce', serviceWorkers: 'block' });
  try {
    const page = await open(ctx, env.server.url + '#/' + grade + '/' + bench);
    await fn(page);
    assert.deepEqual(page.errors, []);
  } finally {
    await ctx.close();
  }
}

test('each grade shows only its own solver modes', async () => {
  for (const [grade, c] of Object.entries(CFG)) {
    await at(grade, 'solvo', async (page) => {
      await page.waitForSelector('#v-solvo .sv-modes');
      const labels = await page.$$eval('#v-solvo .sv-modes button', (bs) => bs.map((b) => b.textContent));
      assert.deepEqual(
        labels,
        c.lys.map((m) => LABEL[m]),
        grade,
      );
      assert.equal(
        await page.getAttribute('#v-solvo .sv-modes button[aria-pressed="true"]', 'data-mode'),
        c.lys[0],
        grade,
      );
    });
  }
});

test('a typed equation is balanced step by step, and a bad one fails in place', async () => {
  await at('g', 'solvo', async (page) => {
    assert.equal(await page.evaluate(() => SolveUI.get()), null);
    await page.fill('#sv-eq', 'Al + O2 → Al2O3');
    await page.click('#v-solvo .sv-go');
    assert.equal(await page.textContent('#v-solvo .sv-ans'), 'Απάντηση: 4 Al + 3 O₂ → 2 Al₂O₃');
    assert.ok((await page.$$('#v-solvo .sv-steps > li')).length >= 2);
    await page.fill('#sv-eq', 'H2 → O2');
    await page.press('#sv-eq', 'Enter');
    assert.equal(
      await page.textContent('#v-solvo .sv-fail'),
      'Το στοιχείο H υπάρχει μόνο στη μία πλευρά: η εξίσωση δεν ισοσταθμίζεται.',
    );
    assert.equal(await page.$('#v-solvo .sv-ans'), null);
    // The state record keeps what was typed.
    assert.deepEqual(await page.evaluate(() => SolveUI.get()), { m: 'eq', q: { t: 'H2 → O2' } });
  });
});

test('a stoichiometry problem through the form, and a missing datum named in place', async () => {
  await at('l1', 'solvo', async (page) => {
    await page.fill('#sv-eq', 'Zn + HCl');
    await page.click('#v-solvo .sv-read');
    assert.equal(await page.textContent('#v-solvo .sv-form p'), 'Zn + 2 HCl → ZnCl₂ + H₂');
    const row = (i) => `#v-solvo tr[data-i="${i}"]`;
    await page.selectOption(row(0) + ' [data-k="role"]', 'g');
    await page.fill(row(0) + ' [data-k="v"]', '13');
    await page.selectOption(row(3) + ' [data-k="role"]', 'w');
    await page.selectOption(row(3) + ' [data-k="u"]', 'gas');
    await page.click('#v-solvo .sv-go');
    assert.equal(await page.textContent('#v-solvo .sv-ans'), 'Απάντηση: V(H₂) = 4,48 L');
    assert.deepEqual(await page.evaluate(() => SolveUI.ctx().solvo.ok), true);
    // Amount emptied: the solver names it.
    await page.fill(row(0) + ' [data-k="v"]', '');
    await page.click('#v-solvo .sv-go');
    assert.match(await page.textContent('#v-solvo .sv-fail'), /Λείπει η ποσότητα \(v\) του Zn/);
    assert.deepEqual(await page.evaluate(() => SolveUI.ctx().solvo.ok), false);
  });
});

test('the practice button sets a problem of the mode and solves it', async () => {
  await at('l3', 'solvo', async (page) => {
    for (const m of CFG.l3.lys) {
      await page.click(`#v-solvo [data-mode="${m}"]`);
      await page.click('#v-solvo .sv-quiz');
      assert.ok((await page.textContent('#v-solvo .sv-q')).length > 10, m);
      assert.equal(await page.$('#v-solvo .sv-fail'), null, m);
      assert.match(await page.textContent('#v-solvo .sv-ans'), /^Απάντηση: /, m);
    }
  });
});

test('a state record set through the bench registry is drawn and solved', async () => {
  await at('l3', 'solvo', async (page) => {
    await page.evaluate(() =>
      Bench.set('solvo', { m: 'ph', q: { mode: 'one', K: 1e-5, s: [{ f: 'CH3COONa', C: 0.1 }] } }),
    );
    assert.match(await page.textContent('#v-solvo .sv-ans'), /^Απάντηση: pH = 9,/);
    assert.deepEqual(await page.evaluate(() => Bench.get('solvo')), {
      m: 'ph',
      q: { mode: 'one', K: 1e-5, s: [{ f: 'CH3COONa', C: 0.1 }] },
    });
    assert.equal(await page.inputValue('#v-solvo [data-s="f"]'), 'CH3COONa');
  });
});

test('the beaker bench hands silver nitrate and sodium chloride to the solver with their amounts', async () => {
  await at('l1', 'potiri', async (page) => {
    await page.waitForSelector('#v-potiri .lab');
    await pour(page, 'salt', 'agno3', 25);
    await pour(page, 'salt', 'nacl', 25);
    await page.click('#v-potiri .lab-lz');
    await page.waitForFunction(() => window.Nav.v === 'solvo');
    assert.equal(await page.evaluate(() => location.hash), '#solvo');
    // 25 mL 0.1 M AgNO3 = 2.5 mmol, 25 mL 0.5 M NaCl = 12.5 mmol: silver nitrate limits;
    // AgCl 0.0025 · 143.5 = 0.35875 g, NaNO3 0.0025 · 85 = 0.2125 g.
    assert.equal(
      await page.textContent('#v-solvo .sv-q'),
      'Από το ποτήρι: 25 mL διαλύματος AgNO₃ 0,1 M και 25 mL διαλύματος NaCl 0,5 M.',
    );
    assert.equal(await page.textContent('#v-solvo .sv-ans'), 'Απάντηση: m(AgCl) = 0,359 g, m(NaNO₃) = 0,213 g');
    assert.match(await page.textContent('#v-solvo .sv-steps'), /Το μικρότερο πηλίκο έχει το AgNO₃/);
  });
});

test('a metal poured into acid reaches the solver with its mass, and the gas is asked by its volume', async () => {
  await at('l2', 'potiri', async (page) => {
    await page.waitForSelector('#v-potiri .lab');
    await pour(page, 'ab', 'hcl', 25);
    await pour(page, 'met', 'mZn', 1);
    await page.click('#v-potiri .lab-lz');
    await page.waitForFunction(() => window.Nav.v === 'solvo');
    // 1 g Zn = 0.01538 mol; 25 mL 1 M HCl = 0.025 mol needs only 0.0125 mol Zn: the acid limits.
    // H2 0.0125 mol = 0.28 L at STP; ZnCl2 0.0125 · 136 = 1.7 g.
    assert.equal(await page.textContent('#v-solvo .sv-q'), 'Από το ποτήρι: 25 mL διαλύματος HCl 1 M και 1 g Zn.');
    assert.equal(await page.textContent('#v-solvo .sv-ans'), 'Απάντηση: m(ZnCl₂) = 1,7 g, V(H₂) = 0,28 L');
    assert.deepEqual(await page.evaluate(() => SolveUI.get().q.given), [
      { i: 1, u: 'sol', v: 25, v2: 1 },
      { i: 0, u: 'g', v: 1 },
    ]);
  });
});

test('a substance through its form: a mass given, the moles, molecules and composition asked', async () => {
  await at('l1', 'solvo', async (page) => {
    await page.click('#v-solvo [data-mode="sub"]');
    assert.equal(await page.evaluate(() => SolveUI.get()), null, 'an empty form is nothing to keep');
    await page.fill('#v-solvo [data-k="f"]', 'H₂O');
    await page.fill('#v-solvo [data-g="m"]', '36');
    for (const k of ['n', 'N', 'w']) await page.check(`#v-solvo [data-w="${k}"]`);
    await page.click('#v-solvo .sv-go');
    // 36 g / 18 = 2 mol = 1.2044·10²⁴ molecules; H 2/18 = 11.1 %, O 16/18 = 88.9 %.
    assert.equal(
      await page.textContent('#v-solvo .sv-ans'),
      'Απάντηση: n(H₂O) = 2 mol, N(H₂O) = 1,2·10²⁴ μόρια, w(H) = 11,1 %, w(O) = 88,9 %',
    );
    assert.deepEqual(await page.evaluate(() => SolveUI.get()), {
      m: 'sub',
      q: { f: 'H₂O', given: { m: 36 }, want: ['n', 'N', 'w'], stp: true },
    });
  });
});

test('an equation from the beaker that the solver cannot read opens the bench with the reason', async () => {
  await at('l1', 'potiri', async (page) => {
    assert.equal(
      await page.evaluate(() => SolveUI.load('Qq + HCl → QqCl + H₂↑', [{ f: 'HCl', kind: 'l', M: 1, a: 25 }])),
      false,
    );
    await page.waitForFunction(() => window.Nav.v === 'solvo');
    assert.equal(await page.textContent('#v-solvo .sv-fail'), 'Άγνωστο στοιχείο «Qq» στον τύπο «Qq».');
    assert.equal(await page.inputValue('#sv-eq'), 'Qq + HCl → QqCl + H₂↑');
  });
});
