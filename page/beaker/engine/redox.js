// @ts-check
// Electron transfer in the beaker: which half-reactions may meet, how far they go.
// Potentials in V, amounts in mol, volumes in L, temperatures in °C.

import { SP, HALF } from './data.js';
import { settle } from './settle.js';
import { clone } from '../../lib/clone.js';

/**
 * @typedef {{ T: Record<string, number>, in: Record<string, number>, eq: any, V: number }} Snap
 * @typedef {{ type: 'redox', o: string, r: string, e: number, dE: number, Eo: number, Er: number,
 *   pre: Snap, post: Snap, gas: Record<string, number> }} RedoxStep
 */

/** Metals that dissolve in acid only while free acid is left, and stop in nitrate. */
export const METALS4 = ['Mg', 'Al', 'Zn', 'Fe'];

const ANY = [-2, 16];
/** @param {string[]} ids @param {number[]} win */
function rows(ids, win) {
  /** @type {Record<string, number[]>} */
  const o = {};
  for (const id of ids) o[id] = win;
  return o;
}

/**
 * Allowed pairs: oxidant half → reductant half → [pH min, pH max, b]; a pair is allowed inside the
 * window, or when b is given and [OH⁻] ≥ 10^(b − 14). The order of the rows breaks ties.
 * Iron is the further metal of nitrate's window to pH 3: aluminium is passivated by nitric acid.
 * @type {Record<string, Record<string, number[]>>}
 */
export const PAIR = {
  H: { Na: ANY, Ca: ANY, Mg: [-2, 6], Al: [-2, 3, 12], Zn: [-2, 5, 13], Fe: [-2, 4.5] },
  Zn: rows(['Mg', 'Al'], ANY),
  Fe: rows(['Mg', 'Al', 'Zn'], ANY),
  Pb: rows(METALS4, ANY),
  Cu: rows([...METALS4, 'Pb'], ANY),
  Ag: rows([...METALS4, 'Pb', 'Cu'], ANY),
  Fe32: rows([...METALS4, 'Pb', 'Cu', 'I2', 'SO4'], [-2, 7]),
  CuI: { I2: [-2, 8] },
  I2: { ...rows(METALS4, [-2, 8]), SO4: [-2, 11] },
  Br2: { ...rows([...METALS4, 'Cu', 'I2', 'Fe32', 'O2'], [-2, 8]), SO4: [-2, 11] },
  Cl2: { ...rows([...METALS4, 'Cu', 'I2', 'Br2', 'Fe32', 'O2'], [-2, 8]), SO4: [-2, 11] },
  MnA: rows([...METALS4, 'Cu', 'I2', 'Br2', 'Fe32', 'SO4', 'O2'], [-2, 3]),
  MnN: rows(['I2', 'Fe32', 'SO4', 'O2', 'MnD'], [3, 16]),
  MnD: rows(['I2', 'Fe32', 'SO4', 'O2'], [-2, 2.5]),
  Cr: rows([...METALS4, 'I2', 'Fe32', 'SO4', 'O2'], [-2, 3]),
  NO: { ...rows(['Fe32', 'Pb', 'Cu', 'Ag'], [-2, 0]), ...rows(['Mg', 'Zn', 'Fe'], [-2, 3]) },
  P: { ...rows([...METALS4, 'Cu', 'I2'], [-2, 5]), Fe32: ANY, SO4: ANY, Cr: [9, 16], MnD: [8, 16], O2: ANY },
};

const MAX_STEPS = 14;
const BISECT = 26;
/** Smallest potential difference, V, that still drives a reaction. */
const MIN_DE = 0.05;

/** @param {any} st */
function pHof(st) {
  return st.eq ? st.eq.pH : 7;
}

/** @param {any} st mol/L of hydroxide in the last equilibrium */
function ohOf(st) {
  return st.eq && st.eq.aq ? st.eq.aq.OH || 0 : 0;
}

/**
 * log10 of the activity of a species in the half-reaction quotient: solids and escaping gases 1
 * (oxygen at its share of air), dissolved species their free concentration, an absent one `missing`.
 * Iron(III) is held down by its hydroxide where it is absent: log a ≤ 4 − 3·pH.
 * @param {any} st beaker
 * @param {string} id species id
 * @param {number} [missing] log10 activity used for an absent species
 */
export function logActivity(st, id, missing = -6) {
  if (id[0] === '@') return 0;
  if (id[0] === '!') return id === '!O2' ? -0.7 : 0;
  const free = st.eq && st.eq.free ? st.eq.free[id] : undefined;
  if (SP[id] && SP[id].comp && free !== undefined && Number.isFinite(free)) return free;
  if (id === 'Fe3') return Math.min(-6, 4 - 3 * pHof(st));
  return missing;
}

/**
 * Nernst potential of a half-reaction in the beaker, V:
 * E = E° + 0.0592 · (T/298.15) / n · (Σ ν_ox log a − Σ ν_red log a), T in K.
 * @param {any} st
 * @param {string} half id in HALF
 */
export function nernst(st, half) {
  const h = HALF[half];
  let q = 0;
  for (const id in h.ox) q += h.ox[id] * logActivity(st, id);
  for (const id in h.red) q -= h.red[id] * logActivity(st, id);
  return h.E + ((0.0592 * (st.t + 273.15)) / 298.15 / h.n) * q;
}

/**
 * How many times one side of a half-reaction is present: min over its species of amount/ν (mol),
 * protons aside; 0 when the side holds an escaping gas, Infinity when nothing limits it.
 * With `dissolved`, a component counts only with what is in solution, not what its solids hold:
 * an oxidant lying as a powder (CuO, Cu(OH)₂) only reaches a metal through its dissolved trace.
 * @param {any} st
 * @param {Record<string, number>} side
 * @param {boolean} [dissolved]
 */
export function avail(st, side, dissolved = false) {
  let a = Infinity;
  for (const id in side) {
    if (id === 'H') continue;
    if (id[0] === '!') return 0;
    const have = id[0] === '@' ? st.in[id] || 0 : dissolved ? inSolution(st, id) : st.T[id] || 0;
    a = Math.min(a, have / side[id]);
  }
  return a;
}

/**
 * mol of a component in solution: its total less what the solids of the last equilibrium hold.
 * @param {any} st
 * @param {string} id component id
 */
function inSolution(st, id) {
  let n = st.T[id] || 0;
  const s = st.eq && st.eq.s;
  if (s) {
    for (const sid in s) {
      const c = SP[sid] && SP[sid].c;
      if (c && c[id]) n -= s[sid] * c[id];
    }
  }
  return Math.max(0, n);
}

/**
 * Free acid, mol: the proton total less what dichromate carries as two protons per two chromates.
 * @param {any} st
 */
function freeAcid(st) {
  return (st.T.H || 0) - (st.T.CrO4 || 0);
}

/** @param {any} st @param {string} id mol/L of a component total */
function conc(st, id) {
  return st.V > 0 ? (st.T[id] || 0) / st.V : 0;
}

/**
 * Whether an oxidant half may take electrons from a reductant half in this beaker.
 * @param {any} st
 * @param {string} o oxidant half id
 * @param {string} r reductant half id
 */
export function pairAllowed(st, o, r) {
  const win = PAIR[o] && PAIR[o][r];
  if (!win) return false;
  const pH = pHof(st);
  const inWin = pH >= win[0] && pH <= win[1];
  const byBase = win.length > 2 && ohOf(st) >= 10 ** (win[2] - 14);
  if (!inWin && !byBase) return false;
  if (o === 'P' && r === 'O2') {
    // Peroxide only falls apart on a catalyst: manganese dioxide, or iodide when not acidic.
    const mno2 = (st.in['@MnO2'] || 0) > 1e-6;
    const iodide = (st.T.I || 0) > 1e-5 && pH >= 5;
    if (!mno2 && !iodide) return false;
  }
  if (o === 'H' && r === 'Al' && conc(st, 'NO3') > 0.5 && pH < 1) return false;
  if (o === 'H' && METALS4.includes(r) && pH < 7) {
    if (freeAcid(st) <= 1e-6) return false;
    if (conc(st, 'NO3') > 0.05) return false;
  }
  if (o === 'NO' && (st.T.H || 0) <= 1e-6) return false;
  if (o === 'MnN' && r === 'MnD' && pH >= 10) return false;
  return true;
}

/** @param {any} st */
function snap(st) {
  return clone({ T: st.T, in: st.in, eq: st.eq, V: st.V });
}

/**
 * Moves e mol of electrons from the reductant half to the oxidant half on a copy, then settles it.
 * @param {any} st
 * @param {string} o
 * @param {string} r
 * @param {number} e mol electrons
 * @param {any} near the equilibrium of a trial close to this one, to start from
 */
function trial(st, o, r, e, near) {
  const ho = HALF[o];
  const hr = HALF[r];
  const t = {
    ...st,
    T: { ...st.T },
    in: { ...st.in },
    eq: st.eq,
  };
  /** @type {Record<string, number>} */
  const gas = {};
  /** @param {string} id @param {number} d */
  const add = (id, d) => {
    if (id[0] === '!') {
      if (d > 0) gas[id] = (gas[id] || 0) + d;
    } else if (id[0] === '@') {
      const v = (t.in[id] || 0) + d;
      if (v < 1e-9) delete t.in[id];
      else t.in[id] = v;
    } else {
      t.T[id] = (t.T[id] || 0) + d;
    }
  };
  const xo = e / ho.n;
  const xr = e / hr.n;
  for (const id in ho.ox) add(id, -xo * ho.ox[id]);
  for (const id in ho.red) add(id, xo * ho.red[id]);
  for (const id in hr.red) add(id, -xr * hr.red[id]);
  for (const id in hr.ox) add(id, xr * hr.ox[id]);
  for (const id in t.T) if (id !== 'H' && t.T[id] < 0 && t.T[id] > -1e-12) t.T[id] = 0;
  settle(t, gas, near);
  return { st: t, gas };
}

/** The pair with the largest potential difference above MIN_DE, or null. @param {any} st */
function choose(st) {
  let best = null;
  for (const o in PAIR) {
    const ao = avail(st, HALF[o].ox, true);
    if (!(ao >= 2e-8)) continue;
    const Eo = nernst(st, o);
    for (const r in PAIR[o]) {
      if (!(avail(st, HALF[r].red) >= 2e-8)) continue;
      if (!pairAllowed(st, o, r)) continue;
      const dE = Eo - nernst(st, r);
      if (!(dE > MIN_DE)) continue;
      // Sodium and calcium with water react before anything else can.
      const rank = dE + (o === 'H' && (r === 'Na' || r === 'Ca') ? 9 : 0);
      if (!best || rank > best.rank) best = { o, r, dE, rank };
    }
  }
  return best;
}

/**
 * Electrons the chosen pair may move at most in one step, mol.
 * @param {any} st
 * @param {string} o
 * @param {string} r
 */
function electronCap(st, o, r) {
  const ho = HALF[o];
  const hr = HALF[r];
  const ao = avail(st, ho.ox, true);
  let e = Math.min(ao === Infinity ? 1e9 : ao * ho.n, avail(st, hr.red) * hr.n);
  if (o === 'P' && r === 'O2') return st.T.H2O2 || 0;
  const pH = pHof(st);
  const fa = freeAcid(st);
  if (o === 'H' && METALS4.includes(r) && pH < 7) e = Math.min(e, fa);
  if (o === 'H' && (r === 'Na' || r === 'Ca') && fa > 1e-6) e = Math.min(e, fa);
  const oh = ohOf(st);
  if (o === 'H' && (r === 'Al' || r === 'Zn') && oh > 0.005) e = Math.min(e, 0.995 * oh * st.V * (r === 'Al' ? 3 : 1));
  if (o === 'NO') e = Math.min(e, 0.75 * (st.T.H || 0));
  if (o === 'CuI') e = Math.min(e, 0.5 * (st.T.I || 0));
  if (o === 'MnN' && r === 'MnD') e = Math.min(e, 3 * (st.T.MnO4 || 0), 2 * (st.T.Mn2 || 0));
  return Math.max(0, e);
}

/**
 * Runs electron transfers until no allowed pair has more than 0.05 V left, at most 14 steps.
 * Changes st in place (totals, inert solids, equilibrium); adds gases to gasOut and steps to log.
 * @param {any} st beaker with a current equilibrium
 * @param {Record<string, number>} gasOut gas id → mol that left
 * @param {RedoxStep[]} log
 */
export function runRedox(st, gasOut, log) {
  for (let step = 0; step < MAX_STEPS; step++) {
    if (!st.eq) return;
    const pick = choose(st);
    if (!pick) return;
    const { o, r, dE } = pick;
    const decompose = o === 'P' && r === 'O2';
    let e = electronCap(st, o, r);
    if (e < 1e-9) return;
    const win = PAIR[o][r];
    /**
     * Whether a trial is good (it converged, the pair is still allowed and its potential
     * difference is above the threshold), and its lean: a measure above zero where it is good and
     * below where it is not, which moves smoothly with the electrons (the potential difference
     * over the threshold, or the distance to the edge of the pair's pH or hydroxide window where
     * that comes first); null where the trial stops for another reason, which no interpolation
     * can follow.
     * @param {{ st: any }} tr
     * @returns {{ good: boolean, lean: number | null }}
     */
    const judge = (tr) => {
      if (!tr.st.eq.ok) return { good: false, lean: null };
      const diff = nernst(tr.st, o) - nernst(tr.st, r);
      const good = pairAllowed(tr.st, o, r) && diff > MIN_DE;
      const pH = tr.st.eq.pH;
      let w = Math.min(pH - win[0], win[1] - pH);
      if (win.length > 2) w = Math.max(w, Math.log10(ohOf(tr.st)) - (win[2] - 14));
      const g = Math.min(diff - MIN_DE, w);
      return { good, lean: good === g > 0 && Number.isFinite(g) ? g : null };
    };
    /** @type {{ st: any, gas: Record<string, number> } | null} */
    let res = trial(st, o, r, e, st.eq);
    const first = judge(res);
    if (!decompose && !first.good) {
      // The pair stops where its potential difference falls to the threshold: keep the good end.
      // The end is found to the width that BISECT halvings would leave, by regula falsi on the
      // lean of the two ends, with the Illinois halving of an end that stays (a curved potential
      // would otherwise creep up on the crossing from one side). Where the last two trials did
      // not halve the interval, or a lean is unknown, the trial halves it instead.
      const width = e / 2 ** BISECT;
      let lo = 0;
      let hi = e;
      let gLo = judge({ st }).lean;
      let gHi = first.lean;
      let wLo = 1;
      let wHi = 1;
      let moved = 0;
      let span1 = Infinity;
      let span2 = Infinity;
      /** @type {{ st: any, gas: Record<string, number> } | null} */
      let loRes = null;
      let hiRes = res;
      for (let j = 0; hi - lo > width && j < 3 * BISECT; j++) {
        const span = hi - lo;
        let mid = (lo + hi) / 2;
        if (gLo !== null && gHi !== null) {
          const falsi = (hi * wLo * gLo - lo * wHi * gHi) / (wLo * gLo - wHi * gHi);
          // A crossing within the final width of an end is closed at once, half that width from
          // the end, so that the next interval is the final one whichever side it falls on.
          const closing = falsi - lo < width || hi - falsi < width;
          if (Number.isFinite(falsi) && (closing || span <= span2 / 2)) {
            mid = Math.min(hi - width / 2, Math.max(lo + width / 2, falsi));
          }
        }
        span2 = span1;
        span1 = span;
        // Each trial starts from the answer at the good end of the interval (the beaker itself
        // while that end is still 0), which always converged.
        const m = trial(st, o, r, mid, loRes ? loRes.st.eq : st.eq);
        const { good, lean } = judge(m);
        if (good) {
          lo = mid;
          gLo = lean;
          loRes = m;
          wLo = 1;
          if (moved < 0) wHi /= 2;
          moved = -1;
        } else {
          hi = mid;
          gHi = lean;
          hiRes = m;
          wHi = 1;
          if (moved > 0) wLo /= 2;
          moved = 1;
        }
      }
      if (hiRes.st.eq.ok) {
        e = hi;
        res = hiRes;
      } else {
        e = lo;
        res = loRes;
      }
    }
    if (!res || e < 1e-9) return;
    const pre = e > 3e-7 ? snap(st) : null;
    st.T = res.st.T;
    st.in = res.st.in;
    st.eq = res.st.eq;
    for (const g in res.gas) gasOut[g] = (gasOut[g] || 0) + res.gas[g];
    if (pre) {
      log.push({
        type: 'redox',
        o,
        r,
        e,
        dE,
        Eo: HALF[o].show ?? HALF[o].E,
        Er: HALF[r].show ?? HALF[r].E,
        pre,
        post: snap(st),
        gas: { ...res.gas },
      });
    }
  }
}
