import { test } from 'node:test';
import assert from 'node:assert/strict';
import { compare, same, summary, REL, FLOOR } from '../../bench/lib/compare.mjs';

// A change of a base-10 logarithm that moves what it stands for by the tolerance.
const LOG_STEP = REL / Math.LN10;

const speciation = (over = {}) => ({
  aq: { H: 1e-3, OH: 1e-11, Cl: 0.01 },
  s: { AgCl: 2e-4 },
  g: {},
  free: { H: -3, Cl: -2 },
  ok: true,
  it: 12,
  pH: 3,
  ...over,
});

test('answers that agree within the tolerance compare the same, whatever the iteration count', () => {
  const a = [speciation(), { dT: 1.5, t: 26.5, mol: 'HCl + NaOH → NaCl + H₂O' }];
  const b = [
    speciation({ it: 3, aq: { H: 1e-3 * (1 + 9e-7), OH: 1e-11, Cl: 0.01 }, pH: 3 + 4e-7 }),
    { dT: 1.5, t: 26.5, mol: 'HCl + NaOH → NaCl + H₂O' },
  ];
  delete b[0].it;
  const c = compare(a, b);
  assert.ok(same(c), summary(c));
  assert.equal(c.numbers, 9);
  assert.equal(c.strings, 2);
  assert.ok(c.max > 0 && c.max <= REL);
  assert.match(summary(c), /^unchanged \(9 numbers, 2 texts and flags; largest difference/);
});

test('every number is held to the relative tolerance above its floor, a logarithm by what it stands for', () => {
  // [field, reference, answer, within the tolerance]
  const cases = [
    ['n', 1, 1 + 0.9 * REL, true],
    ['n', 1, 1 + 1.1 * REL, false],
    ['n', -0.25, -0.25 * (1 + 1.1 * REL), false],
    ['n', 0, 0.9 * FLOOR, true],
    ['n', 0, 1.1 * FLOOR, false],
    ['n', 1e-30, 3e-30, true],
    ['n', NaN, NaN, true],
    ['n', NaN, 1, false],
    ['n', 0, -0, true],
    ['pH', 7, 7 + 0.99 * LOG_STEP, true],
    ['pH', 7, 7 + 1.01 * LOG_STEP, false],
    ['pH', 0.001, 0.001 + 1.01 * LOG_STEP, false],
    ['dT', 0, 0.9e-9, true],
    ['dT', 0, 1.1e-9, false],
  ];
  for (const [k, a, b, ok] of cases) {
    assert.equal(same(compare({ [k]: a }, { [k]: b })), ok, `${k}: ${a} against ${b}`);
  }
  // Every value of `free` is a log of a concentration, however small: no floor.
  assert.ok(same(compare({ free: { Ag: -36 } }, { free: { Ag: -36 + 0.99 * LOG_STEP } })));
  const c = compare({ free: { Ag: -36 } }, { free: { Ag: -36 + 1.01 * LOG_STEP } });
  assert.deepEqual(
    c.beyond.map((x) => x.path),
    ['.free.Ag'],
  );
});

test('a changed text or flag, a missing species and an extra solid are found where they are', () => {
  const a = [speciation(), { mol: 'Zn + 2 HCl → ZnCl₂ + H₂↑', bal: true }];
  const b = [
    speciation({ aq: { H: 1e-3, Cl: 0.01 }, s: { AgCl: 2e-4, AgOH: 1e-7 }, ok: false }),
    { mol: 'Zn + 2 HCl → ZnCl₂ + H₂', bal: true },
  ];
  const c = compare(a, b);
  assert.ok(!same(c));
  assert.deepEqual(
    c.shape.map((x) => [x.path, x.a, x.b]),
    [
      ['[0].aq.OH', 'present', 'missing'],
      ['[0].s.AgOH', 'missing', 'present'],
    ],
  );
  assert.deepEqual(
    c.texts.map((x) => x.path),
    ['[0].ok', '[1].mol'],
  );
  assert.equal(c.beyond.length, 0);
  assert.match(
    summary(c),
    /^CHANGED: 2 shape differences, 2 texts differ, in 2 cases; .*first: \[0\]\.aq\.OH: present → missing/,
  );
});

test('lists of another length and values of another kind are shape differences', () => {
  const c = compare({ ev: [1, 2, 3], dT: 0.5, eq: { s: {} } }, { ev: [1, 2], dT: null, eq: null });
  assert.deepEqual(
    c.shape.map((x) => [x.path, x.a, x.b]),
    [
      ['.ev', '3 items', '2 items'],
      ['.dT', '0.5', 'null'],
      ['.eq', 'object', 'null'],
    ],
  );
  assert.equal(c.numbers, 2, 'the items both lists have are still compared');
});

test('a number beyond the tolerance is reported with its values and how far it is', () => {
  const c = compare([{ aq: { H: 0.1 } }, { aq: { H: 0.1 } }], [{ aq: { H: 0.1 } }, { aq: { H: 0.102 } }]);
  assert.equal(c.beyond.length, 1);
  assert.equal(c.beyond[0].path, '[1].aq.H');
  assert.equal(c.maxAt, '[1].aq.H');
  assert.ok(Math.abs(c.max - 0.002 / 0.102) < 1e-6, String(c.max));
  assert.match(
    summary(c),
    /1 numbers beyond tolerance, in 1 cases; largest difference 2\.0e-2 at \[1\]\.aq\.H; first: \[1\]\.aq\.H: 0\.1 → 0\.102/,
  );
});
