// The bench's two exercises: a titration of a sample of hidden concentration, and an unknown ion
// told apart by its tests.
import { eventRow } from './entry.js';
import { EXV, EXW, EXD, newTitration, markTitration, titrationSolution, pickIon, firstDifference } from './exercise.js';
import { clone } from '../../lib/clone.js';

/**
 * @param {object} b the bench state
 * @param {object} o the bench's options (see createCore)
 * @param {object} k the bench's actions, read when called
 */
export function createExercises(b, o, k) {
  const V = o.V;
  const rand = o.rand || (() => Math.random());

  function endExercise() {
    b.ex = null;
  }

  /** Starts the titration exercise: a sample of hidden concentration, water, indicator, the titrant in the burette. */
  function startTitration() {
    k.resetBeaker();
    const x = newTitration(rand, b.lastTit);
    b.lastTit = x.i;
    const e = x.e;
    const sample = { ...V.SHELF.find((r) => r.id === e.a) };
    sample.M = x.C;
    const water = V.SHELF.find((r) => r.id === 'water');
    const ind = V.SHELF.find((r) => r.id === e.ind);
    b.ex = { ...x, tit: true, prev: null, shown: false };
    k.pour({ ...sample, name: 'Δείγμα ' + e.ag, mk: undefined }, EXV);
    k.pour(water, EXW);
    k.pour(ind, EXD);
    // The sample's concentration is the exercise's secret: the log tells what was poured, not how strong.
    for (const l of b.log) l.title = l.title.replace(/ [0-9,]+\u00a0mol\/L,/, ',');
    // the set-up is no step of the student's: undo stops at it, and emptying brings it back
    b.hist = [];
    b.ex.st0 = b.st;
    b.ex.log0 = b.log.slice();
    b.ex.tr0 = clone(b.tr);
    k.openBurette(V.SHELF.find((r) => r.id === e.t));
    return b.ex;
  }

  /** @returns {'ok'|'near'|'far'|'bad'|null} */
  function answerTitration(text) {
    const x = b.ex;
    if (!x || !x.tit || x.done) return null;
    const m = markTitration(x.C, text);
    if (m === 'bad') return m;
    x.tries++;
    x.last = m;
    if (m === 'ok') x.done = true;
    return m;
  }

  function titrationSteps() {
    const x = b.ex;
    if (!x || !x.tit) return [];
    const t = V.SHELF.find((r) => r.id === x.e.t);
    return titrationSolution(x, t.M);
  }

  function startIon(kind) {
    if (!o.I) return null;
    k.resetBeaker();
    const p = o.cfg().pool || 'l';
    const pool = o.I.POOL[kind][p];
    const ans = pickIon(pool, b.lastIon, rand);
    b.lastIon = ans;
    b.ex = { ion: true, kind, p, ans, out: [], done: false, tries: 0, prev: null, used: [] };
    b.st = o.I.sample(kind, ans);
    b.ex.prev = b.st;
    k.restartRun();
    return b.ex;
  }

  /** Answer of the ion exercise: {ok, hint} for a wrong ion, {ok, eqs} for the right one. */
  function answerIon(ion) {
    const x = b.ex;
    if (!x || !x.ion || x.done) return null;
    x.tries++;
    if (ion !== x.ans) {
      if (!x.out.includes(ion)) x.out.push(ion);
      const d = firstDifference(o.I.tests(x.kind, x.p, x.ans), o.I.tests(x.kind, x.p, ion));
      x.hint = { ion, d };
      return { ok: false, d };
    }
    x.done = true;
    x.eqs = ionEquations(x.kind, x.p, x.ans, x.used || []);
    return { ok: true, eqs: x.eqs };
  }

  // The equations behind the right answer: the tests the student did, replayed on fresh samples, so
  // that no reaction of a reagent never poured is listed.
  function ionEquations(kind, p, ion, used) {
    if (!used.length)
      return ['Δεν έκανες καμία δοκιμή: ρίξε στο δείγμα τα αντιδραστήρια των δοκιμών για να δεις τις αντιδράσεις του.'];
    const out = [];
    const seen = new Set();
    // One reaction once: two events may word it with its terms in another order.
    const key = (t) =>
      t
        .split(' → ')
        .map((side) => side.split(' + ').sort().join(' + '))
        .join(' → ');
    const add = (t) => {
      if (t && !seen.has(key(t)) && out.length < 6) {
        seen.add(key(t));
        out.push(t);
      }
    };
    const ids = [
      ...new Set(
        o.I.tests(kind, p, ion)
          .map((t) => t.id)
          .filter((id) => id && used.includes(id)),
      ),
    ];
    for (const id of ids) {
      const r = V.SHELF.find((x) => x.id === id);
      if (!r) continue;
      let st = o.I.sample(kind, ion);
      // the amounts of the tests: a little, then the excess, for the bases; 10 mL of the others
      for (const a of id === 'naoh' ? [3, 37] : id === 'nh3' ? [1.5, 37] : [10]) {
        const res = V.pour(st, [V.portion(r, a)]);
        if (!res.rep || res.rep.ok === false) break;
        for (const e of res.rep.ev || []) {
          if (e.type === 'raw' || e.type === 'ab') continue;
          // A precipitate that only nibbles away and stays is what the test shows as staying:
          // its dissolving equation would teach the opposite (aluminium hydroxide in excess ammonia).
          if (e.type === 'dis' && res.st.eq && res.st.eq.s && res.st.eq.s[e.id] > 0) continue;
          const row = eventRow(V, e, res.st, { ...o.cfg(), ion: true }, o.grade());
          add(row[3] || row[0]);
        }
        st = res.st;
      }
    }
    if (ion === 'NH4' && used.includes('naoh') && used.includes('heat')) add('NH₄⁺ + OH⁻ → NH₃↑ + H₂O (με θέρμανση)');
    if (!out.length)
      out.push('Δεν δίνει ίζημα ή αέριο με κανένα από τα αντιδραστήρια. Τα νιτρικά άλατα είναι όλα ευδιάλυτα.');
    return out;
  }

  return { startTitration, answerTitration, titrationSteps, startIon, answerIon, endExercise };
}
