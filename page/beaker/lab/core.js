// The beaker bench's state and actions, apart from the document: the beaker shown, undo and the
// log here; the burette, the exercises and replay in modules of their own, joined into one bench.
// The view draws from this state and calls these actions; nothing here touches the page or keeps
// a timer.
import { buildEntry, label, hasEquation } from './entry.js';
import { num } from './num.js';
import { MAXV, MSG, emptyTrace, pushHistory, observedEntry } from './state.js';
import { clone } from '../../lib/clone.js';
import { createBurette } from './burette.js';
import { createExercises } from './exercises.js';
import { createReplay } from './replay.js';

export { MAXV, BMAX, HIST, LOGN, RUN_MS, RUN_ML, AM, MSG } from './state.js';

/**
 * @param {object} o
 * @param {object} o.V the beaker engine (Vintrix)
 * @param {object} [o.I] the ion identification (Ident)
 * @param {() => object} o.cfg the current GradeConfig
 * @param {() => string} o.grade the current grade id
 * @param {(id: string) => object|null} [o.reag] a reagent by shelf id or made text, for replay
 * @param {() => object|null} [o.solver] the step solver, when the page has one (it offers a link to it)
 * @param {() => number} [o.rand] random source
 */
export function createCore(o) {
  const V = o.V;
  const b = {
    st: V.empty(),
    hist: [],
    log: [],
    tr: emptyTrace(),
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
  // The bench: its state `b` and its actions, which the parts call one another through.
  const k = {};

  const cfg = () => o.cfg();

  function shelfFor(tab) {
    const ids = cfg().ids;
    return V.SHELF.filter((r) => r.g === tab && (!ids || ids.includes(r.id)));
  }

  function setMsg(t, err = false) {
    b.msg = t ? { t, err } : null;
  }

  // Formulas of the solids poured so far: in the beaker these are solids, not precipitates.
  const pouredSolids = (tr = b.tr) => new Set(tr.a.filter((a) => a.kind === 's' && a.f).map((a) => a.f));

  // --- commit ---------------------------------------------------------------------------------

  /**
   * Keeps the result of one change, or refuses it when the engine did not converge.
   * @returns {boolean} whether the change was kept
   */
  function commit(res, title, formulas, id, rec, extra = {}) {
    if (res.rep && res.rep.ok === false) {
      setMsg(MSG.noconv, true);
      return false;
    }
    const old = b.st;
    pushHistory(b, b.st, b.log, b.tr);
    const tr = b.tr;
    const gas = (res.rep && res.rep.gas) || {};
    for (const g in gas) tr.gas[g] = (tr.gas[g] || 0) + gas[g];
    if (id) tr.p.push(id);
    const evs = ((res.rep && res.rep.ev) || []).filter(hasEquation).length;
    tr.evs += evs;
    if (rec) {
      tr.a.push(rec);
      tr.s.push(rec.s);
    }
    if (b.ex) b.ex.prev = old;
    // What the student really tried on the unknown sample: the answer lists only those reactions.
    if (b.ex && b.ex.ion && b.ex.used) {
      if (id) b.ex.used.push(id);
      if (extra.heat && !extra.cool) b.ex.used.push('heat');
    }
    b.st = res.st;

    let entry;
    if (b.ex && b.ex.ion && !res.dry && o.I) {
      entry = observedEntry(o.I, title, old, res);
    } else {
      entry = buildEntry(V, {
        title,
        res,
        r: extra.r,
        before: old,
        cfg: cfg(),
        grade: o.grade(),
        heat: extra.heat,
        cool: extra.cool,
        sodium: extra.r && extra.r.id === 'mNa',
        poured: pouredSolids(),
      });
      entry.lz = solverLink(res);
    }
    for (const l of b.log) l.fresh = false;
    if (entry.txt || entry.ev.length || entry.notes.length || entry.bad.length) b.log.unshift(entry);
    if (b.log.length > 40) b.log.length = 40;
    if ((formulas || []).some((f) => f && f !== 'H2O')) b.st.hadOne = true;
    b.anim = { before: old, res, heat: !!extra.heat, pour: !extra.heat };
    setMsg(null);
    k.restartRun();
    return true;
  }

  // The solver link: one reaction whose reactants are exactly what was poured, each of one kind.
  function solverLink(res) {
    const S = o.solver ? o.solver() : null;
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
    const left = ev[0].mol
      .split('→')[0]
      .split('+')
      .map((t) => t.replace(/^\s*\d+\s*/, '').replace(/[↓↑\s]/g, ''))
      .filter((t) => t && t !== V.fmt('H2O'));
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
    if (r.kind === 'l' && b.st.V + amount / 1000 > MAXV + 1e-9) {
      setMsg(MSG.full, true);
      return false;
    }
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
    k.stopRun();
    [b.st, b.log, b.tr] = h;
    for (const l of b.log) l.fresh = false;
    b.anim = { before: null, res: null };
    setMsg(null);
    k.restartRun();
    return true;
  }

  function clear() {
    k.stopRun();
    pushHistory(b, b.st, b.log, b.tr);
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
      b.tr = emptyTrace();
    }
    b.anim = { before: null, res: null };
    setMsg(null);
    k.restartRun();
    return true;
  }

  // --- shelf ----------------------------------------------------------------------------------

  function chooseTab(tab, gradeChange = false) {
    b.tab = tab;
    if (tab === 'x') {
      remake();
      return;
    }
    if (tab === 'ex') {
      b.pick = null;
      return;
    }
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
    if (r) {
      b.pick = r;
      setMsg(null);
    }
    return !!r;
  }

  // --- the bench interface ---------------------------------------------------------------------

  function resetBeaker() {
    k.stopRun();
    b.ex = null;
    b.burOpen = false;
    b.tit = null;
    b.st = V.empty();
    b.hist = [];
    b.log = [];
    b.tr = emptyTrace();
    b.anim = { before: null, res: null };
    setMsg(null);
  }

  function reset() {
    resetBeaker();
    const tabs = cfg().tabs || [];
    if (b.tab === 'ex' || !tabs.includes(b.tab)) chooseTab(tabs[0], true);
  }

  function ctx() {
    return {
      st: b.st,
      p: b.tr.p.slice(),
      gas: { ...b.tr.gas },
      evs: b.tr.evs,
      tit: b.tit ? { id: b.tit.r.id, V: b.tit.V } : null,
    };
  }

  /** Called on every grade change: shelf tab and pick, burette and exercises that the grade lacks. */
  function level() {
    const c = cfg();
    const tabs = c.tabs || [];
    if (!c.bur) k.closeBurette();
    // The exercise's sample is no work of the student's: it leaves with the exercise, as with its end button.
    if (b.ex && (b.ex.tit ? !c.tit : !c.pool)) resetBeaker();
    if (!tabs.includes(b.tab)) chooseTab(tabs[0], true);
    else if (b.tab !== 'ex' && b.tab !== 'x') chooseTab(b.tab, true);
    else if (b.tab === 'x') remake();
  }

  Object.assign(k, {
    b,
    shelfFor,
    setMsg,
    pouredSolids,
    commit,
    pour,
    pourPick,
    heat,
    cool,
    heatTo,
    nextHeat,
    canHeat,
    canCool,
    undo,
    clear,
    chooseTab,
    remake,
    pickId,
    resetBeaker,
    reset,
    ctx,
    level,
  });
  Object.assign(k, createBurette(b, o, k), createExercises(b, o, k), createReplay(b, o, k));
  return k;
}
