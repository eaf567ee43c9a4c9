// The beaker bench in the built page: pouring, undo, replay, the shelf by grade and the suggested experiments.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { start, open, pour, logOf, text } from './beaker-lib/page.mjs';

let env;
before(async () => {
  env = await start();
});
after(async () => {
  await env?.close();
});

test('Lab.get is null on a fresh bench and holds one step after one pour', async () => {
  const page = await open(env, 'l1');
  assert.equal(await page.evaluate(() => Lab.get()), null);
  await pour(page, 'salt', 'nacl', 10);
  assert.deepEqual(await page.evaluate(() => Lab.get()), { s: [['nacl', 10]] });
  assert.equal(await text(page, 'mV'), '10 mL');
  // an emptied beaker has nothing to keep
  await page.click('#v-potiri #bClear');
  assert.equal(await page.evaluate(() => Lab.get()), null);
  assert.deepEqual(page.errors, []);
  await page.done();
});

test('Lab.set replays pours, skips heating an empty beaker and steps it cannot read', async () => {
  const page = await open(env, 'l3');
  await page.evaluate(() =>
    Lab.set({
      s: [
        ['t', 60],
        ['hcl', 10],
        ['nope', 5],
        ['t', 45],
        ['Zn/Cl/0.1', 20],
      ],
    }),
  );
  const got = await page.evaluate(() => ({ get: Lab.get(), ctx: Lab.ctx() }));
  assert.deepEqual(got.get, {
    s: [
      ['hcl', 10],
      ['t', 45],
      ['Zn/Cl/0.1', 20],
    ],
  });
  assert.deepEqual(got.ctx.p, ['hcl', 'xZnCl']);
  assert.ok(Math.abs(got.ctx.st.V - 0.03) < 1e-9);
  assert.ok(got.ctx.st.t < 46, 'the beaker was heated to 45 °C once the acid was in, then diluted: ' + got.ctx.st.t);
  const log = await logOf(page);
  assert.equal(log.length, 3);
  assert.match(log[1].title, /Θέρμανση στους 45 °C/);
  // the made reagent came back as zinc chloride
  assert.match(log[0].title, /ZnCl₂/);
  await page.done();
});

test('the 61st commit drops the oldest undo entry', async () => {
  const page = await open(env, 'l1');
  await page.click('#v-potiri [data-tab="ab"]');
  await page.click('#v-potiri [data-r="water"]');
  await page.click('#v-potiri #amts [data-am="1"]');
  for (let i = 0; i < 61; i++) await page.click('#v-potiri #bPour');
  assert.equal(await text(page, 'mV'), '61 mL');
  let undos = 0;
  while (!(await page.isDisabled('#v-potiri #bUndo'))) {
    await page.click('#v-potiri #bUndo');
    undos++;
  }
  assert.equal(undos, 60);
  // the state before the first pour is gone: the oldest kept one is after it
  assert.equal(await text(page, 'mV'), '1 mL');
  assert.deepEqual(await page.evaluate(() => Lab.get()), { s: [['water', 1]] });
  await page.done();
});

test('a full beaker refuses a liquid and keeps everything; a solid still goes in', async () => {
  const page = await open(env, 'l1');
  for (let i = 0; i < 5; i++) await pour(page, 'ab', 'water', 50);
  assert.equal(await text(page, 'mV'), '250 mL');
  const before = await page.evaluate(() => JSON.stringify([Lab.get(), Lab.ctx().st]));
  await pour(page, 'ab', 'hcl', 1);
  assert.match(await text(page, 'sel'), /δεν χωράει/);
  assert.equal(await page.getAttribute('#v-potiri #sel', 'class'), 'lab-sel err');
  assert.equal(await page.evaluate(() => JSON.stringify([Lab.get(), Lab.ctx().st])), before);
  await pour(page, 'sol', 'nacls', 1);
  assert.equal((await page.evaluate(() => Lab.get())).s.length, 6);
  await page.done();
});

test('a pour the engine cannot settle leaves state, log and undo as they were', async () => {
  const page = await open(env, 'l1');
  await pour(page, 'salt', 'agno3', 10);
  const snap = () =>
    page.evaluate(() =>
      JSON.stringify({
        g: Lab.get(),
        c: Lab.ctx(),
        log: document.querySelector('#v-potiri #log').innerHTML,
        u: document.querySelector('#v-potiri #bUndo').disabled,
      }),
    );
  const was = await snap();
  // The engine reports non-convergence as a flag; make the next pour report it.
  await page.evaluate(() => {
    const real = Vintrix.pour;
    Vintrix.pour = (st, p) => {
      Vintrix.pour = real;
      const r = real(st, p);
      return { ...r, rep: { ...r.rep, ok: false } };
    };
  });
  await pour(page, 'salt', 'nacl', 10);
  assert.match(await text(page, 'sel'), /δεν βρήκε ισορροπία/);
  assert.equal(await snap(), was);
  // one undo still brings back the empty beaker, so no entry was pushed
  await page.click('#v-potiri #bUndo');
  assert.equal(await page.evaluate(() => Lab.get()), null);
  await page.done();
});

test('each grade shows its own tabs and, on each tab, the reagents its list allows', async () => {
  const page = await open(env, 'g');
  const grades = await page.evaluate(() => Object.keys(Level.CFG));
  for (const g of grades) {
    await page.evaluate((x) => Level.set(x), g);
    const want = await page.evaluate(() => Level.c.tabs);
    const tabs = await page.$$eval('#v-potiri #tabs button', (b) => b.map((x) => x.dataset.tab));
    assert.deepEqual(tabs, want, g);
    for (const t of want) {
      if (t === 'x' || t === 'ex') continue;
      await page.click(`#v-potiri [data-tab="${t}"]`);
      const shown = await page.$$eval('#v-potiri #items button', (b) => b.map((x) => x.dataset.r));
      const allowed = await page.evaluate(
        (tab) =>
          Vintrix.SHELF.filter((r) => r.g === tab && (!Level.c.ids || Level.c.ids.includes(r.id))).map((r) => r.id),
        t,
      );
      assert.deepEqual(shown, allowed, `${g}/${t}`);
      assert.ok(shown.length > 0, `${g}/${t} is empty`);
      // choosing a tab picks its first reagent
      assert.equal(await page.getAttribute('#v-potiri #items button.on', 'data-r'), allowed[0]);
    }
  }
  // a grade change never leaves water picked
  await page.click('#v-potiri [data-tab="ab"]');
  await page.evaluate(() => Level.set('l1'));
  assert.notEqual(await page.getAttribute('#v-potiri #items button.on', 'data-r'), 'water');
  // the maker and the exercise tab only where the grade has them
  await page.evaluate(() => Level.set('b'));
  assert.equal(await page.$('#v-potiri [data-tab="x"]'), null);
  assert.equal(await page.$('#v-potiri [data-tab="ex"]'), null);
  await page.done();
});

test('the maker makes a solution or a solid and refuses a pair that cannot be made', async () => {
  const page = await open(env, 'l1');
  await page.click('#v-potiri [data-tab="x"]');
  assert.match(await text(page, 'mkMsg'), /ZnCl₂/);
  await page.selectOption('#v-potiri #mkC', 'Fe3');
  await page.selectOption('#v-potiri #mkA', 'I');
  assert.match(await text(page, 'mkMsg'), /δεν δίνει ένωση/);
  assert.equal(await page.isDisabled('#v-potiri #bPour'), true);
  await page.selectOption('#v-potiri #mkC', 'Ba');
  await page.selectOption('#v-potiri #mkA', 'SO4');
  assert.match(await text(page, 'mkMsg'), /BaSO₄.*στερεό/);
  await pour(page, 'ab', 'water', 50);
  await page.click('#v-potiri [data-tab="x"]');
  await page.selectOption('#v-potiri #mkC', 'Cu');
  await page.selectOption('#v-potiri #mkA', 'SO4');
  await page.selectOption('#v-potiri #mkM', '0.5');
  await page.click('#v-potiri #amts [data-am="10"]');
  await page.click('#v-potiri #bPour');
  assert.deepEqual((await page.evaluate(() => Lab.get())).s, [
    ['water', 50],
    ['Cu/SO4/0.5', 10],
  ]);
  await page.done();
});

test('heat goes to the next multiple of 15 °C, at most 100, and cool comes back to 25 °C', async () => {
  const page = await open(env, 'l1');
  assert.equal(await page.isDisabled('#v-potiri #bHeat'), true, 'nothing to heat');
  await pour(page, 'ab', 'water', 50);
  assert.equal(await page.isDisabled('#v-potiri #bCool'), true);
  const seen = [];
  while (!(await page.isDisabled('#v-potiri #bHeat'))) {
    seen.push(await page.getAttribute('#v-potiri #bHeat', 'title'));
    await page.click('#v-potiri #bHeat');
  }
  assert.deepEqual(
    seen,
    [30, 45, 60, 75, 90, 100].map((t) => `Θέρμανση στους ${t} °C`),
  );
  assert.equal(await text(page, 'mT'), '100 °C');
  assert.deepEqual(
    (await page.evaluate(() => Lab.get())).s.slice(1),
    [30, 45, 60, 75, 90, 100].map((t) => ['t', t]),
  );
  await page.click('#v-potiri #bCool');
  assert.equal(await text(page, 'mT'), '25 °C');
  assert.equal(await page.isDisabled('#v-potiri #bCool'), true);
  await page.done();
});

test('the suggested experiments run from their buttons and log their reactions', async () => {
  // What each must show: a word of its main observation and a formula of its equation.
  const want = {
    'Χρυσή βροχή': [/PbI₂/, /κίτρινο ίζημα/],
    'Ηφαίστειο σόδας': [/CO₂/, /διοξείδιο του άνθρακα/],
    'Μέταλλο στη γαλαζόπετρα': [/Cu/, /χαλκός/],
    'Χαλκός και άργυρος': [/Ag/, /άργυρος/],
    'Βαθύ μπλε': [/\[Cu\(NH₃\)₄\]|Cu\(NH₃\)₄/, /σύμπλοκο/],
    'Εξουδετέρωση με δείκτη': [/H₂O/, /Εξουδετέρωση/],
    'Μέταλλο σε οξύ': [/H₂/, /υδρογόνο/],
    'Κόκκινο σαν αίμα': [/SCN/, /σύμπλοκο/],
  };
  const ran = new Set();
  for (const g of ['b', 'g', 'l1', 'l2']) {
    const page = await open(env, g);
    const titles = await page.$$eval('#v-potiri #log [data-idea]', (b) => b.map((x) => x.dataset.idea));
    assert.deepEqual(titles, await page.evaluate(() => Level.c.ideas), g);
    for (const t of titles) {
      if (!(await page.isDisabled('#v-potiri #bClear'))) await page.click('#v-potiri #bClear');
      await page.waitForSelector(`#v-potiri [data-idea="${t}"]`);
      await page.click(`#v-potiri [data-idea="${t}"]`);
      const log = await logOf(page);
      const all = log.map((e) => [e.title, e.txt, ...e.eqs, ...e.what].join(' ')).join(' | ');
      assert.ok(
        log.some((e) => e.eqs.length),
        `${g}: ${t} logged no reaction: ${all}`,
      );
      for (const re of want[t]) assert.match(all, re, `${g}: ${t}`);
      ran.add(t);
    }
    assert.deepEqual(page.errors, []);
    await page.done();
  }
  assert.equal(ran.size, Object.keys(want).length);
});

test('the disappearing purple, which no grade offers as a button, replays with its reaction', async () => {
  const page = await open(env, 'l3');
  await page.evaluate(() =>
    Lab.set({
      s: [
        ['feso4', 25],
        ['h2so4', 25],
        ['kmno4', 5],
      ],
    }),
  );
  const log = await logOf(page);
  const last = log[0];
  assert.ok(
    last.eqs.some((e) => /MnO₄/.test(e) && /Mn²⁺|MnSO₄/.test(e)),
    JSON.stringify(last),
  );
  // the permanganate is used up: the solution is not purple
  assert.doesNotMatch(await text(page, 'now'), /μοβ|ιώδες/);
  await page.done();
});

test('explanations follow the grade depth, with notes on heat and safety', async () => {
  const page = await open(env, 'l3');
  await pour(page, 'salt', 'pbno3', 25);
  await pour(page, 'salt', 'ki', 25);
  let [e] = await logOf(page);
  assert.ok(
    e.what.some((w) => /κίτρινο ίζημα PbI₂ \(\d/.test(w)),
    e.what.join(' / '),
  );
  assert.ok(e.bad.some((b) => /μολύβδου/.test(b)));
  const why = await page.textContent('#v-potiri .lab-e .lab-why');
  assert.match(why, /Ksp = /);
  await page.click('#v-potiri #bClear');
  await pour(page, 'ab', 'hcl', 25);
  await pour(page, 'ab', 'naoh', 25);
  [e] = await logOf(page);
  assert.ok(
    e.notes.some((n) => /^Εξώθερμη μεταβολή: η θερμοκρασία ανέβηκε κατά \d/.test(n)),
    e.notes.join(' / '),
  );
  // at the lower secondary depth the same pour gives a shorter cause and no ionic line at grade b
  await page.evaluate(() => Level.set('b'));
  await page.click('#v-potiri #bClear');
  await pour(page, 'ab', 'hcl', 25);
  await pour(page, 'ab', 'naoh', 25);
  assert.equal(await page.$('#v-potiri .lab-e .lab-ion'), null);
  assert.equal(await page.isHidden('#v-potiri #mPH'), true, 'grade b shows no pH number');
  assert.equal(await text(page, 'phN'), 'ουδέτερο');
  await page.done();
});

test('sodium in water gives its safety note, and a dry solid waits for a liquid', async () => {
  const page = await open(env, 'l3');
  await pour(page, 'sol', 'nacls', 1);
  let [e] = await logOf(page);
  assert.equal(e.txt, 'Στεγνό στερεό στο ποτήρι. Ρίξε κάποιο υγρό για να αντιδράσει.');
  // the waiting portion is named by its formula as formulas are shown everywhere else
  await pour(page, 'sol', 'caco3', 1);
  assert.match(await text(page, 'inside'), /NaCl στεγνό.*CaCO₃ στεγνό/s);
  await page.click('#v-potiri #bUndo');
  await pour(page, 'ab', 'water', 25);
  assert.ok((await page.evaluate(() => Lab.ctx().st.V)) > 0.024);
  // marble poured into the water lies there as a solid, not as a precipitate
  await pour(page, 'sol', 'caco3', 1);
  const inside = await text(page, 'inside');
  assert.match(inside, /CaCO₃ λευκό στερεό/);
  assert.doesNotMatch(inside, /ίζημα/);
  await page.click('#v-potiri #bClear');
  await pour(page, 'ab', 'water', 50);
  await pour(page, 'met', 'mNa', 0.1);
  [e] = await logOf(page);
  assert.ok(
    e.bad.includes('⚠ Το νάτριο με νερό αντιδρά πολύ βίαια και το υδρογόνο μπορεί να αναφλεγεί.'),
    JSON.stringify(e.bad),
  );
  await page.done();
});
