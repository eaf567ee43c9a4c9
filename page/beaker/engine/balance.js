// @ts-check
// Balancing a reaction from what changed: proton transfers over the pKa table, the nominal
// composition, the species that carries most of a component, and whole coefficients that close
// charge and every element. Amounts mol, concentrations mol/L.

import { SP, COMP } from './data.js';
import { MINOR, MINOR_SET, compOf, bump, gcd } from './species.js';

/**
 * @typedef {import('./species.js').Terms} Terms
 * @typedef {import('./species.js').IonicEquation} IonicEquation
 * @typedef {import('./species.js').Amounts} Amounts
 */

/** Acid/base pairs with pKa, strongest acid first. */
/** @type {[string, string, number][]} */
export const PKA = [
  ['H', 'H2O', -1.7],
  ['SO2', 'HSO3', 1.85],
  ['HSO4', 'SO4', 1.99],
  ['H3PO4', 'H2PO4', 2.15],
  ['HAc', 'Ac', 4.76],
  ['CO2', 'HCO3', 6.35],
  ['HCrO4', 'CrO4', 6.5],
  ['H2PO4', 'HPO4', 7.2],
  ['HSO3', 'SO3', 7.2],
  ['NH4', 'NH3', 9.25],
  ['HCO3', 'CO3', 10.33],
  ['HPO4', 'PO4', 12.35],
  ['H2O', 'OH', 15.7],
];

const COMP_IDS = Object.keys(COMP);
const EPS = 1e-9;

/**
 * Moves acid onto base, strongest first, while their pKa differ by 1.5 or more (at most 14 times).
 * @param {Record<string, number>} amounts species id → mol, changed in place
 * @param {number} [threshold] mol below which a species counts as absent
 * @param {(acid: [string, string, number], base: [string, string, number], x: number) => void} [cb]
 */
export function neutralise(amounts, threshold = 1e-9, cb) {
  for (let i = 0; i < 14; i++) {
    const acid = PKA.find((r) => r[0] !== 'H2O' && (amounts[r[0]] || 0) > threshold);
    let base = null;
    for (let j = PKA.length - 1; j >= 0; j--) {
      const r = PKA[j];
      if (r[1] !== 'H2O' && (amounts[r[1]] || 0) > threshold) {
        base = r;
        break;
      }
    }
    if (!acid || !base || base[2] - acid[2] < 1.5) return amounts;
    const x = Math.min(amounts[acid[0]], amounts[base[1]]);
    bump(amounts, acid[0], -x);
    bump(amounts, base[1], -x);
    bump(amounts, acid[1], x);
    bump(amounts, base[0], x);
    if (cb) cb(acid, base, x);
  }
  return amounts;
}

/**
 * Adds amounts to a nominal composition: minor hydroxo complexes go back to their metal (their
 * hydroxide taken from the protons, not below 0), then acids are neutralised over the pKa table.
 * @param {Record<string, number>} nz nominal composition, changed in place
 * @param {Record<string, number>} aq dissolved species → mol
 * @param {Record<string, number>} [s] solids → mol
 */
export function foldNominal(nz, aq, s) {
  /** @type {Record<string, number>} */
  const local = { ...aq, ...(s || {}) };
  for (const id of MINOR) {
    const x = local[id] || 0;
    const c = compOf(id);
    if (!(x > 0) || !((c.H || 0) < 0)) continue;
    const metal = Object.keys(c).find((k) => k !== 'H');
    if (!metal) continue;
    delete local[id];
    bump(local, metal, x * c[metal]);
    local.H = Math.max(0, (local.H || 0) + x * c.H);
  }
  neutralise(local);
  for (const id in local) if (id !== 'H2O' && local[id]) bump(nz, id, local[id]);
  return nz;
}

/**
 * The species that holds most of a component: the component with its minor complexes, or any
 * other species by amount × coefficient; the component on ties.
 * @param {string} comp component id
 * @param {Amounts} am
 */
export function dominantCarrier(comp, am) {
  let self = 0;
  let best = comp;
  let bestV = -Infinity;
  const consider = (/** @type {Record<string, number>} */ m) => {
    for (const id in m) {
      const c = compOf(id);
      if (!((c[comp] || 0) > 0)) continue;
      const v = m[id] * c[comp];
      if (id === comp || MINOR_SET.has(id)) {
        if (m === am.aq) self += v;
        else if (v > bestV) {
          best = id;
          bestV = v;
        }
      } else if (v > bestV) {
        best = id;
        bestV = v;
      }
    }
  };
  consider(am.aq || {});
  consider(am.s || {});
  consider(am.g || {});
  return bestV > self ? best : comp;
}

/** Component sums of a side. @param {Terms} side */
export function compSum(side) {
  /** @type {Record<string, number>} */
  const m = {};
  for (const id in side) {
    const c = compOf(id);
    for (const k in c) bump(m, k, side[id] * c[k]);
  }
  return m;
}

/** @param {Terms} side */
function oxygens(side) {
  let o = 0;
  for (const id in side) o += side[id] * ((SP[id] && SP[id].el.O) || 0);
  return o;
}

/**
 * Cancels species on both sides, balances oxygen with water, drops tiny terms and makes the
 * coefficients whole (the smallest multiplier 1…60, then divided by the gcd).
 * @param {Terms} L
 * @param {Terms} R
 * @returns {IonicEquation}
 */
export function finish(L, R) {
  // No reaction forms a proton and a hydroxide together, nor ammonium and hydroxide: they would
  // meet at once as water, and as ammonia and water.
  const w = Math.min(R.H || 0, R.OH || 0);
  if (w > 0) {
    R.H -= w;
    R.OH -= w;
  }
  const n = Math.min(R.NH4 || 0, R.OH || 0);
  if (n > 0) {
    R.NH4 -= n;
    R.OH -= n;
    R.NH3 = (R.NH3 || 0) + n;
  }
  for (const id of Object.keys(L)) {
    if (R[id] === undefined) continue;
    const m = Math.min(L[id], R[id]);
    L[id] -= m;
    R[id] -= m;
  }
  delete L.H2O;
  delete R.H2O;
  const dO = oxygens(L) - oxygens(R);
  if (dO > 1e-9) R.H2O = dO;
  else if (dO < -1e-9) L.H2O = -dO;
  for (const side of [L, R]) for (const id of Object.keys(side)) if (!(side[id] > 1e-7)) delete side[id];
  const vals = [...Object.values(L), ...Object.values(R)];
  let mult = 61;
  for (let m = 1; m <= 60; m++) {
    if (vals.every((v) => Math.abs(v * m - Math.round(v * m)) < 1e-5)) {
      mult = m;
      break;
    }
  }
  let g = 0;
  for (const v of vals) g = gcd(g, Math.round(v * mult));
  if (!g) g = 1;
  /** @type {Terms} */
  const L2 = {};
  /** @type {Terms} */
  const R2 = {};
  for (const id in L) {
    const v = Math.round(L[id] * mult) / g;
    if (v) L2[id] = v;
  }
  for (const id in R) {
    const v = Math.round(R[id] * mult) / g;
    if (v) R2[id] = v;
  }
  return { L: L2, R: R2, k: mult / g, bal: balanced(L2, R2) };
}

/** Charge and every element within 1e-6. @param {Terms} L @param {Terms} R */
export function balanced(L, R) {
  /** @type {Record<string, number>} */
  const d = {};
  let q = 0;
  for (const [side, sgn] of /** @type {[Terms, number][]} */ ([
    [L, 1],
    [R, -1],
  ])) {
    for (const id in side) {
      const sp = SP[id];
      if (!sp) return false;
      q += sgn * side[id] * sp.q;
      for (const e in sp.el) bump(d, e, sgn * side[id] * sp.el[e]);
    }
  }
  if (Math.abs(q) > 1e-6) return false;
  return Object.values(d).every((v) => Math.abs(v) <= 1e-6);
}

/**
 * @typedef {{ conc?: Record<string, number>, co2?: boolean, newOH?: boolean, splitHSO4?: boolean }} BalanceOpts
 */

const ACID_PAIRS = [
  ['HSO4', 'SO4'],
  ['HAc', 'Ac'],
  ['H3PO4', 'H2PO4'],
  ['CO2', 'HCO3'],
  ['NH4', 'NH3'],
  ['HCO3', 'CO3'],
];
const BASE_PAIRS = [
  ['OH', 'H2O'],
  ['PO4', 'HPO4'],
  ['CO3', 'HCO3'],
  ['NH3', 'NH4'],
  ['SO3', 'HSO3'],
  ['HCO3', 'CO2'],
  ['Ac', 'HAc'],
];

/**
 * Completes a reaction from its known terms: every component is carried over by the species that
 * holds most of it, protons by the acid or base at hand, oxygen by water.
 * @param {Terms} L known reactants
 * @param {Terms} R known products
 * @param {Amounts} before amounts the reactants come from
 * @param {Amounts} after amounts the products go to
 * @param {Record<string, number> | null} [seed] starting component imbalance
 * @param {BalanceOpts} [opt]
 * @returns {IonicEquation}
 */
export function balanceIonic(L, R, before, after, seed, opt = {}) {
  L = { ...L };
  R = { ...R };
  /** @type {Record<string, number>} */
  const imb = { ...(seed || {}) };
  const sl = compSum(L);
  const sr = compSum(R);
  for (const k in sl) bump(imb, k, sl[k]);
  for (const k in sr) bump(imb, k, -sr[k]);
  for (let i = 0; i < 12; i++) {
    const comp = COMP_IDS.find((k) => k !== 'H' && Math.abs(imb[k] || 0) > EPS);
    if (!comp) break;
    const d = imb[comp];
    const carrier = i >= 9 ? comp : dominantCarrier(comp, d > 0 ? after : before);
    const c = compOf(carrier);
    const x = Math.abs(d) / c[comp];
    const side = d > 0 ? R : L;
    bump(side, carrier, x);
    for (const k in c) bump(imb, k, (d > 0 ? -1 : 1) * x * c[k]);
  }
  const cx = opt.conc || {};
  const cc = (/** @type {string} */ id) => cx[id] || 0;
  const hp = cc('H');
  const oh = cc('OH');
  const dH = imb.H || 0;
  if (dH < -EPS) {
    // Protons short on the left: an acid at hand gives them, else H⁺, else OH⁻ is made.
    const x = -dH;
    // The acid's base must exist in the solution too: at pH 5 hydrogen carbonate does not give
    // carbonate, whatever its amount.
    const pair = ACID_PAIRS.find(
      ([a, b]) => cc(a) > 1e-5 && cc(a) > 3 * hp && cc(a) > oh && !(a === 'CO2' && R.CO2g) && !R[a] && cc(b) > 1e-5,
    );
    if (pair) {
      bump(L, pair[0], x);
      bump(R, pair[1], x);
    } else if (hp > 1e-9 && hp > 10 * oh) bump(L, 'H', x);
    else bump(R, 'OH', x);
  } else if (dH > EPS) {
    // Protons left over: carbon dioxide leaves, or a base at hand takes them, else H⁺ is made.
    const x = dH;
    const co3 = cc('CO3');
    const hco3 = cc('HCO3');
    if (opt.co2 && (co3 > 1e-5 || hco3 > 1e-5) && oh < 1e-4) {
      if (hco3 >= co3) {
        bump(L, 'HCO3', x);
        bump(R, 'CO2g', x);
      } else {
        bump(L, 'CO3', x / 2);
        bump(R, 'CO2g', x / 2);
      }
    } else if (opt.newOH) bump(L, 'OH', x);
    else {
      const nh3 = cc('NH3');
      const pair = BASE_PAIRS.find(([b]) => {
        if (!(cc(b) > 1e-5)) return false;
        if (b === 'SO3' && L.SO3) return false;
        if (b === 'OH') return (oh > 1e-4 || !(nh3 > 1e-5)) && oh * 20 > co3 && oh * 20 > nh3;
        return true;
      });
      if (pair) {
        bump(L, pair[0], x);
        if (pair[1] !== 'H2O') bump(R, pair[1], x);
      } else bump(R, 'H', x);
    }
  }
  if (opt.splitHSO4) {
    for (const side of [L, R]) {
      const x = side.HSO4;
      if (!x) continue;
      delete side.HSO4;
      bump(side, 'H', x);
      bump(side, 'SO4', x);
    }
  }
  // H⁺ and OH⁻ that end on one side (acid used where hydroxide is made) are water.
  for (const side of [L, R]) {
    const m = Math.min(side.H || 0, side.OH || 0);
    if (m > 0) {
      side.H -= m;
      side.OH -= m;
    }
  }
  return finish(L, R);
}
