// @ts-check
// What every caller does with a virtual beaker: make one, measure a portion, pour, settle, heat.
// Every operation works on a copy and returns the new state. Amounts mol, volumes L, °C, kJ.

import { SP, HF_WATER } from './data.js';
import { molar, parse } from './formula.js';
import { equilibrate } from './solver.js';
import { settle } from './settle.js';
import { runRedox } from './redox.js';
import { buildEvents } from './events.js';
import { foldNominal } from './balance.js';
import { amountsOf } from './species.js';
import { clone } from '../../lib/clone.js';

/** Heat capacity of the solution, kJ/(L·K). */
const CP = 4.18;
/** Less liquid than this, L, and poured solids wait dry. */
const MIN_LIQUID = 0.0005;
const THERMAL_PASSES = 3;

/** An empty beaker at 25 °C. */
export function empty() {
  return { T: {}, in: {}, V: 0, t: 25, eq: null, flags: {}, ind: {}, dry: [] };
}

/**
 * Enthalpy of a species relative to liquid water, kJ/mol: h = hf − (O count) · hf(H2O),
 * so that water formed or used in a reaction needs no term of its own.
 * @param {string} id species id
 */
export function hOf(id) {
  const sp = SP[id];
  if (!sp) return 0;
  const o = (sp.el && sp.el.O) || 0;
  return (sp.hf || 0) - o * HF_WATER;
}

/** @param {string} f formula @param {number} hf kJ/mol */
function hOfFormula(f, hf) {
  return hf - (parse(f).el.O || 0) * HF_WATER;
}

/**
 * Enthalpy content of a beaker, kJ: Σ n·h over dissolved species, solids, inert solids and the
 * given gases that left.
 * @param {any} st
 * @param {Record<string, number>} [gases] gas id → mol
 */
export function enthalpyOf(st, gases) {
  let H = 0;
  if (st.eq) {
    for (const id in st.eq.aq) H += st.eq.aq[id] * st.V * hOf(id);
    for (const id in st.eq.s) H += st.eq.s[id] * hOf(id);
  }
  for (const id in st.in) H += st.in[id] * hOf(id);
  if (gases) for (const id in gases) H += gases[id] * hOf(id);
  return H;
}

/**
 * Which ion of a reagent goes with which, for writing molecular equations.
 * @param {Record<string, number> | null | undefined} c composition in components
 * @returns {Record<string, string>} ion id → counter-ion id
 */
export function pairOf(c) {
  /** @type {Record<string, string>} */
  const par = {};
  if (!c) return par;
  let cat = null;
  let an = null;
  for (const id in c) {
    if (id === 'H' || !SP[id]) continue;
    const q = SP[id].q;
    if (q > 0 && !cat) cat = id;
    if (q < 0 && !an) an = id;
  }
  const h = c.H || 0;
  if (!cat && c.NH3 && h > 0) cat = 'NH4';
  if (h < 0) an = 'OH';
  if (h > 0 && !cat && !c.Ac && !c.PO4) cat = 'H';
  if (h > 0 && cat && cat !== 'H' && cat !== 'NH4' && c.CO3) an = 'HCO3';
  if (cat && an) {
    par[cat] = an;
    par[an] = cat;
  }
  return par;
}

/**
 * Measures a reagent.
 * @param {any} reagent shelf or made `Reagent`
 * @param {number} amount mL for a liquid, g for a solid, drops for an indicator
 */
export function portion(reagent, amount) {
  // A negative or unreadable amount would take substance out of the beaker: refuse it plainly.
  if (typeof amount !== 'number' || !Number.isFinite(amount) || amount < 0) {
    throw new RangeError('portion: the amount must be a finite number ≥ 0, got ' + String(amount));
  }
  /** @type {any} */
  const p = { T: {}, in: {}, ind: {}, name: reagent.f || reagent.name, par: pairOf(reagent.c) };
  if (reagent.kind === 'l') {
    p.V = amount / 1000;
    if (reagent.c) for (const id in reagent.c) p.T[id] = reagent.c[id] * (reagent.M || 0) * p.V;
  } else if (reagent.kind === 's') {
    const n = amount / molar(reagent.f);
    if (reagent.inn) p.in[reagent.inn] = n;
    else {
      for (const id in reagent.c || {}) p.T[id] = reagent.c[id] * n;
      p.hs = { f: reagent.f, n, hf: reagent.hf || 0, ph: reagent.ph || null };
    }
    if (reagent.flag) p.flag = reagent.flag;
  } else if (reagent.kind === 'i') {
    p.ind[reagent.id] = amount;
  }
  return p;
}

/** @param {Record<string, number>} into @param {Record<string, number>} from @param {number} [k] */
function addTo(into, from, k = 1) {
  for (const id in from) into[id] = (into[id] || 0) + from[id] * k;
}

/** @param {any} p */
function isReal(p) {
  return (p.V || 0) > 0 || Object.keys(p.T || {}).length > 0 || Object.keys(p.in || {}).length > 0;
}

/**
 * Pours portions into a beaker: mixing at 25 °C, heat of reaction, gases that leave, redox,
 * and the explained reactions.
 * @param {any} st0 beaker (not changed)
 * @param {any[]} portions from `portion`
 * @param {any} [near] the equilibrium of a beaker close to the result (the last drop of a burette
 *   run), to start the speciation from; the beaker's own by default
 * @returns {{ st: any, rep: any, dry?: boolean }}
 */
export function pour(st0, portions, near = null) {
  const st = clone(st0);
  st.T = st.T || {};
  st.in = st.in || {};
  st.ind = st.ind || {};
  st.flags = st.flags || {};
  st.dry = st.dry || [];
  st.par = st.par || {};
  for (const p of portions) {
    addTo(st.ind, p.ind || {});
    if (p.flag) st.flags[p.flag] = 1;
    Object.assign(st.par, p.par || {});
  }
  const real = portions.filter(isReal);
  if (!real.length) return { st, rep: null };
  // A drop of liquid that waits with the dry portions keeps its volume for when it mixes.
  const sumV = (/** @type {any[]} */ ps) => ps.reduce((a, p) => a + (p.V || 0), 0);
  const newV = st.V + sumV(st.dry) + sumV(real);
  if (newV < MIN_LIQUID) {
    st.dry.push(...clone(real));
    return { st, rep: null, dry: true };
  }
  const all = [...st.dry, ...real];
  st.dry = [];

  let H0 = st.V > 0 ? enthalpyOf(st) : 0;
  let heatSum = st.V * st.t;
  /** @type {any} */
  const before = { aq: {}, s: {}, in: {}, nz: {}, raw: [] };
  if (st.V > 0 && st.eq) {
    const aq = amountsOf(st.eq, st.V).aq;
    addTo(before.aq, aq);
    addTo(before.s, st.eq.s);
    foldNominal(before.nz, aq, st.eq.s);
  }
  addTo(before.in, st.in);
  for (const p of all) {
    const pv = p.V || 0;
    heatSum += pv * 25;
    for (const id in p.in || {}) {
      before.in[id] = (before.in[id] || 0) + p.in[id];
      H0 += p.in[id] * hOf(id);
    }
    if (pv > 0) {
      const eq = equilibrate(p.T, pv, 25, st.flags, {});
      const lone = { eq, V: pv, in: {} };
      H0 += enthalpyOf(lone, eq.g);
      const aq = amountsOf(eq, pv).aq;
      addTo(before.aq, aq);
      addTo(before.s, eq.s);
      // Gases that a portion would give off alone still count as dissolved before mixing.
      for (const g in eq.g) for (const c in SP[g].c) aq[c] = (aq[c] || 0) + SP[g].c[c] * eq.g[g];
      foldNominal(before.nz, aq, eq.s);
    } else if (p.hs) {
      H0 += p.hs.n * hOfFormula(p.hs.f, p.hs.hf);
      if (p.hs.ph) {
        before.s[p.hs.ph] = (before.s[p.hs.ph] || 0) + p.hs.n;
        foldNominal(before.nz, {}, { [p.hs.ph]: p.hs.n });
      } else {
        before.raw.push({ f: p.hs.f, n: p.hs.n });
        const eq = equilibrate(p.T, newV, 25, st.flags, {});
        const aq = amountsOf(eq, newV).aq;
        // Slaked lime from quicklime is still dissolved lime as far as the reaction goes.
        const ca = (eq.s && eq.s.CaOH2) || 0;
        if (ca > 0) {
          aq.Ca = (aq.Ca || 0) + ca;
          aq.OH = (aq.OH || 0) + 2 * ca;
        }
        /** @type {Record<string, number>} */
        const solids = {};
        for (const id in eq.s) if (id !== 'CaOH2') solids[id] = eq.s[id];
        addTo(before.aq, aq);
        addTo(before.s, solids);
        foldNominal(before.nz, aq, solids);
      }
    }
    addTo(st.T, p.T || {});
    addTo(st.in, p.in || {});
  }

  st.V = newV;
  const t0 = heatSum / newV;
  st.seed = {};
  for (const id in before.s) if (before.s[id] > 1e-8) st.seed[id] = 1;

  const { gas, log } = thermalSettle(st, t0, H0, near);
  const q = H0 - enthalpyOf(st, gas);
  const rep = {
    before,
    gas,
    log,
    dT: st.t - t0,
    q,
    ok: !!(st.eq && st.eq.ok),
    ev: buildEvents(before, st, gas, log),
  };
  return { st, rep };
}

/**
 * Finds the temperature at which the heat released warms the solution:
 * t' = clamp(t0 + (H0 − H(t)) / (4.18·V), 0, 100), at most three passes.
 * @param {any} st beaker with the new totals (changed in place)
 * @param {number} t0 °C after mixing, before reacting
 * @param {number} H0 kJ before
 * @param {any} near equilibrium to start the first pass from (null: the beaker's own)
 */
function thermalSettle(st, t0, H0, near) {
  const T = clone(st.T);
  const inert = clone(st.in);
  let t = clampT(t0);
  /** @type {Record<string, number>} */
  let gas = {};
  /** @type {any[]} */
  let log = [];
  for (let pass = 0; pass < THERMAL_PASSES; pass++) {
    st.in = clone(inert);
    st.t = t;
    gas = {};
    log = [];
    settleThenRedox(st, T, gas, log, pass === 0 && near ? near : st.eq);
    const t1 = clampT(t0 + (H0 - enthalpyOf(st, gas)) / (CP * st.V + 1e-9));
    if (Math.abs(t1 - t) < 0.05) break;
    t = t1;
  }
  return { gas, log };
}

/** @param {number} t °C */
function clampT(t) {
  return Math.min(100, Math.max(0, t));
}

/**
 * Settles the mixed beaker at st.t and lets it react. A gas leaves only from the solution the
 * reaction ends with: the heat of a reaction must not drive off a gas before that reaction has
 * run, so the electron transfers start from the totals with the gas still dissolved, and each of
 * their steps lets go of what still escapes after it. Without a transfer the gas leaves as settled.
 * @param {any} st beaker (changed in place)
 * @param {Record<string, number>} T totals after mixing (not changed)
 * @param {Record<string, number>} gas gas id → mol, added to
 * @param {any[]} log redox steps, added to
 * @param {any} from equilibrium to start the speciation from
 */
function settleThenRedox(st, T, gas, log, from) {
  st.T = clone(T);
  /** @type {Record<string, number>} */
  const held = {};
  settle(st, held, from);
  const settled = st.T;
  const eq = st.eq;
  if (Object.keys(held).length) st.T = clone(T);
  runRedox(st, gas, log);
  if (st.eq === eq) {
    st.T = settled;
    for (const g in held) gas[g] = (gas[g] || 0) + held[g];
  }
}

/**
 * Heats or cools a beaker to t °C and lets it react there. Copper(II) hydroxide turns into the
 * black oxide from 70 °C on.
 * @param {any} st0
 * @param {number} t °C
 */
export function heatTo(st0, t) {
  const st = clone(st0);
  if (!(st.V > 0)) return { st, rep: null };
  const s = (st.eq && st.eq.s) || {};
  const before = { aq: amountsOf(st.eq, st.V).aq, s: { ...s }, in: { ...st.in }, nz: {}, raw: [] };
  st.flags = st.flags || {};
  if (t >= 70 && (s.CuOH2 || 0) > 0) st.flags.CuO = 1;
  st.seed = {};
  for (const id in s) st.seed[id] = 1;
  st.t = t;
  /** @type {Record<string, number>} */
  const gas = {};
  /** @type {any[]} */
  const log = [];
  settle(st, gas);
  runRedox(st, gas, log);
  const rep = {
    before,
    gas,
    log,
    dT: 0,
    q: 0,
    heat: true,
    ok: !!(st.eq && st.eq.ok),
    ev: buildEvents(before, st, gas, log),
  };
  return { st, rep };
}
