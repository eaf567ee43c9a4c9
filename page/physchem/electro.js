// @ts-check
// The electrochemistry engine: galvanic cells of two metal half-cells, and electrolysis of a beaker
// solution between a graphite cathode and a chosen anode. Pure: data in, data out, no document.
// The electrolysis runs on the beaker engine: every charge that passes changes the beaker's component
// totals and the beaker is settled again, so pH, precipitates and colour come from its own equilibrium.
// Units: amounts mol, volumes L, concentrations mol/L, potentials V, charge C, time s, current A.
import { Vintrix } from '../beaker/vintrix.js';

/** Faraday constant, C/mol. */
const F = 96485;
/** Nernst slope at 25 °C for log10, V. */
const SLOPE = 0.05916;
/** Overpotentials on graphite, V. */
const ETA_H2 = 0.5;
const ETA_O2 = 0.6;
/** Molar volume of a gas for the results table, mL/mol (25 °C, 1 atm). */
const VM = 24465;

/** A potential difference below this, V, is no voltage at all. */
const DEAD_E = 0.0005;
const DISCHARGE_STEPS = 400;
const RUN_STEPS = 40;
const SUB_STEPS = 6;
/** A component above this, mol, is present for the choice of the electrodes. */
const PRESENT = 2e-6;
/** A component total (but H's) below this, mol, is gone. */
const GONE = 1e-11;
/** Smallest electron amount a limiting species lets through in one sub-step, mol. */
const MIN_E = 1e-7;
const EPS = 1e-9;

/** Electrode metals: symbol → [Greek name, salt of its half-cell, anion id of that salt]. */
/** @type {Record<string, [string, string, string]>} */
const METALS = {
  Mg: ['μαγνήσιο', 'MgSO4', 'SO4'],
  Al: ['αργίλιο', 'Al2(SO4)3', 'SO4'],
  Zn: ['ψευδάργυρος', 'ZnSO4', 'SO4'],
  Fe: ['σίδηρος', 'FeSO4', 'SO4'],
  Pb: ['μόλυβδος', 'Pb(NO3)2', 'NO3'],
  Cu: ['χαλκός', 'CuSO4', 'SO4'],
  Ag: ['άργυρος', 'AgNO3', 'NO3'],
};

/**
 * Electrolysis baths: [reagent id, concentration M] and, for a solution that is not on the shelf,
 * [formula, Greek name, composition].
 * @type {([string, number] | [string, number, string, string, Record<string, number>])[]}
 */
const BATHS = [
  ['cuso4', 0.5],
  ['h2so4', 1],
  ['ki', 0.5],
  ['na2so4', 0.5],
  ['nacl', 0.5],
  ['agno3', 0.1],
  ['znso4', 0.5],
  ['cucl2', 0.5, 'CuCl2', 'Χλωριούχος χαλκός(II)', { Cu: 1, Cl: 2 }],
  ['kbr', 0.5],
  ['hcl', 0.5],
  ['naoh', 1],
  ['water', 0],
];

/** Proton total of the sodium-sulfate bath, mol per L: the trace of acid that real water carries. */
const NA2SO4_H = 5e-6;

/** @typedef {{ m: string, n: number, V: number, w: number }} HalfCell */
/**
 * @typedef {{
 *   E: number, E0: number, an: HalfCell, ca: HalfCell, left: boolean, dead: boolean, e: number,
 *   ox: string, red: string, tot: string,
 * }} Cell
 */
/** @typedef {{ k: string, E: number, n: number }} Choice */
/** @typedef {{ c: Choice, a: Choice, Emin: number, pH: number, R?: number, I?: number }} Electrodes */
/** @typedef {{ st: any, out: Record<string, number>, q: number, bad: boolean }} ElectrolysisRun */

const ARROW = ' → ';
const PLUS = ' + ';
const ELECTRON = 'e⁻';

/** Greatest common divisor of two non-negative integers (Euclid). */
function gcd(/** @type {number} */ a, /** @type {number} */ b) {
  while (b) [a, b] = [b, a % b];
  return a;
}
const lcm = (/** @type {number} */ a, /** @type {number} */ b) => (a / gcd(a, b)) * b;

/** Coefficient in front of a term: nothing for 1, else the number and a blank. */
const coef = (/** @type {number} */ k) => (k === 1 ? '' : k + ' ');

/** Display text of a species' formula. */
const show = (/** @type {string} */ id) => Vintrix.fmt(Vintrix.SP[id].f);

/** The metal's ion id: the first species of its half-reaction's oxidised side. */
function ionOf(/** @type {string} */ metal) {
  return Object.keys(Vintrix.HALF[metal].ox)[0];
}

/**
 * A metal dipping in a solution of its own ion.
 * @param {string} metal symbol
 * @param {number} C mol/L of the ion
 * @param {number} [V] L of solution
 * @param {number} [grams] mass of the electrode, g
 * @returns {HalfCell}
 */
function half(metal, C, V = 0.1, grams = 10) {
  return { m: metal, n: C * V, V, w: grams / Vintrix.SP['@' + metal].M };
}

/** mol/L of the ion in a half-cell. */
const conc = (/** @type {HalfCell} */ h) => h.n / h.V;

/**
 * Nernst: E = E° + 0.05916/n · log10 [ion] (the metal's activity is 1).
 * @param {HalfCell} h
 */
function Ehalf(h) {
  const r = Vintrix.HALF[h.m];
  return r.E + (SLOPE / r.n) * Math.log10(Math.max(conc(h), 1e-12));
}

/**
 * The galvanic cell of two half-cells: the lower potential is the anode (on a tie the second).
 * `an` and `ca` are the very half-cells given.
 * @param {HalfCell} a
 * @param {HalfCell} b
 * @returns {Cell}
 */
function cell(a, b) {
  const Ea = Ehalf(a);
  const Eb = Ehalf(b);
  const left = Ea < Eb;
  const [an, ca] = left ? [a, b] : [b, a];
  const nA = Vintrix.HALF[an.m].n;
  const nC = Vintrix.HALF[ca.m].n;
  const e = lcm(nA, nC);
  const ionA = show(ionOf(an.m));
  const ionC = show(ionOf(ca.m));
  const ox = an.m + ARROW + ionA + PLUS + coef(nA) + ELECTRON;
  const red = ionC + PLUS + coef(nC) + ELECTRON + ARROW + ca.m;
  const kA = coef(e / nA);
  const kC = coef(e / nC);
  const tot =
    an.m === ca.m
      ? ionC + ' (πυκνό διάλυμα)' + ARROW + ionA + ' (αραιό διάλυμα)'
      : kA + an.m + PLUS + kC + ionC + ARROW + kA + ionA + PLUS + kC + ca.m;
  const E = Math.abs(Ea - Eb);
  return {
    E,
    E0: Math.abs(Vintrix.HALF[a.m].E - Vintrix.HALF[b.m].E),
    an,
    ca,
    left,
    dead: E < DEAD_E,
    e,
    ox,
    red,
    tot,
  };
}

/**
 * Runs the cell through a resistance: 400 equal steps, each moving I·dt/F mol of electrons with
 * I = E/R. It stops when the cell is dead, a side runs out, or a step would swap the poles (that
 * step is undone).
 * @param {HalfCell} a
 * @param {HalfCell} b
 * @param {number} seconds
 * @param {number} [R] Ω
 * @returns {{ a: HalfCell, b: HalfCell, q: number }}
 */
function discharge(a, b, seconds, R = 10) {
  const A = { ...a };
  const B = { ...b };
  const dt = seconds / DISCHARGE_STEPS;
  const start = cell(A, B).left;
  let q = 0;
  for (let i = 0; i < DISCHARGE_STEPS; i++) {
    const c = cell(A, B);
    if (c.dead || c.left !== start) break;
    const nA = Vintrix.HALF[c.an.m].n;
    const nC = Vintrix.HALF[c.ca.m].n;
    const moved = Math.min(((c.E / R) * dt) / F, c.an.w * nA, 0.5 * c.ca.n * nC);
    if (!(moved > 0)) break;
    const an = { ...c.an };
    const ca = { ...c.ca };
    c.an.n += moved / nA;
    c.an.w -= moved / nA;
    c.ca.n -= moved / nC;
    c.ca.w += moved / nC;
    if (cell(A, B).left !== start) {
      Object.assign(c.an, an);
      Object.assign(c.ca, ca);
      break;
    }
    q += moved * F;
  }
  return { a: A, b: B, q };
}

/** @param {any} st beaker */
function logFree(st) {
  const free = (st.eq && st.eq.free) || {};
  return (/** @type {string} */ x) => (x in free ? free[x] : -12);
}

/** @param {any} st beaker */
function presentIn(st) {
  return (/** @type {string} */ x) => (st.T[x] || 0) > PRESENT;
}

const HALIDES = /** @type {const} */ ([
  ['I', 0.54],
  ['Br', 1.09],
  ['Cl', 1.36],
]);
const CATHODE_METALS = ['Ag', 'Cu', 'Pb', 'Fe', 'Zn'];
/** Zinc deposits although hydrogen is below it: hydrogen's overpotential on zinc is this much higher. */
const ZN_BONUS = 0.25;

/**
 * Which reactions run at a graphite cathode and at the given anode in this beaker, with their
 * potentials (V) and the decomposition voltage Emin = max(0, E(anode) − E(cathode)).
 * @param {any} st beaker with an equilibrium
 * @param {string} anode 'C', 'Cu' or 'Ag'
 * @returns {Electrodes}
 */
function electrodes(st, anode) {
  const pH = st.eq.pH;
  const lf = logFree(st);
  const present = presentIn(st);
  /** @type {Choice} */
  let c = { k: 'H2', E: -SLOPE * pH - ETA_H2, n: 2 };
  /** @type {Choice} */
  let a = { k: 'O2', E: 1.229 - SLOPE * pH + ETA_O2, n: 4 };
  const halideLimit = 1.229 - SLOPE * Math.min(pH, 7) + ETA_O2;

  for (const m of CATHODE_METALS) {
    const ion = ionOf(m);
    if (!present(ion)) continue;
    const h = Vintrix.HALF[m];
    const E = h.E + (SLOPE / h.n) * lf(ion);
    if (E > c.E - (m === 'Zn' ? ZN_BONUS : 0)) c = { k: m, E, n: h.n };
  }
  if (present('Fe3') && 0.77 > c.E) {
    const E = 0.77 + SLOPE * (lf('Fe3') - Math.max(-6, lf('Fe2')));
    if (E > c.E) c = { k: 'Fe32', E, n: 1 };
  }

  /** @type {Choice | null} */
  let hal = null;
  for (const [x, E0] of HALIDES) {
    if (!present(x)) continue;
    const E = E0 - SLOPE * lf(x);
    if (E < halideLimit && (!hal || E < hal.E)) hal = { k: x, E, n: 2 };
  }
  if (hal) a = hal;
  if (present('Fe2')) {
    const E = 0.77 + SLOPE * (Math.max(-6, lf('Fe3')) - lf('Fe2'));
    if (E < a.E) a = { k: 'Fe2', E, n: 1 };
  }
  if (anode !== 'C') {
    const h = Vintrix.HALF[anode];
    const E = h.E + (SLOPE / h.n) * Math.max(-6, lf(ionOf(anode)));
    if (E < a.E) a = { k: '@' + anode, E, n: h.n };
  }
  return { c, a, Emin: Math.max(0, a.E - c.E), pH };
}

/**
 * The current a battery of U volts drives: R = 3 + 2/I_s Ω from the ionic strength
 * I_s = Σ ½·c·z², and I = (U − Emin)/R, nothing through a solution without ions.
 * @param {any} st beaker
 * @param {string} anode
 * @param {number} U V
 * @returns {Electrodes}
 */
function current(st, anode, U) {
  const el = electrodes(st, anode);
  let Is = 0;
  for (const id in st.eq.aq) Is += 0.5 * st.eq.aq[id] * Vintrix.SP[id].q ** 2;
  const R = 3 + 2 / Math.max(Is, 1e-9);
  const I = Is < 1e-5 || U <= el.Emin ? 0 : (U - el.Emin) / R;
  return { ...el, R, I };
}

/** @typedef {[Record<string, number>, Record<string, number>]} Side */

/** @param {string} k cathode key @param {number} pH @returns {Side} */
function cathodeSides(k, pH) {
  if (k === 'H2') return pH < 5 ? [{ H: 2 }, { '!H2': 1 }] : [{ H2O: 2 }, { '!H2': 1, OH: 2 }];
  if (k === 'Fe32') return [{ Fe3: 1 }, { Fe2: 1 }];
  return [{ [ionOf(k)]: 1 }, { ['@' + k]: 1 }];
}

const HALIDE_PRODUCT = { Cl: 'Cl2g', Br: 'Br2', I: 'I2' };

/** @param {string} k anode key @param {number} pH @returns {Side} */
function anodeSides(k, pH) {
  if (k === 'O2') return pH > 9 ? [{ OH: 4 }, { '!O2': 1, H2O: 2 }] : [{ H2O: 2 }, { '!O2': 1, H: 4 }];
  if (k === 'Fe2') return [{ Fe2: 1 }, { Fe3: 1 }];
  if (k[0] === '@') return [{ [k]: 1 }, { [ionOf(k.slice(1))]: 1 }];
  const x = /** @type {keyof typeof HALIDE_PRODUCT} */ (k);
  return [{ [x]: 2 }, { [HALIDE_PRODUCT[x]]: 1 }];
}

/** One term: coefficient, formula, and an up arrow for a gas. */
function term(/** @type {string} */ id, /** @type {number} */ k) {
  return coef(k) + show(id) + (Vintrix.SP[id].kind === 'g' ? '↑' : '');
}
const terms = (/** @type {Record<string, number>} */ side) =>
  Object.keys(side)
    .map((id) => term(id, side[id]))
    .join(PLUS);

/**
 * Whether a reaction (species id → coefficient, reactants negative) keeps charge and every element.
 * @param {Record<string, number>} net
 */
function balanced(net) {
  /** @type {Record<string, number>} */
  const sum = { '': 0 };
  for (const id in net) {
    const sp = Vintrix.SP[id];
    sum[''] += net[id] * sp.q;
    for (const el in sp.el) sum[el] = (sum[el] || 0) + net[id] * sp.el[el];
  }
  return Object.values(sum).every((x) => Math.abs(x) < EPS);
}

/**
 * The two half-equations and the overall equation of an electrolysis: the cathode side times
 * L/n(cathode), the anode side times L/n(anode), L = lcm; H⁺ and OH⁻ formed together become water.
 * @param {Electrodes} el
 * @returns {{ red: string, ox: string, tot: string, bal: boolean }}
 */
function equations(el) {
  const [cl, cr] = cathodeSides(el.c.k, el.pH);
  const [al, ar] = anodeSides(el.a.k, el.pH);
  const L = lcm(el.c.n, el.a.n);
  /** @type {Record<string, number>} */
  const net = {};
  const add = (/** @type {Record<string, number>} */ side, /** @type {number} */ k) => {
    for (const id in side) net[id] = (net[id] || 0) + side[id] * k;
  };
  add(cl, -L / el.c.n);
  add(cr, L / el.c.n);
  add(al, -L / el.a.n);
  add(ar, L / el.a.n);
  if ((net.H || 0) > EPS && (net.OH || 0) > EPS) {
    const w = Math.min(net.H, net.OH);
    net.H -= w;
    net.OH -= w;
    net.H2O = (net.H2O || 0) + w;
  }
  const ids = Object.keys(net).filter((id) => Math.abs(net[id]) > EPS);
  const g = ids.reduce((d, id) => gcd(d, Math.round(Math.abs(net[id]))), 0) || 1;
  /** @type {Record<string, number>} */
  const reac = {};
  /** @type {Record<string, number>} */
  const prod = {};
  /** @type {Record<string, number>} */
  const kept = {};
  for (const id of ids) {
    const k = net[id] / g;
    kept[id] = k;
    if (k < 0) reac[id] = -k;
    else prod[id] = k;
  }
  const red = terms(cl) + PLUS + coef(el.c.n) + ELECTRON + ARROW + terms(cr);
  const ox = terms(al) + ARROW + terms(ar) + PLUS + coef(el.a.n) + ELECTRON;
  const tot = Object.keys(reac).length ? terms(reac) + ARROW + terms(prod) : '';
  return { red, ox, tot, bal: balanced(kept) };
}

/** @param {Record<string, number>} T @param {string} id @param {number} dn */
function change(T, id, dn) {
  const v = (T[id] || 0) + dn;
  if (id !== 'H' && v < GONE) delete T[id];
  else T[id] = v;
}
/** @param {Record<string, number>} out @param {string} key @param {number} n */
function gain(out, key, n) {
  out[key] = (out[key] || 0) + n;
}

/** What limits the electrons of a sub-step at the cathode: its ion, none for hydrogen. */
function cathodeSpecies(/** @type {string} */ k) {
  if (k === 'H2') return null;
  if (k === 'Fe32') return 'Fe3';
  return ionOf(k);
}
/** What limits the electrons of a sub-step at the anode: the halide or iron(II). */
function anodeSpecies(/** @type {string} */ k) {
  return k === 'Cl' || k === 'Br' || k === 'I' || k === 'Fe2' ? k : null;
}

/**
 * Electrons of one sub-step, mol: I·t/F, kept to half of what a limiting species holds (at least
 * 1e-7 mol), then to all of it.
 * @param {any} st @param {Electrodes} cur @param {number} left s
 */
function electronsFor(st, cur, left) {
  let e = ((cur.I || 0) * left) / F;
  const cs = cathodeSpecies(cur.c.k);
  const as = anodeSpecies(cur.a.k);
  const cFull = cs ? (st.T[cs] || 0) * cur.c.n : Infinity;
  const aFull = as ? (as === 'Fe2' ? 1 : 0.5) * (st.T[as] || 0) * cur.a.n : Infinity;
  if (cs) e = Math.min(e, Math.max(MIN_E, 0.5 * cFull));
  if (as) e = Math.min(e, Math.max(MIN_E, 0.5 * aFull));
  return Math.min(e, cFull, aFull);
}

/**
 * Passes e mol of electrons: the cathode and anode reactions change the beaker's totals and
 * the products that left or stayed are counted.
 * @param {Record<string, number>} T @param {Record<string, number>} out @param {Electrodes} cur
 * @param {number} e mol
 */
function apply(T, out, cur, e) {
  const ck = cur.c.k;
  if (ck === 'H2') {
    change(T, 'H', -e);
    gain(out, 'H2', e / 2);
  } else if (ck === 'Fe32') {
    change(T, 'Fe3', -e);
    change(T, 'Fe2', e);
  } else {
    change(T, ionOf(ck), -e / cur.c.n);
    gain(out, '@' + ck, e / cur.c.n);
  }
  const ak = cur.a.k;
  if (ak === 'O2') {
    change(T, 'H', e);
    gain(out, 'O2', e / 4);
  } else if (ak === 'Fe2') {
    change(T, 'Fe2', -e);
    change(T, 'Fe3', e);
  } else if (ak[0] === '@') {
    const m = ak.slice(1);
    change(T, ionOf(m), e / cur.a.n);
    gain(out, '-@' + m, e / cur.a.n);
  } else {
    change(T, ak, -e);
    if (ak === 'Cl') gain(out, 'Cl2', e / 2);
    else {
      const x2 = ak + '2';
      change(T, x2, e / 2);
      gain(out, x2, e / 2);
    }
  }
}

/**
 * Electrolysis for a time: 40 equal steps, each in at most 6 sub-steps, the beaker settled after
 * each. A beaker whose equilibrium fails ends the run early with its last good equilibrium.
 * @param {any} state beaker (not changed)
 * @param {string} anode 'C', 'Cu' or 'Ag'
 * @param {number} U V
 * @param {number} seconds
 * @param {Record<string, number>} [out] products so far (copied)
 * @returns {ElectrolysisRun}
 */
function electrolyse(state, anode, U, seconds, out = {}) {
  const st = Vintrix._clone(state);
  const got = { ...out };
  let q = 0;
  const dt = seconds / RUN_STEPS;
  for (let step = 0; step < RUN_STEPS; step++) {
    let left = dt;
    for (let sub = 0; sub < SUB_STEPS && left > EPS; sub++) {
      const cur = current(st, anode, U);
      const I = cur.I || 0;
      if (I === 0) return { st, out: got, q, bad: false };
      const e = electronsFor(st, cur, left);
      apply(st.T, got, cur, e);
      q += e * F;
      left -= (e * F) / I;
      /** @type {Record<string, number>} */
      const seed = {};
      for (const id in st.eq.s) seed[id] = 1;
      st.seed = seed;
      const old = st.eq;
      Vintrix.settle(st, {});
      if (!st.eq.ok) {
        st.eq = old;
        return { st, out: got, q, bad: true };
      }
    }
  }
  return { st, out: got, q, bad: false };
}

/** The bath's reagent: the shelf's, or the row's own solution. @param {number} i */
function bathReagent(i) {
  const row = BATHS[i];
  if (!row) throw new RangeError('Electro.bath: no bath ' + i);
  if (row.length > 2) {
    const [id, M, f, name, c] = /** @type {[string, number, string, string, Record<string, number>]} */ (row);
    return { id, kind: 'l', f, name, c, M, g: 'salt' };
  }
  const r = Vintrix.SHELF.find((x) => x.id === row[0]);
  if (!r) throw new Error('Electro.bath: the shelf lacks ' + row[0]);
  return { ...r, M: row[1] };
}

/**
 * A fresh bath: V litres of the row's solution in an empty beaker.
 * @param {number} i row of BATHS
 * @param {number} [V] L
 */
function bath(i, V = 0.15) {
  const r = bathReagent(i);
  const st = Vintrix.pour(Vintrix.empty(), [Vintrix.portion(r, V * 1000)]).st;
  if (r.id === 'na2so4') {
    st.T.H = NA2SO4_H * V;
    Vintrix.settle(st, {});
  }
  return { r, st };
}

export const Electro = {
  F,
  SLOPE,
  ETA_H2,
  ETA_O2,
  VM,
  METALS,
  BATHS,
  half,
  conc,
  ionOf,
  Ehalf,
  cell,
  discharge,
  electrodes,
  current,
  equations,
  electrolyse,
  bath,
};
