// The burette, the titration curve and the two exercises of the beaker bench, in the built page,
// with screenshots of the bench for a teacher to look at (under test-results/).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { start, open, pour, logOf, text } from './beaker-lib/page.mjs';
import { equiv } from '../../page/beaker/lab/equiv.js';

const SHOTS = fileURLToPath(new URL('../../test-results/', import.meta.url));
mkdirSync(SHOTS, { recursive: true });

let env;
before(async () => {
  env = await start();
});
after(async () => {
  await env?.close();
});

async function openBurette(page, id = 'naoh') {
  await page.click('#v-potiri [data-tab="ab"]');
  await page.click(`#v-potiri [data-r="${id}"]`);
  if (await page.isHidden('#v-potiri #bur')) await page.click('#v-potiri #bBur');
  await page.waitForSelector('#v-potiri #bur:not([hidden])');
}
const drop = (page, v) => page.click(`#v-potiri #bur [data-v="${v}"]`);

// The curve's points back in mL and pH, from the SVG's own axes (0–25 or 0–50 mL, pH 0–14).
async function curvePoints(page) {
  return page.evaluate(() => {
    const svg = document.querySelector('#v-potiri #plot svg');
    const [, , W, H] = svg.getAttribute('viewBox').split(' ').map(Number);
    const ticks = [...svg.querySelectorAll('text.lab-tick')].map((t) => Number(t.textContent));
    const Vmax = Math.max(...ticks);
    const L = 34,
      R = 10,
      T = 10,
      B = 30;
    const pl = svg.querySelector('polyline');
    return pl
      .getAttribute('points')
      .split(' ')
      .map((p) => p.split(',').map(Number))
      .map(([x, y]) => [((x - L) / (W - L - R)) * Vmax, 14 * (1 - (y - T) / (H - T - B))]);
  });
}

test('10 mL of 1 M HCl in 40 mL of water, titrated with 1 M NaOH, shows one equivalence point at 10 mL', async () => {
  const page = await open(env, 'l3');
  await pour(page, 'ab', 'hcl', 10);
  for (const v of [25, 10, 5]) await pour(page, 'ab', 'water', v);
  await openBurette(page);
  for (let i = 0; i < 3; i++) await drop(page, 5);
  const e = await text(page, 'burE');
  const m = /Ισοδύναμο σημείο: ([0-9,]+) mL\.$/.exec(e);
  assert.ok(m, e);
  const at = Number(m[1].replace(',', '.'));
  assert.ok(Math.abs(at - 10) <= 0.3, String(at));
  assert.equal(await page.$$eval('#v-potiri #plot line.lab-eqv', (l) => l.length), 1);
  // one point per 0.25 mL, from the beaker's own pH at 0 mL
  const pts = await curvePoints(page);
  assert.equal(pts.length, 61);
  assert.ok(pts[0][1] < 1.5 && pts.at(-1)[1] > 12, JSON.stringify([pts[0], pts.at(-1)]));
  assert.deepEqual(await page.evaluate(() => [Lab.get(), Lab.ctx().tit]), [
    {
      s: [
        ['hcl', 10],
        ['water', 25],
        ['water', 10],
        ['water', 5],
        ['naoh', 15],
      ],
    },
    { id: 'naoh', V: 15 },
  ]);
  const [entry] = await logOf(page);
  assert.match(entry.title, /^Από την προχοΐδα: 15 mL/);
  // the whole run is one step back
  await page.click('#v-potiri #bUndo');
  assert.deepEqual(await page.evaluate(() => Lab.get()), {
    s: [
      ['hcl', 10],
      ['water', 25],
      ['water', 10],
      ['water', 5],
    ],
  });
  assert.equal(await text(page, 'burN').then((t) => /· 0 από 50 mL/.test(t)), true);
  await page.screenshot({ path: SHOTS + 'beaker-titration-1280.png', fullPage: true });
  await page.done();
});

test('the burette stops on an empty beaker, an empty burette and a full beaker', async () => {
  const page = await open(env, 'l3');
  await openBurette(page);
  await drop(page, 0.5);
  assert.equal(await text(page, 'burE'), 'Ρίξε πρώτα ένα υγρό στο ποτήρι.');
  assert.equal(await page.evaluate(() => Lab.get()), null);

  await pour(page, 'ab', 'hcl', 50);
  await openBurette(page);
  for (let i = 0; i < 10; i++) await drop(page, 5);
  await drop(page, 0.05);
  assert.match(await text(page, 'burE'), /^Η προχοΐδα άδειασε/);
  assert.deepEqual(await page.evaluate(() => Lab.ctx().tit), { id: 'naoh', V: 50 });

  await page.click('#v-potiri #bClear');
  for (let i = 0; i < 4; i++) await pour(page, 'ab', 'water', 50);
  await pour(page, 'ab', 'hcl', 25);
  await openBurette(page);
  for (let i = 0; i < 6; i++) await drop(page, 5);
  assert.match(await text(page, 'burE'), /^Το ποτήρι γέμισε\./);
  assert.deepEqual(await page.evaluate(() => Lab.ctx().tit), { id: 'naoh', V: 25 });
  assert.equal(await text(page, 'mV'), '250 mL');
  await page.done();
});

test('the running burette adds 0.25 mL every 90 ms until stopped', async () => {
  const page = await open(env, 'l3');
  await pour(page, 'ab', 'hac', 10);
  await openBurette(page);
  // The page's clock is driven by the test, so the count of drops does not depend on the machine's load.
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 60_000);
  await page.click('#v-potiri #burRun');
  await page.clock.runFor(1000);
  await page.click('#v-potiri #burRun');
  const V = await page.evaluate(() => Lab.ctx().tit.V);
  assert.equal(V, 11 * 0.25, 'eleven drops in a second');
  await page.clock.runFor(300);
  assert.equal(await page.evaluate(() => Lab.ctx().tit.V), V);
  // a pour restarts the run from the new beaker; closing the burette ends it
  await pour(page, 'ab', 'water', 10);
  assert.deepEqual(await page.evaluate(() => Lab.ctx().tit), { id: 'naoh', V: 0 });
  await page.click('#v-potiri #burX');
  assert.equal(await page.evaluate(() => Lab.ctx().tit), null);
  await page.done();
});

test('the titration exercise hides the answer, marks within 2 %, says near or far and shows the solution', async () => {
  const page = await open(env, 'l3');
  await page.click('#v-potiri [data-tab="ex"]');
  // A fixed random value: the acetic acid sample at (50 + 70) / 200 = 0.6 mol/L
  await page.evaluate(() => {
    Math.random = () => 0.5;
  });
  await page.click('#v-potiri [data-go="tit"]');
  assert.match(await text(page, 'exT'), /CH₃COOH.*άγνωστης συγκέντρωσης/);
  assert.equal(await page.evaluate(() => Lab.get()), null);
  assert.doesNotMatch(await page.textContent('#v-potiri .lab-right'), /0,6|0,24/, 'the concentration shows nowhere');
  for (let i = 0; i < 4; i++) await drop(page, 5);
  assert.equal(await page.$$eval('#v-potiri #plot line.lab-eqv', (l) => l.length), 0);
  assert.doesNotMatch(await text(page, 'burE'), /Ισοδύναμο/);
  // a student reading the curve finds the end point at 20 mL × 0.6 M / 1 M = 12 mL
  const [at] = equiv(await curvePoints(page));
  assert.ok(Math.abs(at - 12) < 0.3, String(at));
  // emptying the beaker brings the same sample back; undo never goes behind it
  await page.click('#v-potiri #bClear');
  assert.equal(await text(page, 'mV'), '50 mL');
  while (!(await page.isDisabled('#v-potiri #bUndo'))) await page.click('#v-potiri #bUndo');
  assert.equal(await text(page, 'mV'), '50 mL');
  for (let i = 0; i < 4; i++) await drop(page, 5);

  const answer = async (t) => {
    await page.fill('#v-potiri #exIn', t);
    await page.click('#v-potiri [data-go="chk"]');
    return text(page, 'exF');
  };
  assert.match(await answer('μισό'), /θετικό αριθμό/);
  assert.match(await answer('0,3'), /Μακριά/);
  assert.equal(await page.$('#v-potiri [data-go="sol"]'), null, 'no solution after one try');
  assert.match(await answer('0,57'), /Κοντά/);
  await page.click('#v-potiri [data-go="sol"]');
  assert.match(await text(page, 'exF'), /12 mL.*0,6 mol\/L/s);
  assert.match(await answer('0,595'), /Σωστά/);
  await page.screenshot({ path: SHOTS + 'beaker-titration-exercise-1280.png', fullPage: true });
  await page.click('#v-potiri [data-go="again"]');
  assert.equal(await page.inputValue('#v-potiri #exIn'), '');
  assert.doesNotMatch(await text(page, 'exT'), /CH₃COOH/, 'the next exercise takes another sample');
  await page.done();
});

test('the unknown-ion exercise shows observations only, explains a wrong ion and lists the equations of the right one', async () => {
  const page = await open(env, 'l1');
  await page.click('#v-potiri [data-tab="ex"]');
  await page.evaluate(() => {
    Math.random = () => 0;
  });
  await page.click('#v-potiri [data-go="cat"]');
  assert.equal(await text(page, 'mV'), '20 mL');
  assert.equal(await page.evaluate(() => Lab.get()), null);
  await pour(page, 'ab', 'naoh', 1);
  let [e] = await logOf(page);
  assert.deepEqual(e.eqs, [], 'no equation gives the ion away');
  assert.match(e.txt, /ίζημα/);
  // nor does the list of what is inside: no ion and no formula of the precipitate
  const inside = await text(page, 'inside');
  assert.doesNotMatch(inside, /Cu|OH|NO₃/, inside);
  assert.match(inside, /ίζημα/);
  // Cu²⁺ is the first of the pool; iron(III) differs already with a little NaOH
  await page.click('#v-potiri [data-ion="Fe3"]');
  const hint = await text(page, 'exF');
  assert.match(hint, /Όχι, δεν είναι το Fe³⁺\. Στη δοκιμή «Λίγο NaOH»/);
  assert.equal(await page.isDisabled('#v-potiri [data-ion="Fe3"]'), true);
  await page.click('#v-potiri #bClear');
  assert.equal(await text(page, 'mV'), '20 mL', 'emptying brings a fresh sample');
  await page.screenshot({ path: SHOTS + 'beaker-ion-exercise-1280.png', fullPage: true });
  await page.click('#v-potiri [data-ion="Cu"]');
  const right = await text(page, 'exF');
  assert.match(right, /Σωστά! Είναι το Cu²⁺/);
  assert.match(right, /Cu\(OH\)₂/);
  await page.click('#v-potiri [data-go="again"]');
  assert.notEqual(await page.isDisabled('#v-potiri [data-ion="Cu"]'), true);
  assert.equal(await page.$eval('#v-potiri #exF', (x) => x.textContent), 'Τέλος άσκησης');

  // the nitrate, the one anion that reacts with none of the tests (last of the upper secondary pool)
  await page.evaluate(() => {
    Math.random = () => 0.99;
  });
  await page.click('#v-potiri #bClear');
  await page.evaluate(() => Lab.reset());
  await page.click('#v-potiri [data-tab="ex"]');
  await page.click('#v-potiri [data-go="an"]');
  // the answer lists the reactions of the tests done, so try one first
  await pour(page, 'salt', 'agno3', 10);
  await page.click('#v-potiri [data-ion="NO3"]');
  assert.match(
    await text(page, 'exF'),
    /Δεν δίνει ίζημα ή αέριο με κανένα από τα αντιδραστήρια\. Τα νιτρικά άλατα είναι όλα ευδιάλυτα\./,
  );
  // its button ends the exercise and empties the beaker; reset also leaves the exercise tab
  await page.click('#v-potiri [data-go="end"]');
  assert.equal(await page.$('#v-potiri [data-ion]'), null);
  assert.equal(await text(page, 'mV'), '0 mL');
  await page.evaluate(() => Lab.reset());
  assert.equal(await page.isHidden('#v-potiri #ex'), true);
  assert.equal(await page.getAttribute('#v-potiri #tabs [aria-selected="true"]', 'data-tab'), 'ab');
  await page.done();
});

test('screenshots of the bench at 1280 and 480 px: golden rain, a titration and the ion exercise', async () => {
  for (const width of [1280, 480]) {
    const page = await open(env, 'l1', { width });
    await page.click('#v-potiri [data-idea="Χρυσή βροχή"]');
    await page.screenshot({ path: `${SHOTS}beaker-golden-rain-${width}.png`, fullPage: true });
    const overflow = () => page.evaluate(() => document.scrollingElement.scrollWidth - window.innerWidth);
    assert.ok((await overflow()) <= 0, `the page scrolls sideways at ${width} px`);
    await page.evaluate(() => Level.set('l3'));
    await page.click('#v-potiri #bClear');
    await pour(page, 'ab', 'hcl', 10);
    await pour(page, 'ind', 'ph', 3);
    for (const v of [25, 10, 5]) await pour(page, 'ab', 'water', v);
    await openBurette(page);
    for (let i = 0; i < 3; i++) await drop(page, 5);
    await page.screenshot({ path: `${SHOTS}beaker-titration-${width}.png`, fullPage: true });
    assert.ok((await overflow()) <= 0, `the page scrolls sideways at ${width} px with the curve`);
    await page.evaluate(() => Level.set('g'));
    await page.click('#v-potiri [data-tab="ex"]');
    await page.click('#v-potiri [data-go="cat"]');
    await pour(page, 'ab', 'naoh', 1);
    await page.screenshot({ path: `${SHOTS}beaker-ion-exercise-${width}.png`, fullPage: true });
    assert.ok((await overflow()) <= 0, `the page scrolls sideways at ${width} px in the exercise`);
    assert.deepEqual(page.errors, []);
    await page.done();
  }
});
