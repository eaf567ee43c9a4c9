// @ts-check
// The beaker engine's species table, reagent shelf and ion lists.
// Units: amount mol, volume L, concentration mol/L, temperature °C, enthalpy kJ/mol.
import { AW, parse, molar } from './formula.js';

/** Gas constant, kJ/(mol·K). */
export const R_KJ = 0.008314;
/** Enthalpy of formation of liquid water, kJ/mol; every enthalpy step counts water with it. */
export const HF_WATER = -285.83;

/**
 * @typedef {Record<string, number>} Comp component id → coefficient
 * @typedef {{
 *   id: string, f: string, kind: 'aq'|'s'|'g'|'l'|'m'|'x',
 *   el: Record<string, number>, q: number, M: number, hf: number,
 *   c?: Comp, lb?: number, lk?: number, dH?: number, w?: number, comp?: boolean,
 *   cname?: string, col?: string, name?: string, metal?: boolean, gated?: boolean,
 * }} Species
 * @typedef {{
 *   id: string, kind: 'l'|'s'|'i', f?: string, name: string, c?: Comp|null, M?: number,
 *   hf?: number, g: string, sh?: string, inn?: string, ph?: string, flag?: string, mk?: string,
 * }} Reagent
 */

/** Components: id → [formula, hf kJ/mol, Greek name]. `H` takes part in every solve. */
/** @type {Record<string, [string, number, string]>} */
export const COMP = {
  H: ['H^+', 0, 'υδρογόνου'],
  Na: ['Na^+', -240.1, 'νατρίου'],
  K: ['K^+', -252.4, 'καλίου'],
  NH3: ['NH3', -80.3, 'αμμωνία'],
  Mg: ['Mg^2+', -466.9, 'μαγνησίου'],
  Ca: ['Ca^2+', -542.8, 'ασβεστίου'],
  Ba: ['Ba^2+', -537.6, 'βαρίου'],
  Al: ['Al^3+', -531, 'αργιλίου'],
  Zn: ['Zn^2+', -153.9, 'ψευδαργύρου'],
  Fe2: ['Fe^2+', -89.1, 'σιδήρου(II)'],
  Fe3: ['Fe^3+', -48.5, 'σιδήρου(III)'],
  Cu: ['Cu^2+', 64.8, 'χαλκού'],
  Ag: ['Ag^+', 105.6, 'αργύρου'],
  Pb: ['Pb^2+', -1.7, 'μολύβδου'],
  Mn2: ['Mn^2+', -220.8, 'μαγγανίου(II)'],
  Cr3: ['Cr^3+', -251, 'χρωμίου(III)'],
  NO3: ['NO3^-', -207.4, 'νιτρικά'],
  Cl: ['Cl^-', -167.2, 'χλωριούχα'],
  Br: ['Br^-', -121.6, 'βρωμιούχα'],
  I: ['I^-', -55.2, 'ιωδιούχα'],
  SO4: ['SO4^2-', -909.3, 'θειικά'],
  SO3: ['SO3^2-', -635.5, 'θειώδη'],
  CO3: ['CO3^2-', -677.1, 'ανθρακικά'],
  PO4: ['PO4^3-', -1277.4, 'φωσφορικά'],
  Ac: ['CH3COO^-', -486, 'οξικά'],
  CrO4: ['CrO4^2-', -881.2, 'χρωμικά'],
  MnO4: ['MnO4^-', -541.4, 'υπερμαγγανικά'],
  SCN: ['SCN^-', 76.4, 'θειοκυανικά'],
  H2O2: ['H2O2', -191.2, 'υπεροξείδιο του υδρογόνου'],
  I2: ['I2', 22.6, 'ιώδιο'],
  Br2: ['Br2', -2.6, 'βρώμιο'],
  Cl2: ['Cl2', -23.4, 'χλώριο'],
};

// Rows: [id, formula, composition, log10 β, hf or {dH}], in registration order
// (ties in the solver and the explanations are broken by this order).
/** @type {[string, string, Comp, number, number | { dH: number }][]} */
const COMPLEXES = [
  ['OH', 'OH^-', { H: -1 }, -14, -230],
  ['NH4', 'NH4^+', { NH3: 1, H: 1 }, 9.25, -132.5],
  ['HSO4', 'HSO4^-', { SO4: 1, H: 1 }, 1.99, -887.3],
  ['HSO3', 'HSO3^-', { SO3: 1, H: 1 }, 7.2, -626.2],
  ['SO2', 'SO2', { SO3: 1, H: 2 }, 9.05, -323],
  ['HCO3', 'HCO3^-', { CO3: 1, H: 1 }, 10.33, -692],
  ['CO2', 'CO2', { CO3: 1, H: 2 }, 16.68, -413.8],
  ['HPO4', 'HPO4^2-', { PO4: 1, H: 1 }, 12.35, -1292.1],
  ['H2PO4', 'H2PO4^-', { PO4: 1, H: 2 }, 19.55, -1296.3],
  ['H3PO4', 'H3PO4', { PO4: 1, H: 3 }, 21.7, -1288.3],
  ['HAc', 'CH3COOH', { Ac: 1, H: 1 }, 4.76, -485.8],
  ['HCrO4', 'HCrO4^-', { CrO4: 1, H: 1 }, 6.5, -878.2],
  ['Cr2O7', 'Cr2O7^2-', { CrO4: 2, H: 2 }, 14.6, -1490.3],
  ['AlOH', 'AlOH^2+', { Al: 1, H: -1 }, -5, { dH: 48 }],
  ['AlOH4', 'Al(OH)4^-', { Al: 1, H: -4 }, -22.69, -1502.5],
  ['FeOH', 'FeOH^2+', { Fe3: 1, H: -1 }, -2.19, { dH: 43 }],
  ['FeOH2', 'Fe(OH)2^+', { Fe3: 1, H: -2 }, -4.59, { dH: 72 }],
  ['ZnOH4', 'Zn(OH)4^2-', { Zn: 1, H: -4 }, -40.5, { dH: 205 }],
  ['PbOH', 'PbOH^+', { Pb: 1, H: -1 }, -7.7, { dH: 50 }],
  ['PbOH3', 'Pb(OH)3^-', { Pb: 1, H: -3 }, -28.1, { dH: 160 }],
  ['CrOH', 'CrOH^2+', { Cr3: 1, H: -1 }, -3.66, { dH: 40 }],
  ['CrOH4', 'Cr(OH)4^-', { Cr3: 1, H: -4 }, -26.3, { dH: 180 }],
  ['CuOH', 'CuOH^+', { Cu: 1, H: -1 }, -7.5, { dH: 40 }],
  ['ZnOH', 'ZnOH^+', { Zn: 1, H: -1 }, -9, { dH: 50 }],
  ['Fe2OH', 'FeOH^+', { Fe2: 1, H: -1 }, -9.4, { dH: 55.8 }],
  ['FeS', 'FeSO4^+', { Fe3: 1, SO4: 1 }, 4.05, { dH: 25 }],
  ['AlSO4', 'AlSO4^+', { Al: 1, SO4: 1 }, 3.89, { dH: 28 }],
  ['CuN1', 'Cu(NH3)^2+', { Cu: 1, NH3: 1 }, 4.1, { dH: -23 }],
  ['CuN2', 'Cu(NH3)2^2+', { Cu: 1, NH3: 2 }, 7.6, { dH: -46 }],
  ['CuN3', 'Cu(NH3)3^2+', { Cu: 1, NH3: 3 }, 10.5, { dH: -69 }],
  ['CuN4', 'Cu(NH3)4^2+', { Cu: 1, NH3: 4 }, 13, -348.5],
  ['AgN1', 'Ag(NH3)^+', { Ag: 1, NH3: 1 }, 3.31, { dH: -25 }],
  ['AgN2', 'Ag(NH3)2^+', { Ag: 1, NH3: 2 }, 7.22, -111.3],
  ['ZnN2', 'Zn(NH3)2^2+', { Zn: 1, NH3: 2 }, 4.5, { dH: -28 }],
  ['ZnN4', 'Zn(NH3)4^2+', { Zn: 1, NH3: 4 }, 8.9, { dH: -62 }],
  ['FeSCN', 'FeSCN^2+', { Fe3: 1, SCN: 1 }, 2.95, { dH: -6 }],
  ['I3', 'I3^-', { I2: 1, I: 1 }, 2.86, -51.5],
];

// Colours shared by several white precipitates.
const WHITE_HALIDE = ['λευκό', '#f4f4f2'];
const WHITE_CA_PHOSPHATE = ['λευκό', '#f6f5ef'];
const WHITE_HEAVY = ['λευκό', '#f8f8f6'];
const WHITE_SILVER_SALT = ['λευκό', '#f2f1ec'];
const WHITE_SULFITE = ['λευκό', '#f5f5f1'];
const WHITE_ZINC = ['λευκό', '#f7f7f7'];
const WHITE = ['λευκό', '#f5f5f3'];

// Rows: [id, formula, composition, log10 K of dissolution, hf or {dH}, [colour name, colour]].
// Three solids are the hydrates that precipitate from water (gypsum, nesquehonite, brushite):
// the tabulated enthalpies are those of the hydrates, and the formula's water keeps
// the derived formation enthalpy from the ions right.
/** @type {[string, string, Comp, number, number | { dH: number }, string[]][]} */
const SOLIDS = [
  ['MgOH2', 'Mg(OH)2', { Mg: 1, H: -2 }, 16.8, -924.5, WHITE],
  ['CaOH2', 'Ca(OH)2', { Ca: 1, H: -2 }, 22.8, -986.1, WHITE],
  ['AlOH3', 'Al(OH)3', { Al: 1, H: -3 }, 9.1, -1277, ['λευκό ζελατινώδες', '#eef1f3']],
  ['ZnOH2', 'Zn(OH)2', { Zn: 1, H: -2 }, 12.47, -641.9, WHITE],
  ['Fe2OH2', 'Fe(OH)2', { Fe2: 1, H: -2 }, 13.56, -569, ['πρασινωπό', '#8fb59a']],
  ['FeOH3', 'Fe(OH)3', { Fe3: 1, H: -3 }, 4.9, -823, ['καστανέρυθρο', '#9a4a1c']],
  ['CuOH2', 'Cu(OH)2', { Cu: 1, H: -2 }, 9.2, -449.8, ['γαλάζιο', '#5fb4e6']],
  ['CuO', 'CuO', { Cu: 1, H: -2 }, 7.6, -157.3, ['μαύρο', '#1e1b1a']],
  ['Ag2O', 'Ag2O', { Ag: 2, H: -2 }, 12.6, -31.1, ['καστανό', '#4a3426']],
  ['PbOH2', 'Pb(OH)2', { Pb: 1, H: -2 }, 13, -514, WHITE],
  ['MnOH2', 'Mn(OH)2', { Mn2: 1, H: -2 }, 15.2, -695.4, ['υπόλευκο', '#efe4dc']],
  ['CrOH3', 'Cr(OH)3', { Cr3: 1, H: -3 }, 11.8, -985, ['γκριζοπράσινο', '#6e8f6b']],
  ['AgCl', 'AgCl', { Ag: 1, Cl: 1 }, -9.75, -127, WHITE_HALIDE],
  ['AgBr', 'AgBr', { Ag: 1, Br: 1 }, -12.3, -100.4, ['υποκίτρινο', '#f3ecc4']],
  ['AgI', 'AgI', { Ag: 1, I: 1 }, -16.07, -61.8, ['κίτρινο', '#f2dc6a']],
  ['PbCl2', 'PbCl2', { Pb: 1, Cl: 2 }, -4.77, -359.4, WHITE_HALIDE],
  ['PbBr2', 'PbBr2', { Pb: 1, Br: 2 }, -5.18, -278.7, WHITE],
  ['PbI2', 'PbI2', { Pb: 1, I: 2 }, -8.1, -175.5, ['κίτρινο', '#ffd42a']],
  ['BaSO4', 'BaSO4', { Ba: 1, SO4: 1 }, -9.97, -1473.2, ['λευκό', '#fafafa']],
  ['PbSO4', 'PbSO4', { Pb: 1, SO4: 1 }, -7.79, -920, WHITE_HEAVY],
  ['CaSO4', 'CaSO4.2H2O', { Ca: 1, SO4: 1 }, -4.6, -2022.6, WHITE],
  ['Ag2SO4', 'Ag2SO4', { Ag: 2, SO4: 1 }, -4.9, -715.9, ['λευκό', '#f3f2ee']],
  ['CaCO3', 'CaCO3', { Ca: 1, CO3: 1 }, -8.35, -1207.6, WHITE],
  ['BaCO3', 'BaCO3', { Ba: 1, CO3: 1 }, -8.3, -1213, WHITE_HEAVY],
  ['MgCO3', 'MgCO3.3H2O', { Mg: 1, CO3: 1 }, -4.67, -1977, WHITE],
  ['ZnCO3', 'ZnCO3', { Zn: 1, CO3: 1 }, -10, -812.8, WHITE_ZINC],
  ['FeCO3', 'FeCO3', { Fe2: 1, CO3: 1 }, -10.7, -740.6, ['πρασινωπό λευκό', '#dfe6d6']],
  ['MnCO3', 'MnCO3', { Mn2: 1, CO3: 1 }, -10.5, -894.1, ['υπόλευκο', '#f3e7e3']],
  ['Cu2OH2CO3', 'Cu2(OH)2CO3', { Cu: 2, CO3: 1, H: -2 }, -5.2, -1051.4, ['γαλαζοπράσινο', '#4fa69a']],
  ['Ag2CO3', 'Ag2CO3', { Ag: 2, CO3: 1 }, -11.1, -505.8, ['υποκίτρινο', '#efe3b4']],
  ['PbCO3', 'PbCO3', { Pb: 1, CO3: 1 }, -13.1, -699.1, WHITE_HEAVY],
  ['Ag3PO4', 'Ag3PO4', { Ag: 3, PO4: 1 }, -17.6, { dH: -20 }, ['κίτρινο', '#f0d64c']],
  ['Ca3PO42', 'Ca3(PO4)2', { Ca: 3, PO4: 2 }, -28.9, -4120.8, WHITE_CA_PHOSPHATE],
  ['CaHPO4', 'CaHPO4.2H2O', { Ca: 1, PO4: 1, H: 1 }, -18.95, -2403.6, WHITE_CA_PHOSPHATE],
  ['Ba3PO42', 'Ba3(PO4)2', { Ba: 3, PO4: 2 }, -22.5, { dH: 0 }, ['λευκό', '#f7f7f5']],
  ['Mg3PO42', 'Mg3(PO4)2', { Mg: 3, PO4: 2 }, -23.3, { dH: 0 }, WHITE],
  ['AlPO4', 'AlPO4', { Al: 1, PO4: 1 }, -20, { dH: 0 }, ['λευκό', '#f4f6f7']],
  ['FePO4', 'FePO4', { Fe3: 1, PO4: 1 }, -21.9, { dH: 0 }, ['υποκίτρινο', '#efe6c8']],
  ['CrPO4', 'CrPO4', { Cr3: 1, PO4: 1 }, -22.6, { dH: 0 }, ['πράσινο', '#83b58c']],
  ['Zn3PO42', 'Zn3(PO4)2', { Zn: 3, PO4: 2 }, -35.3, { dH: 0 }, WHITE_ZINC],
  ['Cu3PO42', 'Cu3(PO4)2', { Cu: 3, PO4: 2 }, -36.9, { dH: 0 }, ['γαλαζοπράσινο', '#68c3cf']],
  ['Pb3PO42', 'Pb3(PO4)2', { Pb: 3, PO4: 2 }, -43, { dH: 0 }, WHITE_HALIDE],
  ['Fe3PO42', 'Fe3(PO4)2', { Fe2: 3, PO4: 2 }, -36, { dH: 0 }, ['γκριζογάλαζο', '#c7d0da']],
  ['Mn3PO42', 'Mn3(PO4)2', { Mn2: 3, PO4: 2 }, -23.83, { dH: 0 }, ['υπόλευκο', '#f1e8e6']],
  ['BaCrO4', 'BaCrO4', { Ba: 1, CrO4: 1 }, -9.9, -1446, ['κίτρινο', '#f4d423']],
  ['PbCrO4', 'PbCrO4', { Pb: 1, CrO4: 1 }, -12.6, -930.9, ['κίτρινο', '#ffc81a']],
  ['Ag2CrO4', 'Ag2CrO4', { Ag: 2, CrO4: 1 }, -11.95, -731.7, ['κεραμιδί', '#9c2f1f']],
  ['BaSO3', 'BaSO3', { Ba: 1, SO3: 1 }, -6.1, { dH: 0 }, WHITE_SULFITE],
  ['CaSO3', 'CaSO3', { Ca: 1, SO3: 1 }, -7.17, { dH: 0 }, WHITE_SULFITE],
  ['Ag2SO3', 'Ag2SO3', { Ag: 2, SO3: 1 }, -13.8, { dH: -20 }, ['λευκό', '#f1f0ec']],
  ['AgSCN', 'AgSCN', { Ag: 1, SCN: 1 }, -12, 87.9, WHITE_SILVER_SALT],
  ['AgAc', 'CH3COOAg', { Ag: 1, Ac: 1 }, -2.7, { dH: -20 }, WHITE_SILVER_SALT],
  ['I2s', 'I2', { I2: 1 }, -2.88, 0, ['μαύρο-ιώδες', '#3a2d4a']],
];

// Soluble gases: the gas phase appears once the dissolved form passes its solubility at 1 atm.
// Rows: [id, formula, composition, log10 K, hf]; K = solubility / β of the dissolved form.
/** @type {[string, string, Comp, number, number][]} */
const SOLUBLE_GASES = [
  ['CO2g', 'CO2', { CO3: 1, H: 2 }, Math.log10(0.034) - 16.68, -393.5],
  ['SO2g', 'SO2', { SO3: 1, H: 2 }, Math.log10(0.1) - 9.05, -296.8],
  ['NH3g', 'NH3', { NH3: 1 }, Math.log10(8), -45.9],
  ['Cl2g', 'Cl2', { Cl2: 1 }, Math.log10(0.09), 0],
];

// Inert solids: [id, formula, hf, Greek name, colour, metal].
/** @type {[string, string, number, string, string, boolean][]} */
const INERT = [
  ['@Na', 'Na', 0, 'νάτριο', '#c9cdd2', true],
  ['@Ca', 'Ca', 0, 'ασβέστιο', '#cfcfc6', true],
  ['@Mg', 'Mg', 0, 'μαγνήσιο', '#b8bcc2', true],
  ['@Al', 'Al', 0, 'αργίλιο', '#d4d9df', true],
  ['@Zn', 'Zn', 0, 'ψευδάργυρος', '#a9b2ba', true],
  ['@Fe', 'Fe', 0, 'σίδηρος', '#5e6166', true],
  ['@Pb', 'Pb', 0, 'μόλυβδος', '#6f7680', true],
  ['@Cu', 'Cu', 0, 'χαλκός', '#b87333', true],
  ['@Ag', 'Ag', 0, 'άργυρος', '#c4c7cc', true],
  ['@MnO2', 'MnO2', -520, 'διοξείδιο του μαγγανίου', '#2a2624', false],
  ['@CuI', 'CuI', -67.8, 'ιωδιούχος χαλκός(I)', '#eee8d8', false],
];

/** Oxygen count of a species' formula. */
function oxygens(/** @type {Record<string, number>} */ el) {
  return el.O || 0;
}

/**
 * Species table, keyed by id, in registration order.
 * @type {Record<string, Species>}
 */
export const SP = {};

/** @param {Omit<Species, 'el'|'q'|'M'>} rec */
function register(rec) {
  const { el, q } = parse(rec.f);
  SP[rec.id] = /** @type {Species} */ ({ ...rec, el, q, M: molar(rec.f) });
  return SP[rec.id];
}

/**
 * Waters in the formation reaction and the enthalpy from the components:
 *   w  = O(species) − Σ c·O(component)
 *   hf = given, or Σ c·hf(component) + w·hf(H2O) + dH when the row gives dH
 *   dH = hf − Σ c·hf(component) − w·hf(H2O)
 * @param {string} f formula
 * @param {Comp} c composition
 * @param {number | { dH: number }} given hf kJ/mol, or { dH } kJ/mol
 */
function formationData(f, c, given) {
  let w = oxygens(parse(f).el);
  let hfComp = 0;
  for (const k in c) {
    w -= c[k] * oxygens(SP[k].el);
    hfComp += c[k] * SP[k].hf;
  }
  const hf = typeof given === 'number' ? given : hfComp + w * HF_WATER + given.dH;
  return { w, hf, dH: hf - hfComp - w * HF_WATER };
}

for (const id in COMP) {
  const [f, hf] = COMP[id];
  register({ id, f, kind: 'aq', c: { [id]: 1 }, lb: 0, hf, dH: 0, w: 0, comp: true });
}
for (const [id, f, c, lb, given] of COMPLEXES) {
  register({ id, f, kind: 'aq', c, lb, ...formationData(f, c, given) });
}
for (const [id, f, c, lk, given, [cname, col]] of SOLIDS) {
  const rec = register({ id, f, kind: 's', c, lk, ...formationData(f, c, given), cname, col });
  if (id === 'CuO') rec.gated = true;
}
for (const [id, f, c, lk, hf] of SOLUBLE_GASES) {
  register({ id, f, kind: 'g', c, lk, ...formationData(f, c, hf) });
}
register({ id: 'H2O', f: 'H2O', kind: 'l', c: {}, hf: HF_WATER });
for (const [id, f, hf, name, col, metal] of INERT) {
  register(metal ? { id, f, kind: 'm', hf, name, col, metal } : { id, f, kind: 'm', hf, name, col });
}
register({ id: '!H2', f: 'H2', kind: 'g', hf: 0 });
register({ id: '!O2', f: 'O2', kind: 'g', hf: 0 });
register({ id: '!NO', f: 'NO', kind: 'g', hf: 91.3 });
register({ id: 'H3O', f: 'H3O^+', kind: 'x', hf: -285.8 });

/**
 * Key of a composition: its (component, coefficient) pairs sorted by component id.
 * @param {Comp} c
 */
export function compKey(c) {
  return Object.keys(c)
    .filter((k) => c[k] !== 0)
    .sort()
    .map((k) => k + ':' + c[k])
    .join(',');
}

/**
 * Solid id by composition. Where two solids share a composition (Cu(OH)2 and the
 * gated CuO), the first registered is the one a student makes.
 * @type {Record<string, string>}
 */
export const SOLID_BY_COMP = {};
for (const id in SP) {
  const sp = SP[id];
  if (sp.kind === 's' && sp.c) {
    const key = compKey(sp.c);
    if (!(key in SOLID_BY_COMP)) SOLID_BY_COMP[key] = id;
  }
}

/**
 * The reagent shelf, in display order.
 * @type {Reagent[]}
 */
export const SHELF = [
  { id: 'water', kind: 'l', f: 'H2O', name: 'Νερό', c: {}, M: 0, g: 'ab' },
  { id: 'hcl', kind: 'l', f: 'HCl', name: 'Υδροχλωρικό οξύ', c: { H: 1, Cl: 1 }, M: 1, g: 'ab' },
  { id: 'h2so4', kind: 'l', f: 'H2SO4', name: 'Θειικό οξύ', c: { H: 2, SO4: 1 }, M: 1, g: 'ab' },
  { id: 'hno3', kind: 'l', f: 'HNO3', name: 'Νιτρικό οξύ', c: { H: 1, NO3: 1 }, M: 4, g: 'ab' },
  { id: 'h3po4', kind: 'l', f: 'H3PO4', name: 'Φωσφορικό οξύ', c: { H: 3, PO4: 1 }, M: 1, g: 'ab' },
  { id: 'hac', kind: 'l', f: 'CH3COOH', name: 'Οξικό οξύ', c: { H: 1, Ac: 1 }, M: 1, g: 'ab' },
  { id: 'naoh', kind: 'l', f: 'NaOH', name: 'Υδροξείδιο του νατρίου', c: { Na: 1, H: -1 }, M: 1, g: 'ab' },
  { id: 'nh3', kind: 'l', f: 'NH3', name: 'Αμμωνία', c: { NH3: 1 }, M: 2, g: 'ab' },
  { id: 'baoh2', kind: 'l', f: 'Ba(OH)2', name: 'Υδροξείδιο του βαρίου', c: { Ba: 1, H: -2 }, M: 0.1, g: 'ab' },
  { id: 'nacl', kind: 'l', f: 'NaCl', name: 'Χλωριούχο νάτριο', c: { Na: 1, Cl: 1 }, M: 0.5, g: 'salt' },
  { id: 'agno3', kind: 'l', f: 'AgNO3', name: 'Νιτρικός άργυρος', c: { Ag: 1, NO3: 1 }, M: 0.1, g: 'salt' },
  { id: 'cuso4', kind: 'l', f: 'CuSO4', name: 'Θειικός χαλκός', c: { Cu: 1, SO4: 1 }, M: 0.5, g: 'salt' },
  { id: 'pbno3', kind: 'l', f: 'Pb(NO3)2', name: 'Νιτρικός μόλυβδος', c: { Pb: 1, NO3: 2 }, M: 0.1, g: 'salt' },
  { id: 'ki', kind: 'l', f: 'KI', name: 'Ιωδιούχο κάλιο', c: { K: 1, I: 1 }, M: 0.2, g: 'salt' },
  { id: 'kbr', kind: 'l', f: 'KBr', name: 'Βρωμιούχο κάλιο', c: { K: 1, Br: 1 }, M: 0.2, g: 'salt' },
  { id: 'bacl2', kind: 'l', f: 'BaCl2', name: 'Χλωριούχο βάριο', c: { Ba: 1, Cl: 2 }, M: 0.2, g: 'salt' },
  { id: 'cacl2', kind: 'l', f: 'CaCl2', name: 'Χλωριούχο ασβέστιο', c: { Ca: 1, Cl: 2 }, M: 0.5, g: 'salt' },
  { id: 'na2co3', kind: 'l', f: 'Na2CO3', name: 'Ανθρακικό νάτριο', c: { Na: 2, CO3: 1 }, M: 0.5, g: 'salt' },
  { id: 'na2so4', kind: 'l', f: 'Na2SO4', name: 'Θειικό νάτριο', c: { Na: 2, SO4: 1 }, M: 0.5, g: 'salt' },
  { id: 'fecl3', kind: 'l', f: 'FeCl3', name: 'Χλωριούχος σίδηρος(III)', c: { Fe3: 1, Cl: 3 }, M: 0.1, g: 'salt' },
  { id: 'feso4', kind: 'l', f: 'FeSO4', name: 'Θειικός σίδηρος(II)', c: { Fe2: 1, SO4: 1 }, M: 0.2, g: 'salt' },
  { id: 'alcl3', kind: 'l', f: 'AlCl3', name: 'Χλωριούχο αργίλιο', c: { Al: 1, Cl: 3 }, M: 0.2, g: 'salt' },
  { id: 'znso4', kind: 'l', f: 'ZnSO4', name: 'Θειικός ψευδάργυρος', c: { Zn: 1, SO4: 1 }, M: 0.5, g: 'salt' },
  { id: 'k2cro4', kind: 'l', f: 'K2CrO4', name: 'Χρωμικό κάλιο', c: { K: 2, CrO4: 1 }, M: 0.1, g: 'salt' },
  { id: 'kscn', kind: 'l', f: 'KSCN', name: 'Θειοκυανικό κάλιο', c: { K: 1, SCN: 1 }, M: 0.1, g: 'salt' },
  { id: 'na2so3', kind: 'l', f: 'Na2SO3', name: 'Θειώδες νάτριο', c: { Na: 2, SO3: 1 }, M: 0.5, g: 'salt' },
  { id: 'kmno4', kind: 'l', f: 'KMnO4', name: 'Υπερμαγγανικό κάλιο', c: { K: 1, MnO4: 1 }, M: 0.02, g: 'ox' },
  // Dichromate travels as two chromate and two protons: Cr2O7^2- = 2 CrO4^2- + 2 H^+ − H2O.
  { id: 'k2cr2o7', kind: 'l', f: 'K2Cr2O7', name: 'Διχρωμικό κάλιο', c: { K: 2, CrO4: 2, H: 2 }, M: 0.05, g: 'ox' },
  { id: 'h2o2', kind: 'l', f: 'H2O2', name: 'Οξυζενέ (3%)', c: { H2O2: 1 }, M: 0.9, g: 'ox' },
  { id: 'cl2', kind: 'l', f: 'Cl2', name: 'Νερό χλωρίου', c: { Cl2: 1 }, M: 0.05, g: 'ox' },
  { id: 'br2', kind: 'l', f: 'Br2', name: 'Νερό βρωμίου', c: { Br2: 1 }, M: 0.05, g: 'ox' },
  // Iodine dissolves only with iodide: 0.05 mol/L I2 in 0.2 mol/L KI.
  { id: 'i2', kind: 'l', f: 'I2', name: 'Διάλυμα ιωδίου', c: { I2: 1, K: 4, I: 4 }, M: 0.05, g: 'ox' },
  ...[
    ['Na', 'Νάτριο'],
    ['Ca', 'Ασβέστιο'],
    ['Mg', 'Μαγνήσιο'],
    ['Al', 'Αργίλιο'],
    ['Zn', 'Ψευδάργυρος'],
    ['Fe', 'Σίδηρος'],
    ['Cu', 'Χαλκός'],
    ['Ag', 'Άργυρος'],
  ].map(
    ([s, name]) =>
      /** @type {Reagent} */ ({
        id: 'm' + s,
        kind: 's',
        f: s,
        name,
        c: null,
        hf: 0,
        inn: '@' + s,
        g: 'met',
      }),
  ),
  {
    id: 'caco3',
    kind: 's',
    f: 'CaCO3',
    name: 'Ανθρακικό ασβέστιο',
    c: { Ca: 1, CO3: 1 },
    hf: -1207.6,
    ph: 'CaCO3',
    g: 'sol',
  },
  {
    id: 'nahco3',
    kind: 's',
    f: 'NaHCO3',
    name: 'Όξινο ανθρακικό νάτριο',
    c: { Na: 1, CO3: 1, H: 1 },
    hf: -950.8,
    g: 'sol',
  },
  { id: 'cao', kind: 's', f: 'CaO', name: 'Οξείδιο του ασβεστίου', c: { Ca: 1, H: -2 }, hf: -634.9, g: 'sol' },
  {
    id: 'naohs',
    kind: 's',
    f: 'NaOH',
    name: 'Υδροξείδιο του νατρίου (σφαιρίδια)',
    c: { Na: 1, H: -1 },
    hf: -425.8,
    g: 'sol',
  },
  { id: 'nh4no3', kind: 's', f: 'NH4NO3', name: 'Νιτρικό αμμώνιο', c: { NH3: 1, H: 1, NO3: 1 }, hf: -365.6, g: 'sol' },
  { id: 'nacls', kind: 's', f: 'NaCl', name: 'Μαγειρικό αλάτι', c: { Na: 1, Cl: 1 }, hf: -411.2, g: 'sol' },
  {
    id: 'cuo',
    kind: 's',
    f: 'CuO',
    name: 'Οξείδιο του χαλκού(II)',
    c: { Cu: 1, H: -2 },
    hf: -157.3,
    ph: 'CuO',
    flag: 'CuO',
    g: 'sol',
  },
  {
    id: 'cuso4s',
    kind: 's',
    f: 'CuSO4.5H2O',
    name: 'Θειικός χαλκός πενταένυδρος',
    c: { Cu: 1, SO4: 1 },
    hf: -2279.7,
    g: 'sol',
  },
  { id: 'mno2', kind: 's', f: 'MnO2', name: 'Διοξείδιο του μαγγανίου', c: null, hf: -520, inn: '@MnO2', g: 'sol' },
  { id: 'ph', kind: 'i', name: 'Φαινολοφθαλεΐνη', g: 'ind' },
  { id: 'li', kind: 'i', name: 'Ηλιοτρόπιο', g: 'ind' },
  { id: 'bt', kind: 'i', name: 'Μπλε της βρωμοθυμόλης', g: 'ind' },
  { id: 'mo', kind: 'i', name: 'Ηλιανθίνη', g: 'ind' },
  { id: 'st', kind: 'i', name: 'Άμυλο', g: 'ind' },
];

/** Cations of the make-your-own bench: id → charge. */
export const CAT = {
  H: 1,
  Na: 1,
  K: 1,
  NH4: 1,
  Mg: 2,
  Ca: 2,
  Ba: 2,
  Al: 3,
  Zn: 2,
  Fe2: 2,
  Fe3: 3,
  Cu: 2,
  Ag: 1,
  Pb: 2,
  Mn2: 2,
  Cr3: 3,
};
/** Anions of the make-your-own bench: id → charge (magnitude). */
export const ANI = {
  OH: 1,
  Cl: 1,
  Br: 1,
  I: 1,
  NO3: 1,
  SO4: 2,
  SO3: 2,
  CO3: 2,
  HCO3: 1,
  PO4: 3,
  Ac: 1,
  CrO4: 2,
  SCN: 1,
};

// Thiocyanates that do not exist as a stable salt or solution in the school lab
// (HSCN decomposes, Cu(SCN)2 turns into CuSCN, Al/Cr/Pb/Mn ones hydrolyse or are not stocked).
const UNSTABLE_ANION = 'SCN';

/** Pairs that cannot be made: cation → anions refused. */
/** @type {Record<string, string[]>} */
export const NOMAKE = {
  NH4: ['OH', 'CrO4'],
  H: ['OH', 'CrO4', UNSTABLE_ANION, 'HCO3'],
  Al: ['CO3', 'SO3', 'HCO3', 'CrO4', UNSTABLE_ANION],
  Fe3: ['CO3', 'SO3', 'HCO3', 'I', 'CrO4'],
  Cr3: ['CO3', 'SO3', 'HCO3', 'CrO4', UNSTABLE_ANION],
  Cu: ['I', UNSTABLE_ANION, 'SO3', 'HCO3', 'CrO4'],
  Fe2: ['CrO4', 'HCO3', 'SO3', 'SCN'],
  Ag: ['HCO3'],
  Pb: ['HCO3', 'SO3', UNSTABLE_ANION],
  Zn: ['HCO3', 'SO3', 'CrO4', 'SCN'],
  Mn2: ['HCO3', 'SO3', 'CrO4', UNSTABLE_ANION],
  Mg: ['SO3', 'CrO4'],
  Ca: ['CrO4'],
};

/**
 * @typedef {{ ox: Record<string, number>, red: Record<string, number>, n: number, E: number, show?: number }} HalfReaction
 */

/** Half-reactions ox + n e⁻ → red, with the potential the model uses and the one shown. */
/** @type {Record<string, HalfReaction>} */
export const HALF = {
  Na: { ox: { Na: 1 }, red: { '@Na': 1 }, n: 1, E: -2.71 },
  Ca: { ox: { Ca: 1 }, red: { '@Ca': 1 }, n: 2, E: -2.87 },
  Mg: { ox: { Mg: 1 }, red: { '@Mg': 1 }, n: 2, E: -2.37 },
  Al: { ox: { Al: 1 }, red: { '@Al': 1 }, n: 3, E: -1.66 },
  Zn: { ox: { Zn: 1 }, red: { '@Zn': 1 }, n: 2, E: -0.76 },
  Fe: { ox: { Fe2: 1 }, red: { '@Fe': 1 }, n: 2, E: -0.44 },
  Fe30: { ox: { Fe3: 1 }, red: { '@Fe': 1 }, n: 3, E: -0.04 },
  Pb: { ox: { Pb: 1 }, red: { '@Pb': 1 }, n: 2, E: -0.13 },
  H: { ox: { H: 2 }, red: { '!H2': 1 }, n: 2, E: 0 },
  Cu: { ox: { Cu: 1 }, red: { '@Cu': 1 }, n: 2, E: 0.34 },
  Ag: { ox: { Ag: 1 }, red: { '@Ag': 1 }, n: 1, E: 0.8 },
  Fe32: { ox: { Fe3: 1 }, red: { Fe2: 1 }, n: 1, E: 0.77 },
  I2: { ox: { I2: 1 }, red: { I: 2 }, n: 2, E: 0.62, show: 0.54 },
  Br2: { ox: { Br2: 1 }, red: { Br: 2 }, n: 2, E: 1.09 },
  Cl2: { ox: { Cl2: 1 }, red: { Cl: 2 }, n: 2, E: 1.4, show: 1.36 },
  MnA: { ox: { MnO4: 1, H: 8 }, red: { Mn2: 1 }, n: 5, E: 1.51 },
  MnN: { ox: { MnO4: 1, H: 4 }, red: { '@MnO2': 1 }, n: 3, E: 1.68 },
  MnD: { ox: { '@MnO2': 1, H: 4 }, red: { Mn2: 1 }, n: 2, E: 1.23 },
  Cr: { ox: { CrO4: 1, H: 8 }, red: { Cr3: 1 }, n: 3, E: 1.5, show: 1.36 },
  P: { ox: { H2O2: 1, H: 2 }, red: {}, n: 2, E: 1.78 },
  O2: { ox: { '!O2': 1, H: 2 }, red: { H2O2: 1 }, n: 2, E: 0.7 },
  SO4: { ox: { SO4: 1, H: 2 }, red: { SO3: 1 }, n: 2, E: -0.1, show: 0.17 },
  NO: { ox: { NO3: 1, H: 4 }, red: { '!NO': 1 }, n: 3, E: 0.957 },
  CuI: { ox: { Cu: 1, I: 1 }, red: { '@CuI': 1 }, n: 1, E: 0.86 },
};

/** Makes a nested table read-only, so that no caller changes the shared data by accident. */
function deepFreeze(/** @type {any} */ o) {
  if (o && typeof o === 'object' && !Object.isFrozen(o)) {
    Object.freeze(o);
    for (const k of Object.keys(o)) deepFreeze(o[k]);
  }
  return o;
}
for (const t of [AW, COMP, SP, SOLID_BY_COMP, SHELF, CAT, ANI, NOMAKE, HALF]) deepFreeze(t);
