// The burette: a run of drops from one titrant onto the beaker it was opened on.
// It is advanced by `step`, which the view's timer calls; nothing here keeps a timer.
import { buildEntry, hasEquation } from './entry.js';
import { num } from './num.js';
import { equiv } from './equiv.js';
import { MAXV, BMAX, MSG, RUN_ML, pushHistory, observedEntry } from './state.js';
import { clone } from '../../lib/clone.js';

/**
 * @param {object} b the bench state
 * @param {object} o the bench's options (see createCore)
 * @param {object} k the bench's actions, read when called
 */
export function createBurette(b, o, k) {
  const V = o.V;
  let on = false;

  const burOffered = () => !!(o.cfg().bur && b.pick && b.pick.kind === 'l' && b.pick.M > 0);

  function newRun(r) {
    const base = b.st;
    return {
      r,
      V: 0,
      base,
      log0: b.log.slice(),
      tr0: clone(b.tr),
      pts: base.eq ? [[0, base.eq.pH]] : [],
      started: false,
      msg: null,
      s0: b.tr.s.slice(),
      eqv: [],
      // The equilibrium of the last drop: the next differs from it by one drop, so its
      // speciation starts there.
      near: null,
    };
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
    if (!(t.base.V > 0)) {
      t.msg = MSG.noliquid;
      return false;
    }
    const n = Math.max(1, Math.round(v / RUN_ML));
    let last = null;
    for (let i = 0; i < n; i++) {
      const tot = Math.round((t.V + v / n) * 1000) / 1000;
      if (tot > BMAX + 1e-6) {
        t.msg = MSG.burEmpty;
        stopRun();
        finish(last);
        return false;
      }
      if (t.base.V + tot / 1000 > MAXV + 1e-9) {
        t.msg = MSG.burFull;
        stopRun();
        finish(last);
        return false;
      }
      t.V = tot;
      const res = V.pour(t.base, [V.portion(t.r, tot)], t.near);
      if (!res.rep || res.rep.ok === false) continue;
      t.near = res.st.eq;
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
      pushHistory(b, t.base, t.log0, t.tr0);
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
    const title =
      MSG.burFrom + num(t.V, 2) + ' mL ' + (t.r.name || '') + (t.r.f ? ' (' + V.fmt(t.r.sh || t.r.f) + ')' : '');
    let entry;
    if (b.ex && b.ex.ion && o.I) entry = observedEntry(o.I, title, t.base, res);
    else
      entry = buildEntry(V, {
        title,
        res,
        r: t.r,
        before: t.base,
        cfg: o.cfg(),
        grade: o.grade(),
        poured: k.pouredSolids(tr),
      });
    for (const l of t.log0) l.fresh = false;
    b.log = [entry, ...t.log0];
    t.eqv = equiv(t.pts);
    b.anim = { before: null, res, pour: true, drip: true };
  }

  const running = () => on;
  /** Opens the tap: from now on every `step` lets RUN_ML mL through. */
  function startRun() {
    if (b.tit) on = true;
  }
  function stopRun() {
    on = false;
  }
  /**
   * One tick of an open tap.
   * @returns {boolean} whether the tap is still open
   */
  function step() {
    if (!on) return false;
    if (!drip(RUN_ML)) on = false;
    return on;
  }

  return { burOffered, openBurette, closeBurette, restartRun, drip, running, startRun, stopRun, step };
}
