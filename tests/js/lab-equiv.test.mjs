import { test } from 'node:test';
import assert from 'node:assert/strict';
import { equiv } from '../../page/beaker/lab/equiv.js';

// Strong acid with strong base, computed exactly from the charge balance:
// [H⁺] = (d + √(d² + 4Kw)) / 2 with d = c(acid) − c(base) in the mixed volume.
function strong(acidMmol, V0, Mb, step, Vend) {
  const pts = [];
  for (let v = 0; v <= Vend + 1e-9; v += step) {
    const d = (acidMmol - Mb * v) / (V0 + v);
    const h = (d + Math.sqrt(d * d + 4e-14)) / 2;
    pts.push([Math.round(v * 1000) / 1000, -Math.log10(h)]);
  }
  return pts;
}

// A smooth step of pH (a logistic curve) for each jump, over a flat base.
function steps(jumps, Vend, step = 0.25) {
  const pts = [];
  for (let v = 0; v <= Vend + 1e-9; v += step) {
    let pH = 2;
    for (const [at, h] of jumps) pH += h / (1 + Math.exp(-(v - at) / 0.12));
    pts.push([v, pH]);
  }
  return pts;
}

test('one strong acid titrated past its end point gives one equivalence point at the right volume', () => {
  for (const [acid, Mb, want] of [
    [10, 1, 10],
    [5, 1, 5],
    [12, 0.5, 24],
  ]) {
    const got = equiv(strong(acid, 50, Mb, 0.25, want + 8));
    assert.equal(got.length, 1, `${acid} mmol: ${got}`);
    assert.ok(Math.abs(got[0] - want) < 0.3, `${acid} mmol with ${Mb} M: ${got[0]} ≠ ${want}`);
  }
});

test('two jumps far apart give two points; jumps closer than 1.5 mL give one', () => {
  const two = equiv(
    steps(
      [
        [8, 4],
        [18, 4],
      ],
      26,
    ),
  );
  assert.equal(two.length, 2);
  assert.ok(Math.abs(two[0] - 8) < 0.2 && Math.abs(two[1] - 18) < 0.2, String(two));
  const close = equiv(
    steps(
      [
        [8, 4],
        [9.2, 4],
      ],
      16,
    ),
  );
  assert.equal(close.length, 1, String(close));
});

test('no point on a flat curve, on a gentle slope, or before the curve rises far enough to be confirmed', () => {
  assert.deepEqual(equiv(steps([], 20)), []);
  const gentle = [];
  for (let v = 0; v <= 20; v += 0.25) gentle.push([v, 3 + 0.3 * v]);
  assert.deepEqual(equiv(gentle), []);
  // the jump is at the last points: nothing after it to compare with yet
  assert.deepEqual(equiv(strong(10, 50, 1, 0.25, 10.5)), []);
  // a jump at the very start has no flat part before it
  assert.deepEqual(equiv(steps([[0.2, 5]], 12)), []);
});

test('repeated volumes are ignored and uneven spacing still finds the point', () => {
  const pts = strong(10, 50, 1, 0.25, 16);
  const dup = pts.flatMap((p, i) => (i % 7 === 3 ? [p, p] : [p]));
  const a = equiv(dup);
  assert.equal(a.length, 1);
  assert.ok(Math.abs(a[0] - 10) < 0.3);
  // fine drops (0.05 mL) near the end point among 0.5 mL steps elsewhere
  const mixed = [];
  const f = strong(10, 50, 1, 0.05, 16);
  for (const p of f) if (Math.abs(p[0] - 10) < 1 || Math.round(p[0] * 100) % 50 === 0) mixed.push(p);
  const b = equiv(mixed);
  assert.equal(b.length, 1);
  assert.ok(Math.abs(b[0] - 10) < 0.3, String(b));
  assert.deepEqual(equiv([]), []);
  assert.deepEqual(equiv([[0, 1]]), []);
});
