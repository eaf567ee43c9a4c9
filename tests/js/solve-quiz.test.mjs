import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Solve } from '../../page/solver/solve.js';
import { CFG } from '../../page/frame/grades.js';
import { rng } from './seeded.mjs';

test('every practice problem of every grade and mode is solved without failure', () => {
  for (const [grade, c] of Object.entries(CFG)) {
    for (const mode of c.lys) {
      const seen = new Set();
      for (let seed = 1; seed <= 300; seed++) {
        const Q = Solve.quiz(mode, grade, rng(seed * 7919 + grade.length));
        assert.equal(Q.m, mode);
        const where = `${grade}/${mode}/seed ${seed}: ${JSON.stringify(Q)}`;
        let r;
        try {
          r = Solve.run({ m: Q.m, sb: Q.sb, q: Q.q });
        } catch (e) {
          assert.fail(`${where} failed: ${e.message}`);
        }
        assert.ok(r.steps.length > 0 && r.ans.length > 0, where);
        for (const a of r.ans)
          if (typeof a !== 'string')
            assert.ok(Number.isFinite(a.v) && a.v > 0, `${where}: answer ${JSON.stringify(a)}`);
        if (mode === 'eq') {
          assert.equal(Q.t, 'Ισοστάθμισε:');
          assert.ok(
            Q.q.E.k.every((k) => Number.isInteger(k) && k > 0),
            where,
          );
          assert.ok(!/\d+ /.test(Solve.skel(Q.q.E)), `${where}: the skeleton shows no coefficient`);
        } else assert.ok(Q.t.length > 20, where);
        // The statement shows every datum exactly as the record holds it.
        const data =
          mode === 'rx'
            ? Q.q.given.flatMap((g) => [g.v, g.v2])
            : mode === 'ph'
              ? Q.q.s.flatMap((x) => [x.C, x.V])
              : Object.values(Q.q.given || {});
        for (const v of data.filter((x) => x !== undefined))
          assert.ok(Q.t.includes(Solve.num(v, 6)), `${where}: the statement lacks ${v}`);
        seen.add(JSON.stringify(Q.q));
      }
      // Random, not one fixed problem.
      assert.ok(seen.size > 10, `${grade}/${mode} gave only ${seen.size} different problems`);
    }
  }
});

test('the lower secondary school works in percentages, the upper school in molarity', () => {
  for (const grade of ['b', 'g']) {
    for (let seed = 1; seed <= 100; seed++) {
      const Q = Solve.quiz('sol', grade, rng(seed));
      assert.notEqual(Q.q.u, 'M', JSON.stringify(Q));
    }
  }
  for (let seed = 1; seed <= 100; seed++) assert.equal(Solve.quiz('sol', 'l1', rng(seed)).q.u, 'M');
});

test('the same seed gives the same problem', () => {
  assert.deepEqual(Solve.quiz('rx', 'l2', rng(42)), Solve.quiz('rx', 'l2', rng(42)));
});

test('unknown grades and modes are refused', () => {
  assert.throws(
    () => Solve.quiz('rx', 'x9', rng(1)),
    (e) => e instanceof Solve.Fail && /Άγνωστη τάξη/.test(e.message),
  );
  assert.throws(
    () => Solve.quiz('zz', 'l1', rng(1)),
    (e) => e instanceof Solve.Fail && /Άγνωστο είδος/.test(e.message),
  );
});
