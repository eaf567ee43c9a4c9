// @ts-check
// The unknown-ion exercise: a sample of an unknown cation or anion, tests with shelf reagents and
// what a student would see, in Greek words.

import { SP, SHELF } from './engine/data.js';
import { make } from './engine/data-make.js';
import { empty, portion, pour, heatTo } from './engine/ops.js';
import { color } from './engine/color.js';

/** Below this, mol, a solid or a gas is not seen. */
const SEEN_SOLID = 2e-6;
const SEEN_GAS = 2e-5;

const WORD = {
  none: 'άχρωμο',
  black: 'σχεδόν μαύρο',
  red: 'κόκκινο',
  darkRed: 'σκούρο κόκκινο',
  brown: 'καστανό',
  orange: 'πορτοκαλί',
  yellow: 'κίτρινο',
  paleYellow: 'ανοιχτό κίτρινο',
  paleGreen: 'ανοιχτό πράσινο',
  green: 'πράσινο',
  lightBlue: 'γαλάζιο',
  blue: 'μπλε',
  darkBlue: 'βαθύ μπλε',
  violet: 'μοβ',
  pink: 'ροζ',
  fuchsia: 'φούξια',
  white: 'λευκό',
};

const SAY = {
  forms: 'σχηματίζεται ',
  stays: ' που δεν διαλύεται στην περίσσεια',
  dissolves: 'το ίζημα διαλύεται',
  dissolvesSolid: 'το στερεό διαλύεται',
  colour: 'το διάλυμα γίνεται ',
  nothing: 'καμία ορατή αλλαγή',
  odourless: 'βγαίνουν φυσαλίδες άοσμου αερίου',
  /** @type {Record<string, string>} */
  gas: {
    SO2g: 'βγαίνει αέριο με αποπνικτική μυρωδιά',
    '!H2': 'βγαίνουν φυσαλίδες άοσμου αερίου',
    CO2g: 'βγαίνουν φυσαλίδες άοσμου αερίου',
    '!O2': 'βγαίνουν φυσαλίδες άοσμου αερίου',
    NH3g: 'βγαίνει αέριο με έντονη μυρωδιά αμμωνίας',
    Cl2g: 'βγαίνει κιτρινοπράσινο αέριο με πνιγηρή μυρωδιά',
    '!NO': 'βγαίνει άχρωμο αέριο που στον αέρα γίνεται καστανό',
  },
};

/**
 * Colour word of three channels 0…255 (HSV hue, pale when (max − min)/max < 0.3).
 * @param {number} r @param {number} g @param {number} b
 */
function hueWord(r, g, b) {
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  if (max < 70) return WORD.black;
  const pale = (max - min) / max < 0.3;
  let h = 0;
  if (max > min) {
    if (max === r) h = 60 * (((g - b) / (max - min)) % 6);
    else if (max === g) h = 60 * ((b - r) / (max - min) + 2);
    else h = 60 * ((r - g) / (max - min) + 4);
  }
  if (h < 0) h += 360;
  if (h < 18 || h >= 345) return max < 150 ? WORD.darkRed : WORD.red;
  if (h < 40) return max < 170 ? WORD.brown : WORD.orange;
  if (h < 70) return pale ? WORD.paleYellow : WORD.yellow;
  if (h < 165) return pale ? WORD.paleGreen : WORD.green;
  // Sky blue (copper(II) in water) and the deep blue of the ammine complex are told apart by the hue.
  if (h < 215) return WORD.lightBlue;
  if (h < 255) return r < 70 && g < 130 ? WORD.darkBlue : WORD.blue;
  if (h < 300) return WORD.violet;
  return pale ? WORD.pink : WORD.fuchsia;
}

/**
 * Colour name of a beaker's solution.
 * @param {any} st
 */
function hue(st) {
  const A = color(st, true);
  if (A.every((a) => a < 0.06)) return WORD.none;
  const [r, g, b] = A.map((a) => 255 * Math.exp(-a));
  return hueWord(r, g, b);
}

/**
 * What a student calls a solid: "μεταλλικό στερεό" for a metal, else its colour + " ίζημα".
 * @param {string} id species id (solid or inert solid)
 */
function nameOf(id) {
  const sp = SP[id];
  if (!sp) return 'ίζημα';
  if (sp.metal) return 'μεταλλικό στερεό';
  let word = sp.cname;
  if (!word && sp.col) {
    const n = parseInt(sp.col.slice(1), 16);
    const [r, g, b] = [(n >> 16) & 255, (n >> 8) & 255, n & 255];
    const max = Math.max(r, g, b);
    word = max > 200 && (max - Math.min(r, g, b)) / max < 0.3 ? WORD.white : hueWord(r, g, b);
  }
  if (!word) return 'ίζημα';
  return word.replace(/ (ίζημα|στερεό)$/, '') + ' ίζημα';
}

/** Names of solids, each colour said once: "λευκό ίζημα και κίτρινο ίζημα". @param {string[]} ids */
function names(ids) {
  return [...new Set(ids.map(nameOf))].join(' και ');
}

/** Solids a student can see: precipitates and inert solids above the threshold. @param {any} st */
function solidsOf(st) {
  /** @type {Record<string, number>} */
  const out = {};
  const s = (st && st.eq && st.eq.s) || {};
  for (const id in s) if (s[id] > SEEN_SOLID) out[id] = s[id];
  for (const id in (st && st.in) || {}) if (st.in[id] > SEEN_SOLID) out[id] = st.in[id];
  return out;
}

/**
 * What changed in one step, apart: new solids, dissolving, gases, colour.
 * @param {any} before beaker before
 * @param {{ st: any, rep: any }} result
 */
function changes(before, result) {
  const s0 = solidsOf(before);
  const s1 = solidsOf(result.st);
  // A powder or a metal poured in with this step is there because the student put it there: it
  // did not form ("σχηματίζεται" would be wrong for MnO2 or zinc), but it may dissolve.
  /** @type {Record<string, number>} */
  const had = { ...s0 };
  const pb = (result.rep && result.rep.before) || {};
  for (const part of [pb.s || {}, pb.in || {}]) {
    for (const id in part) if (!(id in s0) && part[id] > SEEN_SOLID) had[id] = part[id];
  }
  const fresh = Object.keys(s1).filter((id) => !(id in had));
  /** @type {false | 'ppt' | 'solid'} */
  let dissolves = false;
  if (!fresh.length) {
    for (const id in had) {
      if (SP[id] && SP[id].metal) continue;
      if (!(id in s1) || s1[id] < 0.7 * had[id]) dissolves = dissolves || (id in s0 ? 'ppt' : 'solid');
    }
  }
  /** @type {string[]} */
  const gases = [];
  const gas = (result.rep && result.rep.gas) || {};
  for (const id in gas) {
    const say = SAY.gas[id];
    if (say && gas[id] > SEEN_GAS && !gases.includes(say)) gases.push(say);
  }
  let colour = null;
  const h0 = hue(before);
  const h1 = hue(result.st);
  const redox = !!(result.rep && result.rep.log && result.rep.log.length);
  if (h1 !== h0 && (h1 !== WORD.none || redox)) colour = SAY.colour + h1;
  return { fresh, s1, dissolves, gases, colour };
}

/**
 * Greek phrases for what a student sees after one step.
 * @param {any} before beaker before the step
 * @param {{ st: any, rep: any }} result the step's PourResult
 * @returns {string[]}
 */
function observe(before, result) {
  const c = changes(before, result);
  /** @type {string[]} */
  const out = [];
  if (c.fresh.length) out.push(SAY.forms + names(c.fresh));
  else if (c.dissolves) out.push(c.dissolves === 'ppt' ? SAY.dissolves : SAY.dissolvesSolid);
  out.push(...c.gases);
  if (c.colour) out.push(c.colour);
  return out;
}

/** Unknown ions by kind and pool (g lower, l upper secondary); calcium is the fifth of the lower. */
const POOL = {
  cat: { g: ['Cu', 'Ca', 'Fe3', 'Zn', 'Mg'], l: ['Cu', 'Fe2', 'Fe3', 'Al', 'Zn', 'Mg', 'Ba', 'Ag', 'Pb', 'NH4'] },
  an: { g: ['Cl', 'I', 'SO4', 'CO3'], l: ['Cl', 'Br', 'I', 'SO4', 'CO3', 'PO4', 'CrO4', 'NO3'] },
};
/** mL of sample. */
const VS = 20;

/**
 * A fresh sample of an unknown ion: a cation as its nitrate (0.05 mol/L, ammonium 0.4 mol/L), an
 * anion as its sodium salt (0.1 mol/L; phosphate as disodium hydrogen phosphate), 20 mL.
 * @param {'cat' | 'an'} kind
 * @param {string} ion id in CAT or ANI
 */
function sample(kind, ion) {
  let r;
  if (kind === 'cat') r = make(ion, 'NO3', ion === 'NH4' ? 0.4 : 0.05);
  else if (ion === 'PO4')
    r = { id: 'xNa2HPO4', kind: 'l', f: 'Na2HPO4', name: 'Na2HPO4', c: { Na: 2, PO4: 1, H: 1 }, M: 0.1, g: 'x' };
  else r = make('Na', ion, 0.1);
  if (!r) return empty();
  return pour(empty(), [portion(r, VS)]).st;
}

/** @param {string} id */
function reagent(id) {
  return /** @type {any} */ (SHELF.find((r) => r.id === id));
}

/**
 * @typedef {{ n: string, id: string, o: string }} IonTest
 * @typedef {{ n: string, id: string, a: number[], heat?: number }} TestPlan
 */

/**
 * @param {string} kind "cat" or "an"
 * @param {string} level grade id or pool letter: upper secondary when it begins with "l"
 */
function plans(kind, level) {
  const upper = String(level || '').startsWith('l');
  /** @type {TestPlan[]} */
  if (kind === 'an') {
    return [
      { n: 'AgNO3', id: 'agno3', a: [10] },
      { n: 'BaCl2', id: 'bacl2', a: [10] },
      { n: 'HCl', id: 'hcl', a: [10] },
    ];
  }
  /** @type {TestPlan[]} */
  const p = [
    { n: 'Λίγο NaOH', id: 'naoh', a: [3] },
    { n: 'Περίσσεια NaOH', id: 'naoh', a: [3, 37] },
    { n: 'Περίσσεια NH3', id: 'nh3', a: [1.5, 37] },
  ];
  if (upper) {
    p.push(
      { n: 'HCl', id: 'hcl', a: [10] },
      { n: 'Na2SO4', id: 'na2so4', a: [10] },
      { n: 'NaOH και θέρμανση', id: 'naoh', a: [10], heat: 100 },
    );
  }
  return p;
}

/**
 * Runs one test on a fresh sample and words what is seen. In an excess test a solid that stays is
 * said to stay (its forming phrase dropped), and a colour change not yet said is added.
 * @param {any} st0 sample
 * @param {TestPlan} plan
 */
function runTest(st0, plan) {
  const r = reagent(plan.id);
  let st = st0;
  /** @type {string[]} */
  const out = [];
  /** @type {string[]} */
  let firstSolids = [];
  for (let i = 0; i < plan.a.length; i++) {
    const res = pour(st, [portion(r, plan.a[i])]);
    const c = changes(st, res);
    if (i === 0) {
      firstSolids = c.fresh;
      if (c.fresh.length) out.push(SAY.forms + names(c.fresh));
      else if (c.dissolves) out.push(SAY.dissolves);
    } else {
      const kept = firstSolids.filter((id) => id in c.s1);
      if (firstSolids.length && kept.length === firstSolids.length) {
        out.splice(0, out.length, ...[...new Set(kept.map(nameOf))].map((n) => n + SAY.stays), ...out.slice(1));
      } else if (firstSolids.length && !out.includes(SAY.dissolves)) out.push(SAY.dissolves);
      if (c.fresh.length) out.push(SAY.forms + names(c.fresh));
    }
    for (const g of c.gases) if (!out.includes(g)) out.push(g);
    if (c.colour && !out.includes(c.colour)) out.push(c.colour);
    st = res.st;
  }
  if (plan.heat !== undefined) {
    const res = heatTo(st, plan.heat);
    if (res.rep) {
      const said = observe(st, res);
      for (const p of said) if (!out.includes(p)) out.push(p);
    }
  }
  return out.length ? out.join(', ') : SAY.nothing;
}

/**
 * The tests of the exercise for an ion, each with what a student sees.
 * @param {'cat' | 'an'} kind
 * @param {string} level grade id or pool ("g", "l", "l2", …)
 * @param {string} ion the unknown ion
 * @returns {IonTest[]}
 */
function tests(kind, level, ion) {
  const st0 = sample(kind, ion);
  return plans(kind, level).map((p) => ({ n: p.n, id: p.id, o: runTest(st0, p) }));
}

export const Ident = { POOL, VS, sample, hue, nameOf, observe, tests };
