// @ts-check
// Practice problems: random but well posed, with round numbers and school substances, at the
// level of the grade. The random source is passed in (a function giving numbers in [0, 1)).
import { Fail } from './fail.js';
import { Org } from '../atoms/org.js';
import { chem, mr, num, isGas, VM, NA } from './text.js';
import { eqHtml } from './equation.js';

/** @typedef {() => number} Rnd */

/** Equations to balance: [grade level from which they appear, "reactants → products"]. */
const EQ = [
  [0, 'H2 + O2 → H2O'],
  [0, 'Mg + O2 → MgO'],
  [0, 'Na + Cl2 → NaCl'],
  [0, 'C + O2 → CO2'],
  [0, 'S + O2 → SO2'],
  [0, 'Fe + S → FeS'],
  [0, 'Al + O2 → Al2O3'],
  [0, 'CH4 + O2 → CO2 + H2O'],
  [0, 'H2 + Cl2 → HCl'],
  [0, 'N2 + H2 → NH3'],
  [0, 'Ca + O2 → CaO'],
  [0, 'Zn + HCl → ZnCl2 + H2'],
  [0, 'Na + H2O → NaOH + H2'],
  [0, 'Fe + O2 → Fe2O3'],
  [1, 'HCl + NaOH → NaCl + H2O'],
  [1, 'H2SO4 + NaOH → Na2SO4 + H2O'],
  [1, 'HCl + Ca(OH)2 → CaCl2 + H2O'],
  [1, 'Al + HCl → AlCl3 + H2'],
  [1, 'Mg + H2SO4 → MgSO4 + H2'],
  [1, 'AgNO3 + NaCl → AgCl + NaNO3'],
  [1, 'BaCl2 + Na2SO4 → BaSO4 + NaCl'],
  [1, 'CaCO3 + HCl → CaCl2 + H2O + CO2'],
  [1, 'Na2CO3 + HCl → NaCl + H2O + CO2'],
  [1, 'C3H8 + O2 → CO2 + H2O'],
  [1, 'C2H6 + O2 → CO2 + H2O'],
  [1, 'Fe + CuSO4 → FeSO4 + Cu'],
  [1, 'Pb(NO3)2 + KI → PbI2 + KNO3'],
  [1, 'H3PO4 + NaOH → Na3PO4 + H2O'],
  [1, 'Al2(SO4)3 + NaOH → Al(OH)3 + Na2SO4'],
  [2, 'KMnO4 + HCl → KCl + MnCl2 + Cl2 + H2O'],
  [2, 'Cu + HNO3 → Cu(NO3)2 + NO + H2O'],
  [2, 'Cu + HNO3 → Cu(NO3)2 + NO2 + H2O'],
  [2, 'Fe2O3 + CO → Fe + CO2'],
  [2, 'Al + H2SO4 → Al2(SO4)3 + H2'],
  [2, 'NH3 + O2 → NO + H2O'],
  [2, 'Cu + H2SO4 → CuSO4 + SO2 + H2O'],
  [2, 'MnO2 + HCl → MnCl2 + Cl2 + H2O'],
  [2, 'C8H18 + O2 → CO2 + H2O'],
  [2, 'C2H5OH + O2 → CO2 + H2O'],
  [2, 'C4H10 + O2 → CO2 + H2O'],
  [2, 'C3H7OH + O2 → CO2 + H2O'],
  [2, 'FeS2 + O2 → Fe2O3 + SO2'],
  [2, 'KClO3 → KCl + O2'],
];

/** Stoichiometry reactions: equation, the substances a datum may be given for, those that may be asked. */
const RX = [
  ['Zn + HCl → ZnCl2 + H2', [0, 1], [2, 3, 1]],
  ['Mg + HCl → MgCl2 + H2', [0, 1], [2, 3, 1]],
  ['Al + HCl → AlCl3 + H2', [0, 1], [2, 3]],
  ['Fe + H2SO4 → FeSO4 + H2', [0, 1], [2, 3]],
  ['CaCO3 + HCl → CaCl2 + H2O + CO2', [0, 1], [2, 4, 1]],
  ['NaOH + H2SO4 → Na2SO4 + H2O', [0, 1], [2, 1]],
  ['CH4 + O2 → CO2 + H2O', [0, 1], [1, 2, 3]],
  ['C3H8 + O2 → CO2 + H2O', [0, 1, 3], [1, 2, 3]],
  ['H2 + O2 → H2O', [0, 1], [2, 1]],
  ['N2 + H2 → NH3', [0, 1], [2, 1]],
  ['Mg + O2 → MgO', [0, 1], [2, 1]],
  ['AgNO3 + NaCl → AgCl + NaNO3', [0, 1], [2, 1]],
  ['Fe2O3 + CO → Fe + CO2', [0, 1], [2, 3, 1]],
  ['CaCO3 → CaO + CO2', [0], [1, 2]],
  ['KClO3 → KCl + O2', [0], [2, 1]],
];
/** Substances that the exercises give as solutions. */
const SOLN = new Set(['HCl', 'H2SO4', 'HNO3']);
/** Solids that come impure from nature or the shelf. */
const IMPURE = new Set(['Zn', 'Mg', 'Al', 'Fe', 'CaCO3', 'Fe2O3', 'KClO3']);

/** @param {Rnd} rnd @template T @param {T[]} a @returns {T} */
const pick = (rnd, a) => a[Math.min(a.length - 1, Math.floor(rnd() * a.length))];
/** @param {number} x */
const r6 = (x) => Number(x.toPrecision(6));
/** Three significant digits, as an exercise gives its data. @param {number} x */
const r3 = (x) => Number(x.toPrecision(3));
/** A datum as the statement writes it: every digit the record holds. @param {number} x */
const dn = (x) => num(x, 6);
/** @param {string} t */
function sides(t) {
  const [l, r] = t.split(' → ');
  const L = l.split(' + ');
  const R = r.split(' + ');
  const b = Org.balance(L, R);
  if (!b.k) throw new Error('quiz: an exercise equation does not balance: ' + t);
  return { L, R, k: b.k };
}

const LEVEL = { b: 0, g: 1, l1: 2, l2: 2, l3: 2 };

/** @param {string} grade @param {Rnd} rnd */
function eqQuiz(grade, rnd) {
  const lv = /** @type {Record<string, number>} */ (LEVEL)[grade];
  const pool = EQ.filter(([l]) => /** @type {number} */ (l) <= lv && (lv < 2 || /** @type {number} */ (l) >= 1));
  const E = sides(/** @type {string} */ (pick(rnd, pool)[1]));
  return { m: 'eq', t: 'Ισοστάθμισε:', q: { E } };
}

/** Words for a datum. @param {string} f @param {string} u @param {number} v @param {number} [v2] @param {number} [p] */
function datum(f, u, v, v2, p) {
  if (u === 'g') return `${dn(v)} g ${chem(f)}${p ? ` καθαρότητας ${dn(p)} %` : ''}`;
  if (u === 'mol') return `${dn(v)} mol ${chem(f)}`;
  if (u === 'gas') return `${dn(v)} L ${chem(f)} (σε STP)`;
  return `${dn(v)} mL διαλύματος ${chem(f)} ${dn(/** @type {number} */ (v2))} M`;
}
/** @type {Record<string, string>} */
// The question's verb agrees with what is asked: "Να βρεθεί η μάζα", "Να βρεθούν τα mol".
const ASK = {
  g: 'Να βρεθεί η μάζα (g)',
  mol: 'Να βρεθούν τα mol',
  gas: 'Να βρεθεί ο όγκος (L, σε STP)',
  sol: 'Να βρεθεί ο όγκος (mL) διαλύματος',
};

/** @param {string} grade @param {Rnd} rnd */
function rxQuiz(grade, rnd) {
  const [text, gs, ws] = pick(rnd, RX);
  const E = sides(/** @type {string} */ (text));
  const S = [...E.L, ...E.R];
  const unitOf = (/** @type {string} */ f) => (isGas(f) ? 'gas' : SOLN.has(f) ? 'sol' : 'g');
  const upper = grade === 'l2' || grade === 'l3';
  const gi = pick(rnd, /** @type {number[]} */ (gs));
  const n0 = pick(rnd, [0.1, 0.2, 0.25, 0.5, 1]) * E.k[gi];
  /** @param {number} i @param {number} n */
  const make = (i, n) => {
    const f = S[i];
    const u = unitOf(f);
    if (u === 'g') return { i, u, v: r3(n * mr(f).v) };
    if (u === 'gas') return { i, u, v: r3(n * VM) };
    const C = pick(rnd, [0.5, 1, 2]);
    return { i, u, v: r3((n / C) * 1000), v2: C };
  };
  const given = [make(gi, n0)];
  /** @type {any} */
  const q = { E, given, want: [] };
  const nL = E.L.length;
  // A second reactant, out of proportion: which one is the limiting reagent?
  if (gi < nL && nL > 1 && rnd() < 0.35) {
    const oi = E.L.findIndex((_, i) => i !== gi);
    if (oi >= 0) given.push(make(oi, (n0 / E.k[gi]) * E.k[oi] * pick(rnd, [0.5, 1.5, 2])));
  }
  const wi = pick(
    rnd,
    /** @type {number[]} */ (ws).filter((i) => !given.some((g) => g.i === i)),
  );
  const wu = unitOf(S[wi]);
  q.want.push(wu === 'sol' ? { i: wi, u: wu, v2: pick(rnd, [0.5, 1, 2]) } : { i: wi, u: wu });
  const words = [];
  if (upper && given[0].u === 'g' && IMPURE.has(S[given[0].i]) && rnd() < 0.4) {
    const p = pick(rnd, [80, 75, 90, 60]);
    given[0].v = r3(given[0].v / (p / 100));
    q.pur = { i: given[0].i, p };
  }
  if (upper && wi >= nL && rnd() < 0.35) q.yld = pick(rnd, [80, 75, 90, 60]);
  words.push('Δίνεται η αντίδραση ' + eqHtml(E) + '.');
  words.push(
    'Αντιδρούν ' +
      given.map((g) => datum(S[g.i], g.u, g.v, g.v2, q.pur && q.pur.i === g.i ? q.pur.p : 0)).join(' και ') +
      '.',
  );
  if (q.yld) words.push(`Η απόδοση της αντίδρασης είναι ${num(q.yld)} %.`);
  const w = q.want[0];
  words.push(
    `${ASK[w.u]} του ${chem(S[wi])} ${wi < nL ? 'που αντιδρά' : 'που σχηματίζεται'}${w.u === 'sol' ? ` (διάλυμα ${num(w.v2)} M)` : ''}.`,
  );
  return { m: 'rx', t: words.join(' '), q };
}

const SUBS = ['H2O', 'CO2', 'NH3', 'O2', 'CH4', 'NaOH', 'H2SO4', 'NaCl', 'CaCO3', 'SO2', 'N2', 'H2', 'Cl2', 'C6H12O6'];
/** @type {Record<string, string>} */
const QN = { n: 'τα mol', m: 'τη μάζα (g)', N: 'τον αριθμό των μορίων', V: 'τον όγκο σε STP (L)' };

/** @param {string} grade @param {Rnd} rnd */
function subQuiz(grade, rnd) {
  const f = pick(rnd, SUBS);
  const gas = isGas(f);
  const keys = gas ? ['n', 'm', 'N', 'V'] : ['n', 'm', 'N'];
  const gk = pick(rnd, keys);
  const n = pick(rnd, [0.1, 0.2, 0.25, 0.5, 2, 3]);
  const M = mr(f).v;
  const v = gk === 'n' ? n : gk === 'm' ? r6(n * M) : gk === 'N' ? r6(n * NA) : r6(n * VM);
  const want = keys.filter((k) => k !== gk);
  const shown = dn(v) + (gk === 'N' ? ' μόρια' : gk === 'n' ? ' mol' : gk === 'm' ? ' g' : ' L (σε STP)');
  const q = { f, given: { [gk]: v }, want, stp: gas };
  return { m: 'sub', t: `Έχουμε ${shown} ${chem(f)}. Να βρεθούν ${want.map((k) => QN[k]).join(', ')}.`, q };
}

const SOLUTES = ['NaCl', 'NaOH', 'KNO3', 'CuSO4', 'C12H22O11', 'KCl'];
/** @type {Record<string, string>} */
const CN = { M: 'M', wv: '% w/v', ww: '% w/w' };

/** @param {string} grade @param {Rnd} rnd */
function solQuiz(grade, rnd) {
  const school = grade === 'b' || grade === 'g';
  const sb = school ? (grade === 'g' && rnd() < 0.4 ? 'dil' : 'sol') : pick(rnd, ['sol', 'dil', 'mix']);
  const f = pick(rnd, SOLUTES);
  const F = chem(f);
  if (sb === 'sol' && school) {
    if (rnd() < 0.5) {
      const m = pick(rnd, [5, 10, 20, 25, 40]);
      const mw = pick(rnd, [95, 90, 80, 75, 60, 160, 190]);
      if (rnd() < 0.5)
        return {
          m: 'sol',
          sb,
          t: `Διαλύουμε ${dn(m)} g ${F} σε ${dn(mw)} g νερού. Να βρεθεί η περιεκτικότητα % w/w του διαλύματος.`,
          q: { f, u: 'ww', given: { m, mw }, want: ['C'] },
        };
      const w = pick(rnd, [5, 10, 20, 25]);
      const ms = pick(rnd, [100, 200, 250, 400, 500]);
      return {
        m: 'sol',
        sb,
        t: `Πόσα g ${F} και πόσα g νερού χρειάζονται για ${dn(ms)} g διαλύματος ${dn(w)} % w/w;`,
        q: { f, u: 'ww', given: { C: w, ms }, want: ['m', 'mw'] },
      };
    }
    const V = pick(rnd, [100, 200, 250, 500]);
    if (rnd() < 0.5) {
      const m = pick(rnd, [2, 5, 10, 20, 25]);
      return {
        m: 'sol',
        sb,
        t: `Σε ${dn(V)} mL διαλύματος υπάρχουν ${dn(m)} g ${F}. Να βρεθεί η περιεκτικότητα % w/v.`,
        q: { f, u: 'wv', given: { m, V }, want: ['C'] },
      };
    }
    const w = pick(rnd, [2, 4, 5, 10, 20]);
    return {
      m: 'sol',
      sb,
      t: `Πόσα g ${F} περιέχονται σε ${dn(V)} mL διαλύματος ${dn(w)} % w/v;`,
      q: { f, u: 'wv', given: { C: w, V }, want: ['m'] },
    };
  }
  const u = school ? 'wv' : 'M';
  const C1 = school ? pick(rnd, [10, 20, 40]) : pick(rnd, [0.5, 1, 2, 4]);
  if (sb === 'dil') {
    const V1 = pick(rnd, [50, 100, 200, 250]);
    const C2 = C1 / pick(rnd, [2, 4, 5]);
    if (rnd() < 0.6 || school) {
      return {
        m: 'sol',
        sb,
        t: `Αραιώνουμε ${dn(V1)} mL διαλύματος ${F} ${dn(C1)} ${CN[u]} με νερό, ώστε να γίνει ${dn(C2)} ${CN[u]}. Να βρεθεί ο τελικός όγκος και το νερό που προστέθηκε.`,
        q: { f, u, given: { C1, V1, C2 }, want: ['V2', 'Vw'] },
      };
    }
    const Vw = V1 * pick(rnd, [1, 3, 4]);
    return {
      m: 'sol',
      sb,
      t: `Σε ${dn(V1)} mL διαλύματος ${F} ${dn(C1)} M προσθέτουμε ${dn(Vw)} mL νερού. Να βρεθεί η νέα συγκέντρωση.`,
      q: { f, u, given: { C1, V1, Vw }, want: ['C2'] },
    };
  }
  if (sb === 'mix') {
    const V1 = pick(rnd, [100, 200, 300]);
    const V2 = pick(rnd, [100, 200, 300]);
    const C2 = pick(rnd, [0.2, 0.5, 1, 3]);
    return {
      m: 'sol',
      sb,
      t: `Αναμειγνύουμε ${dn(V1)} mL διαλύματος ${F} ${dn(C1)} M με ${dn(V2)} mL διαλύματος ${F} ${dn(C2)} M. Να βρεθεί η συγκέντρωση του τελικού διαλύματος.`,
      q: { f, u, given: { C1, V1, C2, V2 }, want: ['C3'] },
    };
  }
  const V = pick(rnd, [100, 200, 250, 500]);
  const n = pick(rnd, [0.05, 0.1, 0.2, 0.25, 0.5]);
  const m = r6(n * mr(f).v);
  const form = rnd();
  if (form < 0.4)
    return {
      m: 'sol',
      sb,
      t: `Διαλύουμε ${dn(m)} g ${F} σε νερό και φτιάχνουμε ${dn(V)} mL διαλύματος. Να βρεθεί η συγκέντρωση (M).`,
      q: { f, u, given: { m, V }, want: ['C'] },
    };
  const C = r6(n / (V / 1000));
  if (form < 0.7)
    return {
      m: 'sol',
      sb,
      t: `Πόσα g ${F} χρειάζονται για ${dn(V)} mL διαλύματος ${dn(C)} M;`,
      q: { f, u, given: { C, V }, want: ['m'] },
    };
  return {
    m: 'sol',
    sb,
    t: `Πόσα mL διαλύματος ${F} ${dn(C)} M περιέχουν ${dn(m)} g ${F};`,
    q: { f, u, given: { C, m }, want: ['V'] },
  };
}

/** @param {string} grade @param {Rnd} rnd */
function phQuiz(grade, rnd) {
  const mode = pick(rnd, ['one', 'same', 'mix']);
  const K = pick(rnd, [1e-5, 1.8e-5]);
  const Kt = num(K);
  if (mode === 'one') {
    const form = pick(rnd, ['sa', 'sb', 'wa', 'wb', 'sa2', 'ba', 'bb']);
    const C = pick(rnd, [0.1, 0.01, 0.001]);
    if (form === 'sa')
      return { m: 'ph', t: `Να βρεθεί το pH διαλύματος HCl ${dn(C)} M.`, q: { mode, s: [{ f: 'HCl', C }] } };
    if (form === 'sb')
      return { m: 'ph', t: `Να βρεθεί το pH διαλύματος NaOH ${dn(C)} M.`, q: { mode, s: [{ f: 'NaOH', C }] } };
    if (form === 'sa2')
      return {
        m: 'ph',
        t: `Να βρεθεί το pH διαλύματος Ca(OH)₂ ${dn(C / 2)} M.`,
        q: { mode, s: [{ f: 'Ca(OH)2', C: C / 2 }] },
      };
    const c = pick(rnd, [0.1, 0.2, 1]);
    if (form === 'wa')
      return {
        m: 'ph',
        t: `Να βρεθεί το pH διαλύματος CH₃COOH ${dn(c)} M (K<sub>a</sub> = ${Kt}).`,
        q: { mode, K, s: [{ f: 'CH3COOH', C: c }] },
      };
    if (form === 'wb')
      return {
        m: 'ph',
        t: `Να βρεθεί το pH διαλύματος NH₃ ${dn(c)} M (K<sub>b</sub> = ${Kt}).`,
        q: { mode, K, s: [{ f: 'NH3', C: c }] },
      };
    if (form === 'ba')
      return {
        m: 'ph',
        t: `Να βρεθεί το pH διαλύματος CH₃COONa ${dn(c)} M (K<sub>a</sub> του CH₃COOH = ${Kt}).`,
        q: { mode, K, s: [{ f: 'CH3COONa', C: c }] },
      };
    return {
      m: 'ph',
      t: `Να βρεθεί το pH διαλύματος NH₄Cl ${dn(c)} M (K<sub>b</sub> της NH₃ = ${Kt}).`,
      q: { mode, K, s: [{ f: 'NH4Cl', C: c }] },
    };
  }
  if (mode === 'same') {
    const form = pick(rnd, ['ab', 'bb', 'ss']);
    const c1 = pick(rnd, [0.1, 0.2, 0.5]);
    const c2 = pick(rnd, [0.1, 0.2, 0.5]);
    if (form === 'ab')
      return {
        m: 'ph',
        t: `Ένα διάλυμα περιέχει CH₃COOH ${dn(c1)} M και CH₃COONa ${dn(c2)} M (K<sub>a</sub> = ${Kt}). Να βρεθεί το pH.`,
        q: {
          mode,
          K,
          s: [
            { f: 'CH3COOH', C: c1 },
            { f: 'CH3COONa', C: c2 },
          ],
        },
      };
    if (form === 'bb')
      return {
        m: 'ph',
        t: `Ένα διάλυμα περιέχει NH₃ ${dn(c1)} M και NH₄Cl ${dn(c2)} M (K<sub>b</sub> = ${Kt}). Να βρεθεί το pH.`,
        q: {
          mode,
          K,
          s: [
            { f: 'NH3', C: c1 },
            { f: 'NH4Cl', C: c2 },
          ],
        },
      };
    return {
      m: 'ph',
      t: `Ένα διάλυμα περιέχει HCl 0,01 M και CH₃COOH ${dn(c1)} M (K<sub>a</sub> = ${Kt}). Να βρεθεί το pH.`,
      q: {
        mode,
        K,
        s: [
          { f: 'HCl', C: 0.01 },
          { f: 'CH3COOH', C: c1 },
        ],
      },
    };
  }
  const form = pick(rnd, ['sas', 'was', 'wbs']);
  const C = pick(rnd, [0.1, 0.2]);
  const V1 = pick(rnd, [50, 100]);
  const V2 = V1 * pick(rnd, [0.5, 1, 1.5]);
  if (form === 'sas')
    return {
      m: 'ph',
      t: `Αναμειγνύουμε ${dn(V1)} mL HCl ${dn(C)} M με ${dn(V2)} mL NaOH ${dn(C)} M. Να βρεθεί το pH του διαλύματος.`,
      q: {
        mode,
        s: [
          { f: 'HCl', C, V: V1 },
          { f: 'NaOH', C, V: V2 },
        ],
      },
    };
  if (form === 'was')
    return {
      m: 'ph',
      t: `Αναμειγνύουμε ${dn(V1)} mL CH₃COOH ${dn(C)} M με ${dn(V1 * 0.5)} mL NaOH ${dn(C)} M (K<sub>a</sub> = ${Kt}). Να βρεθεί το pH.`,
      q: {
        mode,
        K,
        s: [
          { f: 'CH3COOH', C, V: V1 },
          { f: 'NaOH', C, V: V1 * 0.5 },
        ],
      },
    };
  return {
    m: 'ph',
    t: `Αναμειγνύουμε ${dn(V1)} mL NH₃ ${dn(C)} M με ${dn(V1 * 0.5)} mL HCl ${dn(C)} M (K<sub>b</sub> = ${Kt}). Να βρεθεί το pH.`,
    q: {
      mode,
      K,
      s: [
        { f: 'NH3', C, V: V1 },
        { f: 'HCl', C, V: V1 * 0.5 },
      ],
    },
  };
}

const GEN = { eq: eqQuiz, rx: rxQuiz, sub: subQuiz, sol: solQuiz, ph: phQuiz };

/**
 * A random practice problem of a grade: {m, sb (sol only), q, t (the statement, HTML)}.
 * @param {string} mode eq, rx, sub, sol, ph
 * @param {string} grade b, g, l1, l2, l3
 * @param {Rnd} rnd uniform in [0, 1)
 */
export function quiz(mode, grade, rnd) {
  if (!(grade in LEVEL)) throw new Fail(`Άγνωστη τάξη «${String(grade).replace(/[<>&"]/g, '')}».`);
  const g = /** @type {Record<string, (grade: string, rnd: Rnd) => any>} */ (GEN)[mode];
  if (!g) throw new Fail(`Άγνωστο είδος άσκησης «${String(mode).replace(/[<>&"]/g, '')}».`);
  if (typeof rnd !== 'function') throw new TypeError('quiz: the random source must be a function');
  return g(grade, rnd);
}
