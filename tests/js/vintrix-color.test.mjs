import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Vintrix } from '../../page/beaker/vintrix.js';
import { run } from './vintrix-ops-fixture.mjs';

const close = (a, b, tol, what) => assert.ok(Math.abs(a - b) <= tol, `${what}: ${a} vs ${b}`);

test('a beaker without equilibrium shows the empty glass; water its faint tint', () => {
  assert.deepEqual(Vintrix.color(Vintrix.empty()), [190, 228, 252]);
  const { st } = run([['water', 50]]);
  assert.deepEqual(Vintrix.color(st, true), [0, 0, 0]);
  // 255·exp(−(0.3, 0.11, 0.01)) when nothing absorbs.
  assert.deepEqual(Vintrix.color(st), [189, 228, 252]);
});

test('absorbance of a coloured ion is 3 × ε × c', () => {
  // A synthetic equilibrium, so that the expected figures are plain arithmetic.
  const st = { ...Vintrix.empty(), V: 0.1, eq: { aq: { Cu: 0.1, CuN4: 0.01, Na: 1 }, s: {}, pH: 7, ok: true } };
  const A = Vintrix.color(st, true);
  close(A[0], 3 * (2 * 0.1 + 40 * 0.01), 1e-12, 'red');
  close(A[1], 3 * (0.45 * 0.1 + 22 * 0.01), 1e-12, 'green');
  close(A[2], 3 * (0.15 * 0.1 + 2 * 0.01), 1e-12, 'blue');
  const rgb = Vintrix.color(st);
  const w = Math.exp(-5 * (A[0] + A[1] + A[2]));
  assert.deepEqual(
    rgb,
    A.map((a, k) => Math.round(255 * Math.exp(-(a + [0.3, 0.11, 0.01][k] * w)))),
  );
});

test('indicators take their acid or base colour with a dose that depends on drops and volume', () => {
  const beaker = (pH, drops, V = 0.05, id = 'ph') => ({
    ...Vintrix.empty(),
    V,
    ind: { [id]: drops },
    eq: { aq: {}, s: {}, pH, ok: true },
  });
  // Phenolphthalein far into base: dose min(1.6, 3/3 · min(1.6, 0.1/0.05)) = 1.6.
  const A = Vintrix.color(beaker(14, 3), true);
  [0.05, 1.5, 0.55].forEach((e, k) => close(A[k], 1.6 * e * (1 / (1 + 10 ** -(14 - 9.3))), 1e-9, 'base ' + k));
  assert.ok(
    Vintrix.color(beaker(3, 3), true).every((a) => a < 1e-5),
    'colourless in acid',
  );
  // At the transition pH half of each form.
  const mid = Vintrix.color(beaker(7.1, 3, 0.2, 'bt'), true);
  const dose = Math.min(1.6, 1 * Math.min(1.6, 0.1 / 0.2));
  [
    [0.03, 1.6],
    [0.2, 0.7],
    [1.5, 0.05],
  ].forEach(([acid, base], k) => close(mid[k], (dose * (acid + base)) / 2, 1e-12, 'mid ' + k));
  // More drops, more colour, up to the cap.
  assert.ok(Vintrix.color(beaker(14, 1), true)[1] < A[1]);
  close(Vintrix.color(beaker(14, 30), true)[1], A[1], 1e-12, 'capped');
});

test('starch turns blue-black with iodine and stays clear without it', () => {
  const withIodine = run([
    ['i2', 10],
    ['water', 40],
    ['st', 2],
  ]).st;
  const [r, g, b] = Vintrix.color(withIodine);
  assert.ok(r < 20 && g < 20 && b < 60, 'dark: ' + [r, g, b]);
  const without = run([
    ['ki', 10],
    ['water', 40],
    ['st', 2],
  ]).st;
  assert.deepEqual(
    Vintrix.color(without),
    Vintrix.color(
      run([
        ['ki', 10],
        ['water', 40],
      ]).st,
    ),
  );
});

test('colours of familiar solutions', () => {
  const cases = [
    [
      'copper sulfate is blue',
      [
        ['cuso4', 20],
        ['water', 30],
      ],
      ([r, g, b]) => r < g && g <= b,
    ],
    [
      'permanganate is purple',
      [
        ['kmno4', 5],
        ['water', 45],
      ],
      ([r, g, b]) => g < r && g < b,
    ],
    [
      'chromate is yellow',
      [
        ['k2cro4', 10],
        ['water', 40],
      ],
      ([r, g, b]) => b < g && b < r,
    ],
    [
      'iron(III) thiocyanate is blood red',
      [
        ['fecl3', 10],
        ['kscn', 10],
      ],
      ([r, g, b]) => r > 2 * g && r > 2 * b,
    ],
    [
      'phenolphthalein in base is pink',
      [
        ['naoh', 20],
        ['ph', 3],
      ],
      ([r, g, b]) => g < r && g < b && r > 200,
    ],
  ];
  for (const [what, steps, ok] of cases) {
    const rgb = Vintrix.color(run(steps).st);
    assert.ok(ok(rgb), what + ': ' + rgb);
  }
});
