import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { Vintrix as V } from '../../page/beaker/vintrix.js';
import { createBeaker } from '../../page/beaker/lab/canvas.js';

// A canvas that records nothing but its size; drawing calls are accepted and ignored.
function fakeCanvas(w = 300, h = 260) {
  const g = new Proxy(
    {},
    {
      get: (t, k) => (k === 'createLinearGradient' ? () => ({ addColorStop() {} }) : (t[k] ?? (() => {}))),
      set: (t, k, v) => {
        t[k] = v;
        return true;
      },
    },
  );
  return { clientWidth: w, clientHeight: h, width: 0, height: 0, getContext: () => g };
}
const R = (id) => V.SHELF.find((r) => r.id === id);
const pourRes = (st, id, a) => V.pour(st, [V.portion(R(id), a)]);

// Frames are stepped by hand: the animation loop asks for a frame that never comes.
beforeEach(() => {
  globalThis.requestAnimationFrame = () => 1;
});
afterEach(() => {
  delete globalThis.devicePixelRatio;
  delete globalThis.requestAnimationFrame;
});

test('level and colour ease with 1 − exp(−4·dt), dt capped at 0.05 s per frame', () => {
  const b = createBeaker(fakeCanvas(), { V });
  const res = pourRes(V.empty(), 'cuso4', 125);
  b.show(res.st, { res, pour: true });
  b.step(1000);
  assert.equal(b.cur.lvl, 0);
  b.step(1040); // 40 ms
  const k = 1 - Math.exp(-4 * 0.04);
  assert.ok(Math.abs(b.cur.lvl - 0.5 * k) < 1e-12, String(b.cur.lvl));
  b.step(2040); // a whole second passes, but one frame advances at most 50 ms
  const k2 = 1 - Math.exp(-4 * 0.05);
  assert.ok(Math.abs(b.cur.lvl - (0.5 * k + (0.5 - 0.5 * k) * k2)) < 1e-12);
  for (let t = 2100; t < 8000; t += 16) b.step(t);
  assert.ok(Math.abs(b.cur.lvl - 0.5) < 1e-3);
  const target = V.color(res.st);
  b.cur.col.forEach((c, i) => assert.ok(Math.abs(c - target[i]) < 1, `channel ${i}`));
  assert.equal(b.moving(), false);
});

test('cues start with what happened and fade at their own rates', () => {
  const b = createBeaker(fakeCanvas(), { V });
  const acid = pourRes(V.empty(), 'hcl', 50).st;
  const fizz = V.pour(acid, [V.portion(R('na2co3'), 25)]);
  const gas = Object.values(fizz.rep.gas).reduce((a, x) => a + x, 0);
  assert.ok(gas > 0);
  b.show(fizz.st, { res: fizz, pour: true });
  assert.equal(b.cue.drop, 1);
  assert.equal(b.cue.bub, Math.min(1, 0.25 + 60 * gas));
  b.step(0);
  b.step(50);
  assert.ok(Math.abs(b.cue.drop - (1 - 2 * 0.05)) < 1e-12);
  const rain = pourRes(pourRes(V.empty(), 'pbno3', 25).st, 'ki', 25);
  b.show(rain.st, { res: rain, pour: true });
  assert.equal(b.cue.fall, 1);
  b.step(100);
  assert.ok(Math.abs(b.cue.fall - (1 - 0.3 * 0.05)) < 1e-12);
  const hot = V.heatTo(rain.st, 60);
  b.show(hot.st, { res: hot, heat: true });
  assert.equal(b.cue.flame, 1);
  b.step(150);
  assert.ok(Math.abs(b.cue.flame - (1 - 0.5 * 0.05)) < 1e-12);
});

test('under reduced motion the picture jumps to the state and shows no cues', () => {
  const b = createBeaker(fakeCanvas(), { V, reduced: () => true });
  const res = pourRes(pourRes(V.empty(), 'pbno3', 25).st, 'ki', 25);
  b.show(res.st, { res, pour: true });
  assert.equal(b.cur.lvl, 0.2);
  assert.deepEqual(b.cur.col, V.color(res.st));
  assert.deepEqual(Object.values(b.cue), [0, 0, 0, 0]);
  assert.equal(b.moving(), false);
});

test('the backing store follows the pixel ratio up to 3', () => {
  for (const [dpr, w] of [
    [1, 300],
    [2, 600],
    [3, 900],
    [4, 900],
  ]) {
    globalThis.devicePixelRatio = dpr;
    const cv = fakeCanvas(300, 200);
    createBeaker(cv, { V }).draw();
    assert.equal(cv.width, w, `ratio ${dpr}`);
  }
});

test('graduation marks turn light under a dark liquid only', () => {
  // A context that remembers the fill colour of every text it writes.
  function recording() {
    const texts = [];
    const g = { fillText: (t) => texts.push([t, g.fillStyle]), createLinearGradient: () => ({ addColorStop() {} }) };
    const ctx = new Proxy(g, { get: (t, k) => (k in t ? t[k] : () => {}) });
    return { cv: { clientWidth: 300, clientHeight: 260, width: 0, height: 0, getContext: () => ctx }, texts };
  }
  const marks = (st) => {
    const { cv, texts } = recording();
    const b = createBeaker(cv, { V, reduced: () => true });
    b.show(st, null);
    b.draw();
    return Object.fromEntries(texts);
  };
  const light = 'rgba(255,255,255,0.9)';
  const purple = pourRes(V.empty(), 'kmno4', 250).st;
  const lum = V.color(purple).reduce((a, c, i) => a + c * [0.3, 0.59, 0.11][i], 0);
  assert.ok(lum < 120, String(lum));
  assert.deepEqual(Object.values(marks(purple)), [light, light, light, light]);
  // 120 mL of it: the marks above the surface stay dark
  const part = pourRes(V.empty(), 'kmno4', 120).st;
  assert.deepEqual(Object.keys(marks(part)), ['50', '100', '150', '200']);
  const m = marks(part);
  assert.equal(m['50'], light);
  assert.equal(m['100'], light);
  assert.notEqual(m['150'], light);
  assert.ok(Object.values(marks(pourRes(V.empty(), 'water', 250).st)).every((c) => c !== light));
});

test('emptying the beaker ends the bubbles, the flame and the falling solid of the last experiment', () => {
  const b = createBeaker(fakeCanvas(), { V });
  let st = pourRes(V.empty(), 'hcl', 50).st;
  const res = pourRes(st, 'mZn', 1);
  b.show(res.st, { res, pour: true });
  b.step(0);
  b.step(40);
  assert.ok(b.cue.bub > 0, 'zinc in acid bubbles');
  b.show(V.empty(), null);
  assert.deepEqual({ ...b.cue }, { drop: 0, bub: 0, fall: 0, flame: 0 });
});
