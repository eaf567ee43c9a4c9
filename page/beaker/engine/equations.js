// @ts-check
// Equations as text: the ionic equation, the same with hydronium, and the molecular equation with
// the counter-ions that the reagents brought.

import { SP, compKey } from './data.js';
import { fmt } from './formula.js';
import {
  MINOR_SET,
  compOf,
  chargeOf,
  isGas,
  isPpt,
  isInertNonMetal,
  isSolidLike,
  isElement,
  bump,
  gcd,
} from './species.js';

/**
 * @typedef {import('./species.js').Terms} Terms
 * @typedef {import('./species.js').IonicEquation} IonicEquation
 */

/** Complex ions written in square brackets in salt formulas. */
export const BRACKET = ['AlOH4', 'ZnOH4', 'PbOH3', 'CrOH4', 'CuN4', 'AgN2', 'ZnN4'];
const BRACKET_SET = new Set(BRACKET);

/** The left side's mark for a solid, where the right side has "↓". */
const SOLID_MARK = '(s)';
const PLUS = ' + ';
const ARROW = ' → ';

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
    ids
      .map((id, i) => [id, i])
      .sort(
        (x, y) =>
          rank(/** @type {string} */ (x[0])) - rank(/** @type {string} */ (y[0])) ||
          /** @type {number} */ (x[1]) - /** @type {number} */ (y[1]),
      )
      .map((x) => /** @type {string} */ (x[0]));
  const term = (/** @type {string} */ id, /** @type {number} */ k, /** @type {boolean} */ onLeft) => {
    let mark = '';
    if (isPpt(id) || isInertNonMetal(id)) mark = onLeft ? SOLID_MARK : '↓';
    else if (isGas(id)) mark = '↑';
    return (k === 1 ? '' : k + ' ') + fmt(formulaOf(id)) + mark;
  };
  const l = sortBy(left, rankL)
    .map((id) => term(id, eq.L[id], true))
    .join(PLUS);
  const r = sortBy(right, rankR)
    .map((id) => term(id, eq.R[id], false))
    .join(PLUS);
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

// The salts a molecular equation may name: compounds that exist and that a school book writes.
// Alkali and ammonium salts of every anion of the table exist; the other cations form compounds
// with the anions listed for them. Everything else (Fe(HCO₃)₃, Al₂(CO₃)₃, CuCO₃, CuSO₃, Fe₂(SO₃)₃,
// HMnO₄, Cu[Zn(OH)₄]) is not a compound, and such a reaction is shown by its ionic equation alone.
const ALKALI = new Set(['Na', 'K', 'NH4']);
const COMMON = ['Cl', 'Br', 'NO3', 'SO4', 'Ac'];
/** @type {Record<string, string[]>} */
const SALTS_OF = {
  H: ['Cl', 'Br', 'I', 'NO3', 'SO4', 'SO3', 'PO4', 'Ac', 'SCN', 'HSO4', 'H2PO4'],
  Mg: [...COMMON, 'I', 'CO3', 'HCO3', 'PO4', 'HPO4', 'SO3'],
  Ca: [...COMMON, 'I', 'CO3', 'HCO3', 'PO4', 'HPO4', 'H2PO4', 'SO3', 'CrO4'],
  Ba: [...COMMON, 'I', 'CO3', 'HCO3', 'PO4', 'HPO4', 'SO3', 'CrO4', 'SCN', 'AlOH4', 'ZnOH4'],
  Al: [...COMMON, 'I', 'PO4'],
  Zn: [...COMMON, 'I', 'CO3', 'PO4', 'SO3', 'SCN'],
  Fe2: [...COMMON, 'I', 'CO3', 'PO4', 'SCN'],
  Fe3: [...COMMON, 'PO4', 'SCN'],
  Cu: [...COMMON, 'PO4', 'CrO4'],
  Ag: [...COMMON, 'I', 'CO3', 'SO3', 'PO4', 'CrO4', 'Cr2O7', 'SCN', 'MnO4'],
  Pb: [...COMMON, 'I', 'CO3', 'SO3', 'PO4', 'CrO4', 'SCN'],
  Mn2: [...COMMON, 'I', 'CO3', 'PO4'],
  Cr3: [...COMMON, 'PO4'],
  CuN4: ['Cl', 'NO3', 'SO4', 'OH'],
  AgN2: ['Cl', 'NO3', 'OH'],
  ZnN4: ['Cl', 'NO3', 'SO4', 'OH'],
};

/**
 * Whether nc cations c and na anions a make a compound that exists (a hydroxide is judged apart).
 * @param {string} c @param {string} a
 */
export function isRealSalt(c, a) {
  if (a === 'OH') return true;
  // Hydrogen chromate lives only in solution: its salts crystallise as dichromates.
  if (a === 'HCrO4') return false;
  if (ALKALI.has(c)) return !(c === 'NH4' && ['AlOH4', 'ZnOH4', 'PbOH3', 'CrOH4'].includes(a));
  return (SALTS_OF[c] || []).includes(a);
}

/** Sparingly soluble salts that a school book also writes dissolved, as reagents and products. */
const SPARING = new Set(['CaSO4', 'CaSO4.2H2O', 'Ag2SO4', 'PbCl2', 'PbBr2', 'CaCrO4', 'CaHPO4', 'CaHPO4.2H2O']);

/** Composition key → id of every solid of the table that is no sparingly soluble salt. */
/** @type {Record<string, string> | null} */
let insoluble = null;
function insolubleKeys() {
  if (!insoluble) {
    /** @type {Record<string, string>} */
    const keys = {};
    for (const id in SP) if (SP[id].kind === 's' && SP[id].c && !SPARING.has(SP[id].f)) keys[compKey(SP[id].c)] = id;
    insoluble = keys;
  }
  return insoluble;
}

/** Acids a solution keeps as ions however much hydroxide or carbonate precipitate stands beside them. */
const STRONG_ACIDS = new Set(['HCl', 'HBr', 'HI', 'HNO3', 'H2SO4']);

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

/**
 * Element counts of a compound made of ions, for the balance check.
 * @param {string} cat @param {number} nc @param {string} an @param {number} na
 */
function saltElements(cat, nc, an, na) {
  /** @type {Record<string, number>} */
  const el = {};
  for (const [id, n] of /** @type {[string, number][]} */ ([
    [cat, nc],
    [an, na],
  ])) {
    for (const e in SP[id].el) bump(el, e, SP[id].el[e] * n);
  }
  return el;
}

/**
 * @typedef {[string, number, string, number, number]} Salt cation, its count, anion, its count,
 *   and how many of the salt
 * @typedef {{ f: string, k: number, el: Record<string, number>, rank: number, mark: string }} MolTerm
 */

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
  const sulfateProtonation = (eq.L.SO4 && eq.L.H && eq.R.HSO4) || (eq.R.SO4 && eq.R.H && eq.L.HSO4);
  if (sulfateProtonation) return null;
  const par = partnersOf(st.par || {});
  const salts = saltsOf(eq, par, (before && before.nz) || {});
  if (!salts) return null;

  const solids = (st.eq && st.eq.s) || {};
  /** @type {Record<string, string>} */
  const solidKeys = {};
  for (const id in solids) if (SP[id] && SP[id].c) solidKeys[compKey(SP[id].c)] = id;
  // A salt is written as a solid only where the ionic equation has that solid on its side: the
  // calcium of a dissolved carbonate poured earlier is no CaCO₃ that reacts now.
  const onSide = (/** @type {Terms} */ side) => {
    /** @type {Record<string, string>} */
    const keys = {};
    for (const k in solidKeys) if (side[solidKeys[k]]) keys[k] = solidKeys[k];
    return keys;
  };
  const TL = sideTerms(salts.L, salts.neutralL, false, onSide(eq.L));
  const TR = sideTerms(salts.R, salts.neutralR, true, onSide(eq.R));
  if (!TL || !TR) return null;
  const sides = cancelled(mergeTerms(TL), mergeTerms(TR));
  if (!sides || !wholeCoefficients(sides.A, sides.B)) return null;
  // A hydroxide or carbonate that falls beside a strong acid it would dissolve in: no beaker holds
  // both, so the molecular form would teach a reaction that does not happen.
  const strong = sides.B.some((t) => STRONG_ACIDS.has(t.f));
  if (strong && sides.B.some((t) => t.mark === '↓' && /(OH\)|CO3|O$)/.test(t.f))) return null;
  return termsText(sides.A) + ARROW + termsText(sides.B);
}

/**
 * The partner of an ion in the reagent it came with.
 * @param {Record<string, string>} par ion id → counter-ion id, as the pours recorded them
 * @returns {(ion: string) => string | null}
 */
function partnersOf(par) {
  return (ion) => {
    if (par[ion]) return par[ion];
    // A carrier ion takes its partner from the component it carries (Cr2O7 → CrO4, HSO4 → SO4).
    const c = compOf(ion);
    const main = Object.keys(c).filter((k) => k !== 'H');
    if (main.length === 1 && par[main[0]]) return par[main[0]];
    return null;
  };
}

/** Amounts closer than this, relatively, count as equal when a counter-ion is chosen. */
const TIE = 1e-9;
/** An amount below this, mol, is what the speciation leaves of an ion, not a partner. */
const TRACE_PARTNER = 1e-9;

/**
 * Each dissolved neutral acid and the anion it gives off first: H3PO4 → H2PO4, CH3COOH → Ac.
 * @type {Record<string, string>}
 */
const ACID_ANION = {};
for (const acid of Object.values(SP)) {
  const c = /** @type {Record<string, number>} */ (acid.c);
  if (acid.kind !== 'aq' || acid.q !== 0 || !c || !(c.H >= 1) || Object.keys(c).length !== 2) continue;
  const base = /** @type {string} */ (Object.keys(c).find((k) => k !== 'H'));
  const an = Object.values(SP).find((sp) => {
    const a = /** @type {Record<string, number> | undefined} */ (sp.c);
    return sp.kind === 'aq' && sp.q === -1 && !!a && a[base] === c[base] && (a.H ?? 0) === c.H - 1;
  });
  if (an && Object.keys(/** @type {object} */ (an.c)).length === (c.H > 1 ? 2 : 1)) ACID_ANION[acid.id] = an.id;
}

/**
 * The counter-ion written with an ion: its reagent's partner, else the most abundant ion of the
 * other charge in the nominal composition.
 * @param {string} ion
 * @param {Terms} avoid the species of the ion's side
 * @param {(ion: string) => string | null} parOf
 * @param {Record<string, number>} nz nominal composition, mol
 */
function counterOf(ion, avoid, parOf, nz) {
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
    // Equal amounts (25 mL of 2 M ammonia and 50 mL of 1 M soda) come out of the speciation a
    // few last digits apart: the first of them stays, so that rounding does not choose the salt.
    if (nz[id] > bestV * (1 + TIE)) {
      best = id;
      bestV = nz[id];
    }
  }
  // A proton that finds only traces of anions (what the speciation leaves of phosphate in a
  // phosphoric acid solution) came with a weak acid: its partner is that acid's anion, as
  // H₂O₂ + 2 H₃PO₄ + 2 KI gives KH₂PO₄, not the K₃PO₄ of a 1e-20 mol trace.
  if (ion === 'H' && best && bestV < TRACE_PARTNER) {
    let acidV = 0;
    for (const id in nz) {
      const an = ACID_ANION[id];
      if (!an || avoid[an] !== undefined || MINOR_SET.has(an) || !(nz[id] > acidV * (1 + TIE))) continue;
      best = an;
      acidV = nz[id];
    }
  }
  return best;
}

/**
 * The ions of both sides paired into salts, with the spectator ions that make every side neutral,
 * and the neutral species apart; null when an ion has no counter-ion or charge is left over.
 * @param {IonicEquation} eq
 * @param {(ion: string) => string | null} parOf
 * @param {Record<string, number>} nz
 * @returns {{ L: Salt[], R: Salt[], neutralL: Terms, neutralR: Terms } | null}
 */
function saltsOf(eq, parOf, nz) {
  /** @type {Terms} */
  const ionsL = {};
  /** @type {Terms} */
  const ionsR = {};
  /** @type {Terms} */
  const neutralL = {};
  /** @type {Terms} */
  const neutralR = {};
  for (const id in eq.L) (chargeOf(id) ? ionsL : neutralL)[id] = eq.L[id];
  for (const id in eq.R) (chargeOf(id) ? ionsR : neutralR)[id] = eq.R[id];
  // Spectator ions go on both sides so that every side is neutral.
  const sideL = { ...ionsL };
  const sideR = { ...ionsR };
  for (const ion of Object.keys(ionsL)) {
    const ctr = counterOf(ion, eq.L, parOf, nz);
    if (!ctr) return null;
    const x = (ionsL[ion] * Math.abs(chargeOf(ion))) / Math.abs(chargeOf(ctr));
    bump(sideL, ctr, x);
    bump(sideR, ctr, x);
  }
  // The equation balances charge, so the spectators that neutralise the left neutralise the right.
  const L = pairUp(sideL, parOf);
  const R = pairUp(sideR, parOf);
  if (!L || !R) return null;
  return { L, R, neutralL, neutralR };
}

/**
 * Pairs the ions of one side into salts, partners of the same reagent first.
 * @param {Terms} ions
 * @param {(ion: string) => string | null} parOf
 * @returns {Salt[] | null} null when charge is left over
 */
function pairUp(ions, parOf) {
  /** @type {Salt[]} */
  const out = [];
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
  return Object.values(left).every((v) => Math.abs(v) < 1e-7) ? out : null;
}

/**
 * The terms of one side: its salts as compounds (a solid present as that solid) and its neutral
 * species, each with its sort rank and mark; null when a salt is no compound a student meets.
 * @param {Salt[]} salts
 * @param {Terms} neutral
 * @param {boolean} right
 * @param {Record<string, string>} solidKeys composition key → id of a solid present
 * @returns {MolTerm[] | null}
 */
function sideTerms(salts, neutral, right, solidKeys) {
  /** @type {MolTerm[]} */
  const terms = [];
  let crystalWater = 0;
  for (const [c, nc, a, na, k] of salts) {
    if (c === 'H' && (BRACKET_SET.has(a) || a === 'CrO4' || a === 'Cr2O7')) return null;
    if (!isRealSalt(c, a)) return null;
    // Only the alkali hydrogen sulfates are compounds a student meets; Cu(HSO4)2 is not.
    if (a === 'HSO4' && !['H', 'Na', 'K', 'NH4'].includes(c)) return null;
    /** @type {Record<string, number>} */
    const comp = {};
    for (const [id, n] of /** @type {[string, number][]} */ ([
      [c, nc],
      [a, na],
    ])) {
      const cc = compOf(id);
      for (const x in cc) bump(comp, x, cc[x] * n);
    }
    const solid = solidKeys[compKey(comp)];
    if (a === 'OH' && !SOLUBLE_HYDROXIDE.has(c) && !solid) return null;
    // An insoluble compound written as if dissolved (CaCO₃ for the carbonate ions of a solution)
    // says that the solid reacts or forms when the ionic equation says it does not.
    if (!solid && a !== 'OH' && insolubleKeys()[compKey(comp)]) return null;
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
    terms.push({ f: bare(SP[id].f), k: neutral[id], el: { ...SP[id].el }, ...neutralRank(id, right) });
  }
  return terms;
}

/**
 * Sort rank and mark of a neutral species: solids first, then compounds, elements, gases, water.
 * @param {string} id
 * @param {boolean} right
 */
function neutralRank(id, right) {
  if (id === 'H2O') return { rank: 9, mark: '' };
  if (isGas(id)) return { rank: 8, mark: '↑' };
  if (isSolidLike(id)) {
    if (!right) return { rank: 0, mark: '' };
    return isPpt(id) || isInertNonMetal(id) ? { rank: 0, mark: '↓' } : { rank: 5, mark: '' };
  }
  return { rank: isElement(id) ? 5 : 3, mark: '' };
}

/** Equal formulas of a side as one term. @param {MolTerm[]} ts */
function mergeTerms(ts) {
  /** @type {Map<string, MolTerm>} */
  const m = new Map();
  for (const t of ts) {
    const key = t.f + t.mark;
    const o = m.get(key);
    if (o) o.k += t.k;
    else m.set(key, { ...t });
  }
  return [...m.values()];
}

/**
 * Cancels what stands on both sides; null when a side is left empty, the equation grows past nine
 * terms, or it would read X → X.
 * @param {MolTerm[]} A left (changed)
 * @param {MolTerm[]} B right (changed)
 */
function cancelled(A, B) {
  // Water owed by a side (taken into a hydrate) is water on the other side.
  for (const [from, to] of [
    [A, B],
    [B, A],
  ]) {
    const w = from.find((t) => t.f === 'H2O' && t.k < 0);
    if (!w) continue;
    from.splice(from.indexOf(w), 1);
    const u = to.find((t) => t.f === 'H2O');
    if (u) u.k -= w.k;
    else to.push({ ...w, k: -w.k });
  }
  for (const t of A) {
    // A dissolved compound does not cancel the same compound falling out as a solid.
    const u = B.find((x) => x.f === t.f && x.mark === t.mark);
    if (!u) continue;
    const m = Math.min(t.k, u.k);
    t.k -= m;
    u.k -= m;
  }
  A = A.filter((t) => t.k > 1e-9);
  B = B.filter((t) => t.k > 1e-9);
  if (!A.length || !B.length || A.length + B.length > 9) return null;
  if (A.length === 1 && B.length === 1 && A[0].f === B[0].f) return null;
  return { A, B };
}

/**
 * Makes the coefficients whole (the smallest multiplier below 120, then divided by the gcd) and
 * checks every element.
 * @param {MolTerm[]} A left (changed)
 * @param {MolTerm[]} B right (changed)
 * @returns {boolean} whether whole coefficients exist and balance
 */
function wholeCoefficients(A, B) {
  const vals = [...A, ...B].map((t) => t.k);
  let mult = 0;
  for (let m = 1; m < 120; m++) {
    if (vals.every((v) => Math.abs(v * m - Math.round(v * m)) < 1e-6)) {
      mult = m;
      break;
    }
  }
  if (!mult) return false;
  let g = 0;
  for (const v of vals) g = gcd(g, Math.round(v * mult));
  for (const t of [...A, ...B]) t.k = Math.round(t.k * mult) / g;
  /** @type {Record<string, number>} */
  const d = {};
  for (const t of A) for (const e in t.el) bump(d, e, t.k * t.el[e]);
  for (const t of B) for (const e in t.el) bump(d, e, -t.k * t.el[e]);
  return !Object.values(d).some((v) => Math.abs(v) > 1e-6);
}

/** Text of a side in rank order, then by formula. @param {MolTerm[]} ts */
function termsText(ts) {
  ts.sort((x, y) => x.rank - y.rank || (x.f < y.f ? -1 : x.f > y.f ? 1 : 0));
  return ts.map((t) => (t.k === 1 ? '' : t.k + ' ') + fmt(t.f) + t.mark).join(PLUS);
}
