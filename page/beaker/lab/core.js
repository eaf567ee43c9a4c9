// The beaker bench's state and actions, apart from the document: the beaker shown, undo, the log,
// the trace of steps that replays it, the burette run and the two exercises.
// The view draws from this state and calls these actions; nothing here touches the page.
import { buildEntry, label, hasEquation, eventRow } from './entry.js';
import { num } from './num.js';
import { equiv } from './equiv.js';
import { EXV, EXW, EXD, newTitration, markTitration, titrationSolution, pickIon, firstDifference } from './exercise.js';

export const MAXV = 0.25; // L
export const BMAX = 50; // mL in the burette
export const HIST = 60;
export const LOGN = 12;
export const RUN_MS = 90;
export const RUN_ML = 0.25;
export const AM = { l: [1, 5, 10, 25, 50], s: [0.1, 0.5, 1, 2, 5], i: [1, 2, 3, 5, 10] };

export const MSG = {
  full: 'Το ποτήρι δεν χωράει τόσο υγρό (έως 250 mL).',
  noconv: 'Η μηχανή δεν βρήκε ισορροπία για αυτό το μείγμα· το ποτήρι έμεινε όπως ήταν.',
  noliquid: 'Ρίξε πρώτα ένα υγρό στο ποτήρι.',
  burEmpty: 'Η προχοΐδα άδειασε (50 mL).',
  burFull: 'Το ποτήρι γέμισε.',
  nomake: 'Αυτό το ζεύγος ιόντων δεν δίνει ένωση που να φτιάχνεται στο εργαστήριο. Διάλεξε άλλο.',
  burFrom: 'Από την προχοΐδα: ',
};

// Observations as one sentence: "Σχηματίζεται λευκό ίζημα· βγαίνουν φυσαλίδες."
const sentence = (obs) => {
  if (!obs.length) return 'Καμία ορατή αλλαγή.';
  const t = obs.join('· ');
  return t[0].toUpperCase() + t.slice(1) + '.';
};
const T0 = () => ({ p: [], gas: {}, evs: 0, a: [], s: [] });
const clone = (x) => JSON.parse(JSON.stringify(x));

/**
 * @param {object} o
 * @param {object} o.V the beaker engine (Vintrix)
 * @param {object} [o.I] the ion identification (Ident)
 * @param {() => object} o.cfg the current GradeConfig
 * @param {() => string} o.grade the current grade id
 * @param {(id: string) => object|null} [o.reag] a reagent by shelf id or made text, for replay
 * @param {() => number} [o.rand] random source
 */
export function createCore(o) {
  const V = o.V;
  const rand = o.rand || (() => Math.random());
  const b = {
    st: V.empty(),
    hist: [],
    log: [],
    tr: T0(),
    tab: null,
    pick: null,
    amt: { l: 25, s: 1, i: 3 },
    msg: null, // {t, err}
    tit: null, // TitrationRun
    burOpen: false,
    ex: null, // TitrationExercise or IonExercise
    lastIon: undefined,
    lastTit: undefined,
    anim: null, // what the drawing should show for the last change
    mk: { c: 'Zn', a: 'Cl', M: 0.1, r: null, err: false },
  };

  const cfg = () => o.cfg();

  function shelfFor(tab) {
    const ids = cfg().ids;
    return V.SHELF.filter((r) => r.g === tab && (!ids || ids.includes(r.id)));
  }

  function reagOf(id) {
    if (o.reag) {
      const r = o.reag(id);
      // a made reagent keeps travelling as its text, whoever rebuilt it
      if (r) return r.g === 'x' && !r.mk && String(id).includes('/') ? { ...r, mk: id } : r;
    }
    const s = V.SHELF.find((r) => r.id === id);
    if (s) return s;
    const m = /^([A-Za-z0-9]+)\/([A-Za-z0-9]+)\/([0-9.]+)$/.exec(String(id));
    if (m && m[1] in V.CAT && m[2] in V.ANI) {
      const r = V.make(m[1], m[2], Number(m[3]));
      if (r) return { ...r, mk: id };
    }
    return null;
  }

  function setMsg(t, err = false) { b.msg = t ? { t, err } : null; }

  // Formulas of the solids poured so far: in the beaker these are solids, not precipitates.
  const pouredSolids = (tr = b.tr) => new Set(tr.a.filter((a) => a.kind === 's' && a.f).map((a) => a.f));

  // --- commit ---------------------------------------------------------------------------------

  /**
   * Keeps the result of one change, or refuses it when the engine did not converge.
   * @returns {boolean} whether the change was kept
   */
  function commit(res, title, formulas, id, rec, extra = {}) {
    if (res.rep && res.rep.ok === false) { setMsg(MSG.noconv, true); return false; }
    const old = b.st;
    b.hist.push([b.st, b.log.slice(), clone(b.tr)]);
    if (b.hist.length > HIST) b.hist.shift();
    const tr = b.tr;
    const gas = (res.rep && res.rep.gas) || {};
    for (const g in gas) tr.gas[g] = (tr.gas[g] || 0) + gas[g];
    if (id) tr.p.push(id);
    const evs = ((res.rep && res.rep.ev) || []).filter(hasEquation).length;
    tr.evs += evs;
    if (rec) { tr.a.push(rec); tr.s.push(rec.s); }
    if (b.ex) b.ex.prev = old;
    b.st = res.st;

    let entry;
    if (b.ex && b.ex.ion && !res.dry && o.I) {
      const obs = o.I.observe(old, res);
      entry = { title, ev: [], notes: [], bad: [], txt: sentence(obs), lz: null, fresh: true };
    } else {
      entry = buildEntry(V, { title, res, r: extra.r, before: old, cfg: cfg(), grade: o.grade(), heat: extra.heat, cool: extra.cool, sodium: extra.r && extra.r.id === 'mNa', poured: pouredSolids() });
      entry.lz = solverLink(res, extra.r);
    }
    for (const l of b.log) l.fresh = false;
    if (entry.txt || entry.ev.length || entry.notes.length || entry.bad.length) b.log.unshift(entry);
    if (b.log.length > 40) b.log.length = 40;
    if ((formulas || []).some((f) => f && f !== 'H2O')) b.st.hadOne = true;
    b.anim = { before: old, res, heat: !!extra.heat, pour: !extra.heat };
    setMsg(null);
    restartRun();
    return true;
  }

  // The solver link: one reaction whose reactants are exactly what was poured, each of one kind.
  function solverLink(res, r) {
    const S = globalThis.SolveUI;
    if (!S || typeof S.load !== 'function' || !(cfg().lys || []).includes('rx')) return null;
    const ev = ((res.rep && res.rep.ev) || []).filter(hasEquation);
    if (ev.length !== 1 || !ev[0].mol) return null;
    const P = new Map();
    for (const a of b.tr.a) {
      if (!a.f || a.kind === 'b') return null; // a burette run has no single amount
      const k = a.f;
      if (P.has(k) && P.get(k).kind !== a.kind) return null;
      const p = P.get(k) || { f: k, kind: a.kind, M: a.M, a: 0 };
      p.a += a.a;
      P.set(k, p);
    }
    const left = ev[0].mol.split('→')[0].split('+').map((t) => t.replace(/^\s*\d+\s*/, '').replace(/[↓↑\s]/g, '')).filter((t) => t && t !== V.fmt('H2O'));
    const poured = [...P.keys()].filter((f) => f !== 'H2O').map((f) => V.fmt(f));
    if (left.length !== poured.length || !left.every((t) => poured.includes(t))) return null;
    const t = ev[0].mol.replace(/[₀-₉]/g, (c) => String(c.charCodeAt(0) - 0x2080));
    return { t, P: [...P.values()] };
  }

  // --- pouring --------------------------------------------------------------------------------

  /**
   * Pours an amount of a reagent through the bench (refusal messages land on `sel`).
   * @returns {boolean} whether the pour was kept
   */
  function pour(r, amount) {
    if (!r) return false;
    if (r.kind === 'l' && b.st.V + amount / 1000 > MAXV + 1e-9) { setMsg(MSG.full, true); return false; }
    const res = V.pour(b.st, [V.portion(r, amount)]);
    const rec = { f: r.f || null, kind: r.kind, M: r.M ?? null, a: amount, s: [r.mk || r.id, amount] };
    return commit(res, label(V, r, amount), [r.f], r.id, rec, { r });
  }

  function pourPick() {
    const r = b.pick;
    if (!r) return false;
    return pour(r, b.amt[r.kind]);
  }

  function nextHeat() {
    const t = b.st.t;
    const n = Math.floor(t / 15 + 1e-9) * 15 + 15;
    return n > 90 ? 100 : n;
  }
  const canHeat = () => b.st.V > 0 && b.st.t < 100 - 1e-9;
  const canCool = () => b.st.V > 0 && Math.abs(b.st.t - 25) > 0.1;

  function heatTo(T) {
    if (!(b.st.V > 0)) return false;
    const res = V.heatTo(b.st, T);
    if (!res.rep && !res.st) return false;
    const cool = T === 25;
    const title = cool ? 'Ψύξη στους 25 °C' : `Θέρμανση στους ${num(T, 0)} °C`;
    return commit(res, title, [], null, { f: null, kind: 't', M: null, a: T, s: ['t', T] }, { heat: true, cool });
  }
  const heat = () => (canHeat() ? heatTo(nextHeat()) : false);
  const cool = () => (canCool() ? heatTo(25) : false);

  function undo() {
    const h = b.hist.pop();
    if (!h) return false;
    stopRun();
    [b.st, b.log, b.tr] = h;
    for (const l of b.log) l.fresh = false;
    b.anim = { before: null, res: null };
    setMsg(null);
    restartRun();
    return true;
  }

  function clear() {
    stopRun();
    b.hist.push([b.st, b.log.slice(), clone(b.tr)]);
    if (b.hist.length > HIST) b.hist.shift();
    if (b.ex && b.ex.ion && o.I) {
      b.st = o.I.sample(b.ex.kind, b.ex.ans);
      b.ex.prev = b.st;
      b.log = [];
    } else if (b.ex && b.ex.tit) {
      b.st = b.ex.st0;
      b.ex.prev = b.st;
      b.log = b.ex.log0.slice();
      b.tr = clone(b.ex.tr0);
    } else {
      b.st = V.empty();
      b.log = [];
      b.tr = T0();
    }
    b.anim = { before: null, res: null };
    setMsg(null);
    restartRun();
    return true;
  }

  // --- shelf ----------------------------------------------------------------------------------

  function chooseTab(tab, gradeChange = false) {
    b.tab = tab;
    if (tab === 'x') { remake(); return; }
    if (tab === 'ex') { b.pick = null; return; }
    const list = shelfFor(tab);
    b.pick = (gradeChange ? list.find((r) => r.id !== 'water') : null) || list[0] || null;
  }

  function remake() {
    const { c, a, M } = b.mk;
    const r = V.make(c, a, M);
    b.mk.err = !r;
    b.mk.r = r ? { ...r, mk: `${c}/${a}/${M}` } : null;
    b.pick = b.mk.r;
  }

  function pickId(id) {
    const r = V.SHELF.find((x) => x.id === id);
    if (r) { b.pick = r; setMsg(null); }
    return !!r;
  }

  // --- burette --------------------------------------------------------------------------------

  const burOffered = () => !!(cfg().bur && b.pick && b.pick.kind === 'l' && b.pick.M > 0);

  function newRun(r) {
    const base = b.st;
    return { r, V: 0, base, log0: b.log.slice(), tr0: clone(b.tr), pts: base.eq ? [[0, base.eq.pH]] : [],
      started: false, msg: null, s0: b.tr.s.slice(), eqv: [] };
  }

  function openBurette(r = b.pick) {
    if (!r || r.kind !== 'l' || !(r.M > 0)) return false;
    stopRun();
    b.burOpen = true;
    b.tit = newRun(r);
    return true;
  }

  function closeBurette() {
    stopRun();
    b.burOpen = false;
    b.tit = null;
  }

  // After a change of the beaker the titration starts again from it, with the same titrant.
  function restartRun() {
    if (b.tit) b.tit = newRun(b.tit.r);
  }

  /**
   * Adds v mL from the burette, in sub-steps of about 0.25 mL, each recomputed from the run's base
   * by one pour of the whole added volume (so rounding never accumulates).
   * @returns {boolean} false when the run cannot go on
   */
  function drip(v) {
    const t = b.tit;
    if (!t) return false;
    if (!(t.base.V > 0)) { t.msg = MSG.noliquid; return false; }
    const n = Math.max(1, Math.round(v / RUN_ML));
    let last = null;
    for (let i = 0; i < n; i++) {
      const tot = Math.round((t.V + v / n) * 1000) / 1000;
      if (tot > BMAX + 1e-6) { t.msg = MSG.burEmpty; stopRun(); finish(last); return false; }
      if (t.base.V + tot / 1000 > MAXV + 1e-9) { t.msg = MSG.burFull; stopRun(); finish(last); return false; }
      t.V = tot;
      const res = V.pour(t.base, [V.portion(t.r, tot)]);
      if (!res.rep || res.rep.ok === false) continue;
      t.pts.push([tot, res.st.eq.pH]);
      last = res;
    }
    finish(last);
    return true;
  }

  // Takes the latest converged point of a run into the beaker, the log and the trace.
  function finish(res) {
    const t = b.tit;
    if (!res) return;
    if (!t.started) {
      t.started = true;
      b.hist.push([t.base, t.log0.slice(), clone(t.tr0)]);
      if (b.hist.length > HIST) b.hist.shift();
    }
    const tr = clone(t.tr0);
    for (const g in res.rep.gas || {}) tr.gas[g] = (tr.gas[g] || 0) + res.rep.gas[g];
    tr.p.push(t.r.id);
    tr.evs += (res.rep.ev || []).filter(hasEquation).length;
    // A placeholder amount: the solver gets no link for a run
    tr.a.push({ f: t.r.f, kind: 'b', M: t.r.M, a: t.V, s: [t.r.mk || t.r.id, t.V] });
    tr.s = t.s0.concat([[t.r.mk || t.r.id, t.V]]);
    b.tr = tr;
    if (b.ex) b.ex.prev = t.base;
    b.st = res.st;
    if (!b.st.hadOne && t.r.f && t.r.f !== 'H2O') b.st.hadOne = true;
    const title = MSG.burFrom + num(t.V, 2) + ' mL ' + (t.r.name || '') + (t.r.f ? ' (' + V.fmt(t.r.sh || t.r.f) + ')' : '');
    let entry;
    if (b.ex && b.ex.ion && o.I) {
      const obs = o.I.observe(t.base, res);
      entry = { title, ev: [], notes: [], bad: [], txt: sentence(obs), lz: null, fresh: true };
    } else {
      entry = buildEntry(V, { title, res, r: t.r, before: t.base, cfg: cfg(), grade: o.grade(), poured: pouredSolids(tr) });
    }
    for (const l of t.log0) l.fresh = false;
    b.log = [entry, ...t.log0];
    t.eqv = equiv(t.pts);
    b.anim = { before: null, res, pour: true, drip: true };
  }

  let timer = null;
  const running = () => timer !== null;
  function startRun(onTick) {
    if (!b.tit || timer) return;
    timer = setInterval(() => {
      const go = drip(RUN_ML);
      if (!go) stopRun();
      if (onTick) onTick();
    }, RUN_MS);
  }
  function stopRun() {
    if (timer) { clearInterval(timer); timer = null; }
  }

  // --- exercises ------------------------------------------------------------------------------

  function endExercise() {
    b.ex = null;
  }

  /** Starts the titration exercise: a sample of hidden concentration, water, indicator, the titrant in the burette. */
  function startTitration() {
    resetBeaker();
    const x = newTitration(rand, b.lastTit);
    b.lastTit = x.i;
    const e = x.e;
    const sample = { ...V.SHELF.find((r) => r.id === e.a) };
    sample.M = x.C;
    const water = V.SHELF.find((r) => r.id === 'water');
    const ind = V.SHELF.find((r) => r.id === e.ind);
    b.ex = { ...x, tit: true, prev: null, shown: false };
    pour({ ...sample, name: 'Δείγμα ' + sample.name.toLowerCase(), mk: undefined }, EXV);
    pour(water, EXW);
    pour(ind, EXD);
    // The sample's concentration is the exercise's secret: the log tells what was poured, not how strong.
    for (const l of b.log) l.title = l.title.replace(/ [0-9,]+\u00a0M,/, ',');
    // the set-up is no step of the student's: undo stops at it, and emptying brings it back
    b.hist = [];
    b.ex.st0 = b.st;
    b.ex.log0 = b.log.slice();
    b.ex.tr0 = clone(b.tr);
    openBurette(V.SHELF.find((r) => r.id === e.t));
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
    resetBeaker();
    const p = cfg().pool || 'l';
    const pool = o.I.POOL[kind][p];
    const ans = pickIon(pool, b.lastIon, rand);
    b.lastIon = ans;
    b.ex = { ion: true, kind, p, ans, out: [], done: false, tries: 0, prev: null };
    b.st = o.I.sample(kind, ans);
    b.ex.prev = b.st;
    restartRun();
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
    x.eqs = ionEquations(x.kind, x.p, x.ans);
    return { ok: true, eqs: x.eqs };
  }

  // The equations behind the right answer: the test pours replayed on fresh samples.
  function ionEquations(kind, p, ion) {
    const out = [];
    const seen = new Set();
    // One reaction once: two events may word it with its terms in another order.
    const key = (t) => t.split(' → ').map((side) => side.split(' + ').sort().join(' + ')).join(' → ');
    const add = (t) => { if (t && !seen.has(key(t)) && out.length < 6) { seen.add(key(t)); out.push(t); } };
    const ids = [...new Set(o.I.tests(kind, p, ion).map((t) => t.id).filter(Boolean))];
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
          const row = eventRow(V, e, res.st, { ...cfg(), ion: true }, o.grade());
          add(row[3] || row[0]);
        }
        st = res.st;
      }
    }
    if (ion === 'NH4') add('NH₄⁺ + OH⁻ → NH₃↑ + H₂O (με θέρμανση)');
    if (!out.length) out.push('Δεν δίνει ίζημα ή αέριο με κανένα από τα αντιδραστήρια. Τα νιτρικά άλατα είναι όλα ευδιάλυτα.');
    return out;
  }

  // --- the bench interface ---------------------------------------------------------------------

  function resetBeaker() {
    stopRun();
    b.ex = null;
    b.burOpen = false;
    b.tit = null;
    b.st = V.empty();
    b.hist = [];
    b.log = [];
    b.tr = T0();
    b.anim = { before: null, res: null };
    setMsg(null);
  }

  function reset() {
    resetBeaker();
    const tabs = cfg().tabs || [];
    if (b.tab === 'ex' || !tabs.includes(b.tab)) chooseTab(tabs[0], true);
  }

  function get() {
    if (b.ex) return null;
    if (!b.tr.s.length) return null;
    return { s: clone(b.tr.s) };
  }

  /** Replays a BeakerSteps record; steps that cannot be replayed (unknown reagent, heat on nothing) are skipped. */
  function set(rec) {
    reset();
    const steps = rec && Array.isArray(rec.s) ? rec.s : [];
    for (const s of steps) {
      if (!Array.isArray(s) || s.length < 2) continue;
      if (s[0] === 't') {
        const T = Number(s[1]);
        if (b.st.eq && Number.isFinite(T)) heatTo(Math.max(0, Math.min(100, T)));
        continue;
      }
      const amount = Number(s[1]);
      if (!(amount > 0) || !Number.isFinite(amount)) continue;
      const r = reagOf(s[0]);
      if (r) pour(r, amount);
    }
    setMsg(null);
  }

  function ctx() {
    return { st: b.st, p: b.tr.p.slice(), gas: { ...b.tr.gas }, evs: b.tr.evs, tit: b.tit ? { id: b.tit.r.id, V: b.tit.V } : null };
  }

  /** Runs a suggested experiment: its pours in order, each through the bench's pour. */
  function runIdea(steps) {
    for (const [id, a] of steps) {
      if (id === 't') { heatTo(a); continue; }
      const r = reagOf(id);
      if (!r || !pour(r, a)) return false;
    }
    return true;
  }

  /** Called on every grade change: shelf tab and pick, burette and exercises that the grade lacks. */
  function level() {
    const c = cfg();
    const tabs = c.tabs || [];
    if (!c.bur) closeBurette();
    // The exercise's sample is no work of the student's: it leaves with the exercise, as with its end button.
    if (b.ex && (b.ex.tit ? !c.tit : !c.pool)) resetBeaker();
    if (!tabs.includes(b.tab)) chooseTab(tabs[0], true);
    else if (b.tab !== 'ex' && b.tab !== 'x') chooseTab(b.tab, true);
    else if (b.tab === 'x') remake();
  }

  return {
    b, shelfFor, reagOf, setMsg, pouredSolids, commit, pour, pourPick, heat, cool, heatTo, nextHeat, canHeat, canCool, undo, clear,
    chooseTab, remake, pickId, burOffered, openBurette, closeBurette, drip, startRun, stopRun, running,
    startTitration, answerTitration, titrationSteps, startIon, answerIon, endExercise, reset, get, set, ctx, runIdea, level,
  };
}
