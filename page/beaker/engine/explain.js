// @ts-check
// What happened in a pour, as reactions: each read off the change between before and after and
// balanced from the species' compositions, then written as ionic and molecular equations.
// Amounts mol, concentrations mol/L.

import { SP, COMP } from './data.js';
import { fmt } from './formula.js';
import { HALF } from './redox.js';

/**
 * @typedef {Record<string, number>} Terms species id → coefficient
 * @typedef {{ L: Terms, R: Terms, k: number, bal: boolean }} IonicEquation
 * @typedef {{ aq: Record<string, number>, s: Record<string, number>, g: Record<string, number> }} Amounts
 */

/** Minor complexes: counted with their metal, never counter-ions. */
export const MINOR = [
  'CuOH', 'ZnOH', 'Fe2OH', 'FeOH', 'FeOH2', 'AlOH', 'CrOH', 'PbOH', 'FeS', 'AlSO4',
  'CuN1', 'CuN2', 'CuN3', 'AgN1', 'ZnN2', 'HCrO4', 'I3',
];
const MINOR_SET = new Set(MINOR);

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

/** Complexes worth an event of their own when they form (the zinc ammine is the third). */
export const COMPLEX_SHOWN = ['CuN4', 'AgN2', 'ZnN4', 'FeSCN', 'I3', 'Cr2O7', 'AlOH4', 'ZnOH4', 'CrOH4', 'PbOH3'];
/** Complex ions written in square brackets in salt formulas. */
export const BRACKET = ['AlOH4', 'ZnOH4', 'PbOH3', 'CrOH4', 'CuN4', 'AgN2', 'ZnN4'];
const BRACKET_SET = new Set(BRACKET);

const COMP_IDS = Object.keys(COMP);
/** Soluble gas → its dissolved form. */
/** @type {Record<string, string>} */
const GAS_DISSOLVED = { CO2g: 'CO2', SO2g: 'SO2', NH3g: 'NH3', Cl2g: 'Cl2' };
const EPS = 1e-9;
/** The left side's mark for a solid, where the right side has "↓". */
const SOLID_MARK = '(s)';
const PLUS = ' + ';
const ARROW = ' → ';

/** @param {string} id */
const compOf = (id) => (SP[id] && SP[id].c) || {};
/** @param {string} id */
const chargeOf = (id) => (SP[id] ? SP[id].q : 0);
/** @param {string} id */
const isGas = (id) => !!SP[id] && SP[id].kind === 'g';
/** @param {string} id */
const isPpt = (id) => !!SP[id] && SP[id].kind === 's';
/** @param {string} id an inert solid that is not a metal (MnO2, CuI) */
const isInertNonMetal = (id) => id[0] === '@' && !(SP[id] && SP[id].metal);
/** @param {string} id */
const isSolidLike = (id) => isPpt(id) || id[0] === '@';
/** @param {string} id one element, no charge: metals, H2, O2, I2, Br2, Cl2 */
function isElement(id) {
  const sp = SP[id];
  return !!sp && sp.q === 0 && id !== 'H2O' && Object.keys(sp.el).length === 1;
}

/** @param {Record<string, number>} m @param {string} id @param {number} d */
function bump(m, id, d) {
  m[id] = (m[id] || 0) + d;
}

/** @param {number} a @param {number} b */
function gcd(a, b) {
  a = Math.abs(a);
  b = Math.abs(b);
  while (b) [a, b] = [b, a % b];
  return a;
}
/** @param {number} a @param {number} b */
const lcm = (a, b) => (a / gcd(a, b)) * b;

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
function compSum(side) {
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
  for (const [side, sgn] of /** @type {[Terms, number][]} */ ([[L, 1], [R, -1]])) {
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

const ACID_PAIRS = [['HSO4', 'SO4'], ['HAc', 'Ac'], ['H3PO4', 'H2PO4'], ['CO2', 'HCO3'], ['NH4', 'NH3'], ['HCO3', 'CO3']];
const BASE_PAIRS = [['OH', 'H2O'], ['PO4', 'HPO4'], ['CO3', 'HCO3'], ['NH3', 'NH4'], ['SO3', 'HSO3'], ['HCO3', 'CO2'], ['Ac', 'HAc']];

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
      ([a, b]) =>
        cc(a) > 1e-5 && cc(a) > 3 * hp && cc(a) > oh && !(a === 'CO2' && R.CO2g) && !R[a] && cc(b) > 1e-5,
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

/** Amounts of a state's equilibrium, mol; gases given apart. @returns {Amounts} */
function amountsOf(eq, V, gases) {
  /** @type {Record<string, number>} */
  const aq = {};
  if (eq) for (const id in eq.aq) aq[id] = eq.aq[id] * V;
  return { aq, s: { ...((eq && eq.s) || {}) }, g: { ...(gases || {}) } };
}

/**
 * @typedef {{ type: string, eq?: IonicEquation, n?: number, id?: string, f?: string, left?: number,
 *   pH?: number, o?: string, r?: string, Eo?: number, Er?: number, dE?: number, cat?: string | null,
 *   a?: string, b?: string, mol?: string | null, dup?: boolean, same?: boolean }} ReactionEvent
 */

/**
 * Applies an event to running amounts and the nominal composition: reactants used, products made.
 * @param {{ aq: any, s: any, g: any, in: any }} run
 * @param {Record<string, number>} nz
 * @param {IonicEquation} eq
 * @param {number} n mol of the written equation
 */
function applyEvent(run, nz, eq, n) {
  for (const [side, sgn] of /** @type {[Terms, number][]} */ ([[eq.L, -1], [eq.R, 1]])) {
    for (const id in side) {
      if (id === 'H2O') continue;
      const d = sgn * n * side[id];
      const sp = SP[id];
      if (!sp) continue;
      if (id[0] === '@') bump(run.in, id, d);
      else if (sp.kind === 'g') bump(run.g, id, d);
      else if (sp.kind === 's') {
        bump(run.s, id, d);
        bump(nz, id, d);
      } else {
        bump(run.aq, id, d);
        bump(nz, id, d);
      }
    }
  }
}

/**
 * The reactions of a pour or a heating, in a fixed order: dissolving solids, redox, solids
 * dissolving, precipitates, gases, complexes, dichromate to chromate, proton transfers.
 * @param {any} before the report's `before`
 * @param {any} st the beaker after
 * @param {Record<string, number>} gases gas id → mol that left
 * @param {any[]} log redox steps
 * @returns {ReactionEvent[]}
 */
export function buildEvents(before, st, gases, log) {
  /** @type {ReactionEvent[]} */
  const ev = [];
  const V = st.V;
  const eq = st.eq || { aq: {}, s: {}, pH: 7, ok: false };
  const after = amountsOf(eq, V, gases);
  const run = {
    aq: { ...before.aq },
    s: { ...before.s },
    g: {},
    in: { ...(before.in || {}) },
  };
  /** @type {Record<string, number>} */
  const nz = { ...(before.nz || {}) };
  const hadRedox = log.length > 0;
  const co2Left = (gases.CO2g || 0) > 2e-6;
  const opt = {
    conc: eq.aq,
    co2: co2Left,
    newOH: log.some((s) => s.o === 'H' && (s.r === 'Na' || s.r === 'Ca')),
  };
  const liveRun = () => ({ aq: run.aq, s: run.s, g: run.g });

  for (const r of before.raw || []) ev.push({ type: 'raw', f: r.f, n: r.n });

  for (const step of log) {
    const e = redoxEvent(step, before, st, opt);
    if (!e) continue;
    ev.push(e);
    applyEvent(run, nz, /** @type {IonicEquation} */ (e.eq), /** @type {number} */ (e.n));
  }

  // Solids that dissolved.
  /** @type {Set<string>} */
  const disMade = new Set();
  for (const id of Object.keys(before.s)) {
    if (!isPpt(id)) continue;
    // What redox made (iodine) or used (iron(II) hydroxide) is not a solid dissolving.
    const was = Math.min(before.s[id] || 0, run.s[id] || 0);
    const now = after.s[id] || 0;
    const fell = was - now;
    if (!(fell > 2e-6 && fell > 0.01 * was)) continue;
    const aft = { aq: after.aq, s: { ...after.s }, g: after.g };
    delete aft.s[id];
    const q = balanceIonic({ [id]: 1 }, {}, liveRun(), aft, null, opt);
    const n = fell / q.k;
    ev.push({ type: 'dis', id, eq: q, n, left: now });
    for (const p in q.R) if (isPpt(p)) disMade.add(p);
    applyEvent(run, nz, q, n);
  }

  // Solids that formed.
  const limeIn = (before.raw || []).some((/** @type {any} */ r) => r.f === 'CaO') || log.some((s) => s.r === 'Ca');
  for (const id of Object.keys(after.s)) {
    const was = run.s[id] || 0;
    const grown = after.s[id] - was;
    if (!(grown > 2e-6 && grown > 0.03 * was)) continue;
    if (id === 'I2s' && hadRedox) continue;
    if (id === 'CaOH2' && limeIn) continue;
    if (disMade.has(id)) continue;
    const q = balanceIonic({}, { [id]: 1 }, liveRun(), after, null, opt);
    const n = grown / q.k;
    ev.push({ type: 'ppt', id, eq: q, n });
    applyEvent(run, nz, q, n);
  }

  // Gases that left beyond what the reactions above made.
  for (const id of Object.keys(gases)) {
    if (!isGas(id) || !SP[id].c) continue;
    const extra = gases[id] - (run.g[id] || 0);
    if (!(extra > 2e-6)) continue;
    // A gas that was already dissolved simply escapes (CO2 from a warmed soda water); writing
    // it from the largest carbonate holder would have limestone give off CO2 and leave Ca(OH)2.
    const dissolved = GAS_DISSOLVED[id];
    const escapes = dissolved && (run.aq[dissolved] || 0) >= 0.5 * extra;
    const q = balanceIonic(escapes ? { [dissolved]: 1 } : {}, { [id]: 1 }, liveRun(), after, null, opt);
    const n = extra / q.k;
    ev.push({ type: 'gas', id, eq: q, n });
    applyEvent(run, nz, q, n);
  }

  if (!hadRedox) {
    for (const id of COMPLEX_SHOWN) {
      // A running amount below zero is bookkeeping (a precipitate written from Cr2O7 that was
      // partly HCrO4), not a complex that was there and came back.
      const grown = (after.aq[id] || 0) - Math.max(0, run.aq[id] || 0);
      if (!(grown > 2e-6)) continue;
      const c = compOf(id);
      const main = Object.keys(c).find((k) => k !== 'H');
      if (!main || !(grown * c[main] > 0.02 * (st.T[main] || 0))) continue;
      if (id === 'AlOH4' && (st.T.NH3 || 0) > 1e-5 && (after.aq.AlOH4 || 0) < 0.5 * (st.T.Al || 0)) continue;
      // Dichromate does not take its chromate from a chromate that precipitated in this very pour
      // (Ag2CrO4 just formed does not redissolve into Cr2O7²⁻); an amphoteric hydroxide or
      // copper hydroxide that just formed may well dissolve into its complex.
      const src = liveRun();
      if (id === 'Cr2O7') {
        src.s = { ...src.s };
        for (const p of Object.keys(src.s)) if ((after.s[p] || 0) > (before.s[p] || 0)) delete src.s[p];
      }
      const q = balanceIonic({}, { [id]: 1 }, src, after, null, opt);
      // Dichromate forms from chromate only with acid; an equation that makes hydroxide with it
      // has found no proton source and would teach the reverse of what happens.
      if (id === 'Cr2O7' && q.R.OH) continue;
      const n = grown / q.k;
      ev.push({ type: 'cplx', id, eq: q, n });
      applyEvent(run, nz, q, n);
    }
    const fell = (run.aq.Cr2O7 || 0) - (after.aq.Cr2O7 || 0);
    if (eq.pH > 6.3 && fell > 2e-6) {
      const q = balanceIonic({ Cr2O7: 1 }, { CrO4: 2 }, liveRun(), after, null, opt);
      if (!q.R.H) {
        const n = fell / q.k;
        ev.push({ type: 'chrom', id: 'CrO4', eq: q, n });
        applyEvent(run, nz, q, n);
      }
    }
  }

  // Proton transfers left in the nominal composition.
  let big = 0;
  for (const [a, b] of PKA) {
    if (a !== 'H2O') big = Math.max(big, nz[a] || 0);
    if (b !== 'H2O') big = Math.max(big, nz[b] || 0);
  }
  neutralise(nz, Math.max(1e-5, 0.03 * big), (acid, base, x) => {
    /** @type {Terms} */
    const L = {};
    /** @type {Terms} */
    const R = {};
    for (const [side, id] of /** @type {[Terms, string][]} */ ([[L, acid[0]], [L, base[1]], [R, acid[1]], [R, base[0]]])) {
      if (id !== 'H2O') bump(side, id, 1);
    }
    const q = finish(L, R);
    ev.push({ type: 'ab', eq: q, n: x / q.k, a: acid[0], b: base[1] });
  });

  mergeHydrolysis(ev);

  // Counter-ions are looked up in the nominal composition as the reactions left it.
  const written = { ...before, nz };
  /** @type {Set<string>} */
  const seen = new Set();
  for (const e of ev) {
    if (!e.eq || !e.eq.bal) continue;
    e.mol = molecularText(e.eq, st, written);
    if (e.mol) {
      if (seen.has(e.mol)) e.dup = true;
      seen.add(e.mol);
    }
  }
  const hasSolidEvent = ev.some((e) => e.type === 'ppt' || e.type === 'dis');
  for (const e of ev) if (e.type === 'ab' && e.mol && e.mol.includes('↓') && hasSolidEvent) e.same = true;

  const gasAcid = new Set();
  if ((gases.CO2g || 0) > 2e-6) gasAcid.add('CO2');
  if ((gases.SO2g || 0) > 2e-6) gasAcid.add('SO2');
  return ev.filter((e) => {
    if (e.type === 'raw') return true;
    if (!e.eq || !(/** @type {number} */ (e.n) > 0) || !Object.keys(e.eq.L).length) return false;
    // An equation the balancer could not close (coefficients like 159 and 587 that do not add
    // up) would be shown as if it were true: better no equation than a wrong one.
    if (!e.eq.bal) return false;
    if (e.dup && (e.type === 'redox' || e.type === 'ab')) return false;
    if (e.type === 'ab') {
      const R = e.eq.R;
      const n = /** @type {number} */ (e.n);
      if (R.HSO4 || R.HCrO4 || e.eq.L.HCrO4) return false;
      for (const g of gasAcid) if (R[g]) return false;
      for (const id of ['CO3', 'HCO3', 'SO3', 'HSO3']) {
        if (R[id] && (after.aq[id] || 0) < 0.5 * n * R[id]) return false;
      }
    }
    return true;
  });
}

/**
 * The written equation of one redox step.
 * @param {any} step RedoxStep
 * @param {any} before
 * @param {any} st
 * @param {BalanceOpts} opt
 * @returns {ReactionEvent | null}
 */
function redoxEvent(step, before, st, opt) {
  const ho = HALF[step.o];
  const hr = HALF[step.r];
  const l = lcm(ho.n, hr.n);
  const a = l / ho.n;
  const b = l / hr.n;
  /** @type {Terms} */
  const rawL = {};
  /** @type {Terms} */
  const rawR = {};
  for (const id in ho.ox) bump(rawL, id, a * ho.ox[id]);
  for (const id in hr.red) bump(rawL, id, b * hr.red[id]);
  for (const id in ho.red) bump(rawR, id, a * ho.red[id]);
  for (const id in hr.ox) bump(rawR, id, b * hr.ox[id]);
  // Protons used by one half and made by the other are the same protons: only the difference
  // is taken from (or given to) the solution.
  const hBoth = Math.min(rawL.H || 0, rawR.H || 0);
  if (hBoth > 0) {
    rawL.H -= hBoth;
    rawR.H -= hBoth;
    if (!rawL.H) delete rawL.H;
    if (!rawR.H) delete rawR.H;
  }
  // The half-reactions change components into one another; that change is not to be "repaired".
  const seed = {};
  const sl = compSum(rawL);
  const sr = compSum(rawR);
  for (const k in sl) bump(seed, k, -sl[k]);
  for (const k in sr) bump(seed, k, sr[k]);

  const pre = amountsOf(step.pre.eq, step.pre.V, {});
  const post = amountsOf(step.post.eq, step.post.V, step.gas);
  const prePH = step.pre.eq ? step.pre.eq.pH : 7;
  const postPH = step.post.eq ? step.post.eq.pH : 7;
  const noFreeAcid = (step.pre.T.H || 0) - (step.pre.T.CrO4 || 0) <= 1e-6;
  const hCarrier = dominantCarrier('H', pre);
  // Where the protons come from water (sodium or calcium without free acid, or any metal in a
  // basic solution), water is the reactant and hydroxide a product: 2 Na + 2 H2O → 2 Na⁺ + 2 OH⁻ + H2.
  // Likewise in a solution that is not acid when the proton carrier holds too few protons for
  // the step: permanganate on iodide at pH 7 is MnO4⁻ + 2 H2O → MnO2 + 4 OH⁻, not "+ 4 H⁺".
  const needH = ((rawL.H || 0) * step.e) / l;
  const heldH = hCarrier === 'H' ? pre.aq.H || 0 : (pre.aq[hCarrier] || 0) * (compOf(hCarrier).H || 0);
  const water =
    (step.o === 'H' && (step.r === 'Na' || step.r === 'Ca') && noFreeAcid) || (prePH > 7 && hCarrier === 'H') ||
    (prePH > 6 && needH > 0 && heldH < 0.5 * needH);
  /** @type {Terms} */
  const L = {};
  /** @type {Terms} */
  const R = {};
  let waterOH = 0;
  for (const id in rawL) {
    const x = rawL[id];
    if (id === 'H') {
      if (water) {
        bump(L, 'H2O', x);
        waterOH += x;
      } else bump(L, hCarrier, x / compOf(hCarrier).H);
      continue;
    }
    if (id[0] === '@' || id[0] === '!' || !SP[id] || !SP[id].comp) {
      bump(L, id, x);
      continue;
    }
    const carrier = id === 'CrO4' && prePH < 6 ? 'Cr2O7' : dominantCarrier(id, pre);
    bump(L, carrier, x / compOf(carrier)[id]);
  }
  for (const id in rawR) {
    const x = rawR[id];
    if (id === 'H') {
      const c = dominantCarrier('H', post);
      // Protons made in a basic solution are hydroxide used up.
      if (c === 'H' && postPH > 7) bump(L, 'OH', x);
      else bump(R, c, x / compOf(c).H);
      continue;
    }
    if (id[0] === '@' || id[0] === '!' || !SP[id] || !SP[id].comp) {
      bump(R, id, x);
      continue;
    }
    const carrier =
      id === 'Fe3' && postPH > 5 && ((step.post.eq && step.post.eq.s.FeOH3) || 0) > 0 ? 'FeOH3' : dominantCarrier(id, post);
    bump(R, carrier, x / compOf(carrier)[id]);
  }
  if (waterOH) bump(R, 'OH', waterOH);
  const q = balanceIonic(L, R, pre, post, seed, {
    conc: (step.post.eq && step.post.eq.aq) || {},
    co2: false,
    newOH: false,
    splitHSO4: true,
  });
  let cat = null;
  if (step.o === 'P' && step.r === 'O2') {
    const mno2 = (before.in && before.in['@MnO2']) || (st.in && st.in['@MnO2']);
    cat = mno2 ? 'MnO2' : 'I^-';
  }
  return {
    type: 'redox',
    eq: q,
    n: step.e / l / q.k,
    pH: prePH,
    o: step.o,
    r: step.r,
    Eo: step.Eo,
    Er: step.Er,
    dE: step.dE,
    cat,
  };
}

/**
 * A precipitate written with H⁺ released and a reaction that takes those protons are one
 * reaction: Fe³⁺ + 3 H2O → Fe(OH)3 + 3 H⁺ with 3 H⁺ + 3 OH⁻ → 3 H2O is Fe³⁺ + 3 OH⁻ → Fe(OH)3.
 * @param {ReactionEvent[]} ev changed in place
 */
function mergeHydrolysis(ev) {
  for (let round = 0; round < 3; round++) {
    let done = false;
    for (const p of ev) {
      if (p.type !== 'ppt' || !p.eq || !p.eq.bal || !p.eq.R.H) continue;
      const hp = /** @type {number} */ (p.n) * p.eq.R.H;
      const other = ev.find(
        (o) =>
          o !== p && o.eq && o.eq.bal && o.type !== 'redox' && o.type !== 'raw' && o.eq.L.H &&
          Object.keys(o.eq.L).length < 4 &&
          Math.min(hp, /** @type {number} */ (o.n) * o.eq.L.H) / Math.max(hp, /** @type {number} */ (o.n) * o.eq.L.H) >= 0.6,
      );
      if (!other || !other.eq) continue;
      const a = other.eq.L.H;
      const b = p.eq.R.H;
      /** @type {Terms} */
      const L = {};
      /** @type {Terms} */
      const R = {};
      for (const id in p.eq.L) bump(L, id, a * p.eq.L[id]);
      for (const id in p.eq.R) bump(R, id, a * p.eq.R[id]);
      for (const id in other.eq.L) bump(L, id, b * other.eq.L[id]);
      for (const id in other.eq.R) bump(R, id, b * other.eq.R[id]);
      const solidBefore = p.eq.R[/** @type {string} */ (p.id)];
      const q = finish(L, R);
      const solidAfter = q.R[/** @type {string} */ (p.id)];
      if (!q.bal || !solidAfter) continue;
      // n counts written equations: one of them holds solidAfter mol of the solid.
      p.n = (/** @type {number} */ (p.n) * solidBefore) / solidAfter;
      p.eq = q;
      ev.splice(ev.indexOf(other), 1);
      done = true;
      break;
    }
    if (!done) return;
  }
}

// ---- Writing equations ----

/** @param {string} id */
function formulaOf(id) {
  const sp = SP[id];
  return sp ? sp.f : id;
}
/** @param {string} f charge-free part of a formula */
const bare = (f) => f.split('^')[0];

/**
 * Text of an ionic equation: "Ag⁺ + Cl⁻ → AgCl↓".
 * @param {IonicEquation} eq
 */
export function eqText(eq) {
  const left = Object.keys(eq.L);
  const right = Object.keys(eq.R);
  const rankL = (/** @type {string} */ id) =>
    isSolidLike(id) ? 0 : id === 'H2O' ? 3 : id === 'H' && left.length > 2 ? 2 : 1;
  const rankR = (/** @type {string} */ id) =>
    isPpt(id) || isInertNonMetal(id) ? 0 : id === 'H2O' ? 4 : isGas(id) ? 3 : isElement(id) ? 2 : 1;
  const sortBy = (/** @type {string[]} */ ids, /** @type {(id: string) => number} */ rank) =>
    ids.map((id, i) => [id, i]).sort((x, y) => rank(/** @type {string} */ (x[0])) - rank(/** @type {string} */ (y[0])) || /** @type {number} */ (x[1]) - /** @type {number} */ (y[1])).map((x) => /** @type {string} */ (x[0]));
  const term = (/** @type {string} */ id, /** @type {number} */ k, /** @type {boolean} */ onLeft) => {
    let mark = '';
    if (isPpt(id) || isInertNonMetal(id)) mark = onLeft ? SOLID_MARK : '↓';
    else if (isGas(id)) mark = '↑';
    return (k === 1 ? '' : k + ' ') + fmt(formulaOf(id)) + mark;
  };
  const l = sortBy(left, rankL).map((id) => term(id, eq.L[id], true)).join(PLUS);
  const r = sortBy(right, rankR).map((id) => term(id, eq.R[id], false)).join(PLUS);
  return l + ARROW + r;
}

/**
 * The same equation with hydronium: every H⁺ becomes H3O⁺ with one water on the other side.
 * @param {IonicEquation} eq
 * @returns {IonicEquation}
 */
export function h3o(eq) {
  // H3O⁺ takes the place of H⁺ in its side, so the terms keep their order.
  const swap = (/** @type {Terms} */ side) => {
    /** @type {Terms} */
    const out = {};
    for (const id in side) out[id === 'H' ? 'H3O' : id] = side[id];
    return out;
  };
  const L = swap(eq.L);
  const R = swap(eq.R);
  if (eq.L.H) R.H2O = (R.H2O || 0) + eq.L.H;
  if (eq.R.H) L.H2O = (L.H2O || 0) + eq.R.H;
  if (L.H2O && R.H2O) {
    const m = Math.min(L.H2O, R.H2O);
    L.H2O -= m;
    R.H2O -= m;
    if (!L.H2O) delete L.H2O;
    if (!R.H2O) delete R.H2O;
  }
  return { L, R, k: eq.k, bal: eq.bal };
}

/** Metals whose hydroxides are written as dissolved bases. */
const SOLUBLE_HYDROXIDE = new Set(['Na', 'K', 'Ba', 'Ca', 'H', 'Li', 'Sr']);

/**
 * Formula of a salt of nc cations with na anions: "Fe2(SO4)3", "(CH3COO)2Ca", "[Cu(NH3)4]SO4".
 * @param {string} cat cation species id
 * @param {number} nc
 * @param {string} an anion species id
 * @param {number} na
 */
function saltFormula(cat, nc, an, na) {
  if (cat === 'H' && an === 'OH') return 'H2O';
  // A proton on an acid anion is the acid: H⁺ + HSO4⁻ is H2SO4, H⁺ + H2PO4⁻ is H3PO4.
  const acidic = cat === 'H' && /^H(\d*)/.exec(bare(formulaOf(an)));
  if (acidic) return 'H' + ((Number(acidic[1]) || 1) * na + nc) + bare(formulaOf(an)).slice(acidic[0].length);
  const part = (/** @type {string} */ id, /** @type {number} */ n) => {
    let t = bare(formulaOf(id));
    if (BRACKET_SET.has(id)) t = '[' + t + ']';
    else if (n > 1 && (/\d/.test(t) || (t.match(/[A-Z]/g) || []).length > 1)) t = '(' + t + ')';
    return t + (n > 1 ? String(n) : '');
  };
  if (an === 'Ac') return part(an, na) + part(cat, nc);
  return part(cat, nc) + part(an, na);
}

/** Element counts of a compound made of ions, for the balance check. */
function saltElements(cat, nc, an, na) {
  /** @type {Record<string, number>} */
  const el = {};
  for (const [id, n] of /** @type {[string, number][]} */ ([[cat, nc], [an, na]])) {
    for (const e in SP[id].el) bump(el, e, SP[id].el[e] * n);
  }
  return el;
}

/** @param {Record<string, number>} c */
function compKeyOf(c) {
  return Object.keys(c).filter((k) => Math.abs(c[k]) > 1e-12).sort().map((k) => k + ':' + c[k]).join(',');
}

/**
 * Molecular equation: the ions written as neutral compounds with their counter-ions, or null when
 * that cannot be done honestly.
 * @param {IonicEquation} eq
 * @param {any} st beaker after
 * @param {any} before the report's `before`
 * @returns {string | null}
 */
export function molecularText(eq, st, before) {
  const ids = [...Object.keys(eq.L), ...Object.keys(eq.R)];
  if (!ids.some((id) => chargeOf(id) !== 0)) return null;
  const sulfateProtonation =
    (eq.L.SO4 && eq.L.H && eq.R.HSO4) || (eq.R.SO4 && eq.R.H && eq.L.HSO4);
  if (sulfateProtonation) return null;
  const par = st.par || {};
  const nz = (before && before.nz) || {};
  /** @param {string} ion */
  const parOf = (ion) => {
    if (par[ion]) return par[ion];
    // A carrier ion takes its partner from the component it carries (Cr2O7 → CrO4, HSO4 → SO4).
    const c = compOf(ion);
    const main = Object.keys(c).filter((k) => k !== 'H');
    if (main.length === 1 && par[main[0]]) return par[main[0]];
    return null;
  };
  /** @param {string} ion @param {Terms} avoid */
  const counterOf = (ion, avoid) => {
    // Hydrogen sulfate is half-neutralised sulfuric acid: its counter-ion is the proton, not a
    // metal (Cu(HSO4)2 and Fe(HSO4)2 are no salts of the school laboratory).
    if (ion === 'HSO4' && !avoid.H) return 'H';
    const q = chargeOf(ion);
    const p = parOf(ion);
    if (p && SP[p] && Math.sign(SP[p].q) === -Math.sign(q)) return p;
    let best = null;
    let bestV = 0;
    for (const id in nz) {
      const sp = SP[id];
      if (!sp || sp.kind !== 'aq' || Math.sign(sp.q) !== -Math.sign(q) || MINOR_SET.has(id)) continue;
      if (id === 'HSO4' || avoid[id] !== undefined) continue;
      // Hydroxide paired with a proton is water, not a compound that carries the ion: writing
      // OH⁻ from calcium as "H2O" turns Ag⁺ + OH⁻ into AgNO3 + H2O → Ag2O + HNO3.
      if ((ion === 'OH' && id === 'H') || (ion === 'H' && id === 'OH')) continue;
      if (nz[id] > bestV) {
        best = id;
        bestV = nz[id];
      }
    }
    return best;
  };

  // Spectator ions go on both sides so that every side is neutral.
  /** @type {Record<string, number>} */
  const ionsL = {};
  /** @type {Record<string, number>} */
  const ionsR = {};
  /** @type {Record<string, number>} */
  const neutralL = {};
  /** @type {Record<string, number>} */
  const neutralR = {};
  for (const id in eq.L) (chargeOf(id) ? ionsL : neutralL)[id] = eq.L[id];
  for (const id in eq.R) (chargeOf(id) ? ionsR : neutralR)[id] = eq.R[id];

  /** Pairs ions of one side, partners of the same reagent first; false when charge is left. */
  const pairUp = (/** @type {Record<string, number>} */ ions, /** @type {any[]} */ out) => {
    const left = { ...ions };
    const take = (/** @type {string} */ c, /** @type {string} */ a) => {
      const qc = chargeOf(c);
      const qa = -chargeOf(a);
      const units = Math.min(left[c] * qc, left[a] * qa);
      if (!(units > 1e-9)) return;
      const g = gcd(qc, qa);
      const nc = qa / g;
      const na = qc / g;
      const k = units / (nc * qc);
      out.push([c, nc, a, na, k]);
      left[c] -= k * nc;
      left[a] -= k * na;
    };
    for (const c in left) {
      if (chargeOf(c) <= 0) continue;
      const p = parOf(c);
      if (p && left[p] > 1e-9 && chargeOf(p) < 0) take(c, p);
    }
    for (const c in left) {
      if (chargeOf(c) <= 0) continue;
      for (const a in left) if (chargeOf(a) < 0 && left[c] > 1e-9 && left[a] > 1e-9) take(c, a);
    }
    return Object.values(left).every((v) => Math.abs(v) < 1e-7);
  };

  const sideL = { ...ionsL };
  const sideR = { ...ionsR };
  for (const ion of Object.keys(ionsL)) {
    const ctr = counterOf(ion, eq.L);
    if (!ctr) return null;
    const x = (ionsL[ion] * Math.abs(chargeOf(ion))) / Math.abs(chargeOf(ctr));
    bump(sideL, ctr, x);
    bump(sideR, ctr, x);
  }
  // The equation balances charge, so the spectators that neutralise the left neutralise the right.
  /** @type {any[]} */
  const sL = [];
  /** @type {any[]} */
  const sR = [];
  if (!pairUp(sideL, sL) || !pairUp(sideR, sR)) return null;

  const solids = (st.eq && st.eq.s) || {};
  /** @type {Record<string, string>} */
  const solidKeys = {};
  for (const id in solids) if (SP[id] && SP[id].c) solidKeys[compKeyOf(SP[id].c)] = id;

  /**
   * @typedef {{ f: string, k: number, el: Record<string, number>, rank: number, mark: string }} MolTerm
   */
  /** @param {any[]} salts @param {Record<string, number>} neutral @param {boolean} right */
  const build = (salts, neutral, right) => {
    /** @type {MolTerm[] | null} */
    const terms = [];
    let crystalWater = 0;
    for (const [c, nc, a, na, k] of salts) {
      if (c === 'H' && (BRACKET_SET.has(a) || a === 'CrO4' || a === 'Cr2O7')) return null;
      // Only the alkali hydrogen sulfates are compounds a student meets; Cu(HSO4)2 is not.
      if (a === 'HSO4' && !['H', 'Na', 'K', 'NH4'].includes(c)) return null;
      /** @type {Record<string, number>} */
      const comp = {};
      for (const [id, n] of [[c, nc], [a, na]]) {
        const cc = compOf(id);
        for (const x in cc) bump(comp, x, cc[x] * n);
      }
      const solid = solidKeys[compKeyOf(comp)];
      if (a === 'OH' && !SOLUBLE_HYDROXIDE.has(c) && !solid) return null;
      // A product that is a solid present is written as that solid; a hydrate (gypsum) takes its
      // water of crystallisation from the water of the same side, so that the equation still
      // balances and CaSO4 does not stand next to CaSO4·2H2O.
      let f = saltFormula(c, nc, a, na);
      let el = saltElements(c, nc, a, na);
      if (solid && right && SP[solid].f.includes('.')) {
        const hydrateWater = ((SP[solid].el.O || 0) - (el.O || 0)) * k;
        f = bare(SP[solid].f);
        el = { ...SP[solid].el };
        crystalWater += hydrateWater;
      }
      const isWater = f === 'H2O';
      terms.push({ f, k, el, rank: isWater ? 9 : solid && right ? 0 : 3, mark: solid && right ? '↓' : '' });
    }
    if (crystalWater) terms.push({ f: 'H2O', k: -crystalWater, el: { ...SP.H2O.el }, rank: 9, mark: '' });
    for (const id in neutral) {
      if (!id || !neutral[id]) continue;
      const sp = SP[id];
      let rank = 3;
      let mark = '';
      if (id === 'H2O') rank = 9;
      else if (isGas(id)) {
        rank = 8;
        mark = '↑';
      } else if (isSolidLike(id)) {
        if (right) {
          if (isPpt(id) || isInertNonMetal(id)) {
            rank = 0;
            mark = '↓';
          } else rank = 5;
        } else rank = 0;
      } else if (isElement(id)) rank = 5;
      terms.push({ f: bare(sp.f), k: neutral[id], el: { ...sp.el }, rank, mark });
    }
    return terms;
  };
  const TL = build(sL, neutralL, false);
  const TR = build(sR, neutralR, true);
  if (!TL || !TR) return null;
  // Merge equal formulas on a side, then cancel across.
  const merge = (/** @type {MolTerm[]} */ ts) => {
    /** @type {Map<string, MolTerm>} */
    const m = new Map();
    for (const t of ts) {
      const key = t.f + t.mark;
      const o = m.get(key);
      if (o) o.k += t.k;
      else m.set(key, { ...t });
    }
    return [...m.values()];
  };
  let A = merge(TL);
  let B = merge(TR);
  // Water owed by a side (taken into a hydrate) is water on the other side.
  for (const [from, to] of [[A, B], [B, A]]) {
    const w = from.find((t) => t.f === 'H2O' && t.k < 0);
    if (!w) continue;
    from.splice(from.indexOf(w), 1);
    const u = to.find((t) => t.f === 'H2O');
    if (u) u.k -= w.k;
    else to.push({ ...w, k: -w.k });
  }
  for (const t of A) {
    const u = B.find((x) => x.f === t.f);
    if (!u) continue;
    const m = Math.min(t.k, u.k);
    t.k -= m;
    u.k -= m;
  }
  A = A.filter((t) => t.k > 1e-9);
  B = B.filter((t) => t.k > 1e-9);
  if (!A.length || !B.length || A.length + B.length > 9) return null;
  if (A.length === 1 && B.length === 1 && A[0].f === B[0].f) return null;
  const vals = [...A, ...B].map((t) => t.k);
  let mult = 0;
  for (let m = 1; m < 120; m++) {
    if (vals.every((v) => Math.abs(v * m - Math.round(v * m)) < 1e-6)) {
      mult = m;
      break;
    }
  }
  if (!mult) return null;
  let g = 0;
  for (const v of vals) g = gcd(g, Math.round(v * mult));
  for (const t of [...A, ...B]) t.k = Math.round(t.k * mult) / g;
  /** @type {Record<string, number>} */
  const d = {};
  for (const t of A) for (const e in t.el) bump(d, e, t.k * t.el[e]);
  for (const t of B) for (const e in t.el) bump(d, e, -t.k * t.el[e]);
  if (Object.values(d).some((v) => Math.abs(v) > 1e-6)) return null;
  const order = (/** @type {MolTerm[]} */ ts) =>
    ts.sort((x, y) => x.rank - y.rank || (x.f < y.f ? -1 : x.f > y.f ? 1 : 0));
  const text = (/** @type {MolTerm[]} */ ts) =>
    order(ts).map((t) => (t.k === 1 ? '' : t.k + ' ') + fmt(t.f) + t.mark).join(PLUS);
  return text(A) + ARROW + text(B);
}

// ---- Limits of the model ----

/**
 * Greek notes on what the model leaves out for this beaker, in a fixed order.
 * @param {any} st
 * @returns {string[]}
 */
export function limits(st) {
  /** @type {string[]} */
  const out = [];
  const T = st.T || {};
  const V = st.V || 0;
  const eq = st.eq;
  const pH = eq ? eq.pH : 7;
  const has = (/** @type {string} */ id) => (id[0] === '@' ? (st.in || {})[id] || 0 : T[id] || 0) > 1e-5;
  const c = (/** @type {string} */ id) => (V > 0 ? (T[id] || 0) / V : 0);
  if ((has('Cl2') || has('Br2') || has('I2')) && pH > 8) {
    out.push('Τα αλογόνα αντιδρούν με τις βάσεις (δίνουν π.χ. υποχλωριώδη). Αυτό δεν υπολογίζεται ακόμα.');
  }
  if (has('Cl2') && has('NH3')) {
    out.push('Το χλώριο αντιδρά με την αμμωνία (δίνει χλωραμίνες). Αυτό δεν υπολογίζεται ακόμα.');
  }
  if (c('Cl') > 0.3 && pH < 1) {
    const ox = has('MnO4') ? 'Το υπερμαγγανικό' : has('CrO4') ? 'Το διχρωμικό' : has('@MnO2') ? 'Το διοξείδιο του μαγγανίου' : null;
    if (ox) out.push(ox + ' σε πυκνό όξινο διάλυμα οξειδώνει τα χλωριούχα σε χλώριο. Αυτό δεν υπολογίζεται ακόμα.');
  }
  if (has('SCN') && (has('MnO4') || has('CrO4') || has('H2O2') || has('Cl2') || has('Br2') || has('Cu') || (c('NO3') > 1 && pH < 0))) {
    out.push('Τα θειοκυανικά οξειδώνονται από τα οξειδωτικά και δίνουν σύμπλοκα με τον χαλκό. Αυτό δεν υπολογίζεται ακόμα.');
  }
  if (has('CrO4') && pH > 4 && (has('Cu') || has('Zn') || has('Ca'))) {
    out.push('Τα χρωμικά με ιόντα χαλκού, ψευδαργύρου ή ασβεστίου δίνουν ιζήματα που η μηχανή δεν γνωρίζει.');
  }
  if (has('Fe3') && has('Ac') && pH > 3) {
    out.push('Ο σίδηρος(III) με τα οξικά σχηματίζει κόκκινο σύμπλοκο που δεν υπολογίζεται.');
  }
  if ((has('Pb') && c('I') > 0.5) || (has('Ag') && c('Cl') > 2)) {
    out.push('Η μεγάλη περίσσεια ιωδιούχων ή χλωριούχων διαλύει το ίζημα σε σύμπλοκα που δεν υπολογίζονται.');
  }
  let I = 0;
  if (eq) for (const id in eq.aq) I += 0.5 * eq.aq[id] * chargeOf(id) ** 2;
  if (I > 1.5) {
    out.push('Το διάλυμα είναι πολύ πυκνό: οι τιμές είναι προσεγγιστικές, γιατί οι ενεργότητες δεν υπολογίζονται.');
  }
  if (eq && !eq.ok) {
    out.push('Ο υπολογισμός της ισορροπίας δεν συνέκλινε· τα αποτελέσματα δεν είναι αξιόπιστα.');
  }
  return out;
}
