// Molecular equations over thousands of random pours: only real compounds, in agreement with the
// ionic equation beside them, and no ionic equation that forms ions which would meet at once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Vintrix as V } from '../../page/beaker/vintrix.js';
import { rng } from './seeded.mjs';

// Every compound the bench may name in a molecular equation, read over by a chemist. A formula that a
// change of the engine brings in must be added here on purpose, after checking that it exists.
const REAL = new Set([
  '(CH3COO)2Pb',
  'BaHPO4',
  'K2HPO4',
  'MgHPO4',
  'MnBr2',
  'NH4HSO3',
  'Pb(SCN)2',
  '(CH3COO)2Ba',
  '(CH3COO)2Ca',
  '(CH3COO)2Cu',
  '(CH3COO)2Fe',
  '(CH3COO)2Mg',
  '(CH3COO)2Mn',
  '(CH3COO)2Zn',
  '(CH3COO)3Al',
  '(CH3COO)3Fe',
  '(NH4)2CO3',
  '(NH4)2CrO4',
  '(NH4)2HPO4',
  '(NH4)2SO3',
  '(NH4)2SO4',
  '(NH4)3PO4',
  'Ag',
  'Ag2CO3',
  'Ag2CrO4',
  'Ag2O',
  'Ag2SO3',
  'Ag2SO4',
  'Ag3PO4',
  'AgBr',
  'AgCl',
  'AgI',
  'AgNO3',
  'AgSCN',
  'Al',
  'Al(NO3)3',
  'Al(OH)3',
  'Al2(SO4)3',
  'AlBr3',
  'AlCl3',
  'AlI3',
  'AlPO4',
  'Ba(HCO3)2',
  'Ba(NO3)2',
  'Ba(OH)2',
  'Ba3(PO4)2',
  'BaBr2',
  'BaCO3',
  'BaCl2',
  'BaCrO4',
  'BaI2',
  'BaSO3',
  'BaSO4',
  'Ba[Al(OH)4]2',
  'Ba[Zn(OH)4]',
  'Br2',
  'CH3COOAg',
  'CH3COOH',
  'CH3COOK',
  'CH3COONH4',
  'CH3COONa',
  'CO2',
  'Ca',
  'Ca(H2PO4)2',
  'Ca(HCO3)2',
  'Ca(NO3)2',
  'Ca(OH)2',
  'Ca3(PO4)2',
  'CaBr2',
  'CaCO3',
  'CaCl2',
  'CaCrO4',
  'CaHPO4',
  'CaHPO4.2H2O',
  'CaI2',
  'CaSO3',
  'CaSO4',
  'CaSO4.2H2O',
  'Cl2',
  'Cr(NO3)3',
  'Cr(OH)3',
  'Cr2(SO4)3',
  'CrCl3',
  'CrPO4',
  'Cu',
  'Cu(NO3)2',
  'Cu(OH)2',
  'Cu2(OH)2CO3',
  'Cu3(PO4)2',
  'CuBr2',
  'CuCl2',
  'CuCrO4',
  'CuI',
  'CuO',
  'CuSO4',
  'Fe',
  'Fe(NO3)2',
  'Fe(NO3)3',
  'Fe(OH)2',
  'Fe(OH)3',
  'Fe(SCN)2',
  'Fe2(SO4)3',
  'Fe3(PO4)2',
  'FeBr2',
  'FeBr3',
  'FeCO3',
  'FeCl2',
  'FeCl3',
  'FeI2',
  'FePO4',
  'FeSO4',
  'H2',
  'H2O',
  'H2O2',
  'H2SO4',
  'H3PO4',
  'HBr',
  'HCl',
  'HI',
  'HNO3',
  'HSCN',
  'I2',
  'K2CO3',
  'K2Cr2O7',
  'K2CrO4',
  'K2SO3',
  'K2SO4',
  'K3PO4',
  'KBr',
  'KCl',
  'KH2PO4',
  'KHCO3',
  'KHSO4',
  'KI',
  'KI3',
  'KMnO4',
  'KNO3',
  'KOH',
  'KSCN',
  'K[Al(OH)4]',
  'K[Pb(OH)3]',
  'Mg',
  'Mg(HCO3)2',
  'Mg(NO3)2',
  'Mg(OH)2',
  'Mg3(PO4)2',
  'MgBr2',
  'MgCO3',
  'MgCO3.3H2O',
  'MgCl2',
  'MgI2',
  'MgSO4',
  'Mn(NO3)2',
  'MnCl2',
  'MnO2',
  'MnSO4',
  'NH3',
  'NH4Br',
  'NH4Cl',
  'NH4H2PO4',
  'NH4HCO3',
  'NH4I',
  'NH4NO3',
  'NO',
  'Na',
  'Na2CO3',
  'Na2CrO4',
  'Na2HPO4',
  'Na2SO3',
  'Na2SO4',
  'Na2[Zn(OH)4]',
  'Na3PO4',
  'NaBr',
  'NaCl',
  'NaH2PO4',
  'NaHCO3',
  'NaHSO3',
  'NaHSO4',
  'NaI',
  'NaI3',
  'NaNO3',
  'NaOH',
  'NaSCN',
  'Na[Al(OH)4]',
  'Na[Cr(OH)4]',
  'Na[Pb(OH)3]',
  'O2',
  'Pb',
  'Pb(NO3)2',
  'Pb(OH)2',
  'Pb3(PO4)2',
  'PbBr2',
  'PbCO3',
  'PbCl2',
  'PbCrO4',
  'PbI2',
  'PbSO4',
  'SO2',
  'Zn',
  'Zn(NO3)2',
  'Zn(OH)2',
  'Zn(SCN)2',
  'Zn3(PO4)2',
  'ZnBr2',
  'ZnCO3',
  'ZnCl2',
  'ZnI2',
  'ZnSO4',
  '[Ag(NH3)2]Cl',
  '[Ag(NH3)2]NO3',
  '[Cu(NH3)4](NO3)2',
  '[Cu(NH3)4]Cl2',
  '[Cu(NH3)4]SO4',
  '[Zn(NH3)4](NO3)2',
  '[Zn(NH3)4]Cl2',
  '[Zn(NH3)4]SO4',
]);

// Compounds that do not exist, which the bench once wrote.
const NOT_REAL = ['Fe(HCO3)3', 'Al2(CO3)3', 'Fe2(SO3)3', 'Cu[Zn(OH)4]', 'CuSO3', 'CuCO3', 'HMnO4', 'KHCrO4'];

const digits = (s) => s.replace(/[₀-₉]/g, (c) => String(c.charCodeAt(0) - 0x2080)).replace('·', '.');
const terms = (side) =>
  side.split(' + ').map((t) => {
    const m = /^(\d+ )?(.*?)([↓↑]?)$/.exec(t);
    return { f: digits(m[2]), mark: m[3] };
  });
/** Formulas of the solids an ionic side holds (precipitates and the non-metal inert solids). */
const solidsOf = (side) =>
  Object.keys(side)
    .filter((id) => V.SP[id] && (V.SP[id].kind === 's' || (id[0] === '@' && !V.SP[id].metal)))
    .map((id) => V.SP[id].f.replace(/\^.*$/, ''));

test('random pours: molecular equations name real compounds and agree with their ionic equations', () => {
  for (const f of NOT_REAL) assert.equal(REAL.has(f), false, f);
  const rnd = rng(20261231);
  const shelf = V.SHELF.filter((r) => r.kind !== 'i');
  const AM = { l: [1, 5, 10, 25], s: [0.2, 0.5, 1, 2] };
  let written = 0;
  for (let i = 0; i < 2500; i++) {
    let st = V.empty();
    const steps = [];
    for (let j = 2 + Math.floor(rnd() * 3); j > 0; j--) {
      const r = shelf[Math.floor(rnd() * shelf.length)];
      const a = AM[r.kind][Math.floor(rnd() * 4)];
      steps.push(`${r.id} ${a}`);
      const res = V.pour(st, [V.portion(r, a)]);
      if (res.rep && res.rep.ok === false) break;
      st = res.st;
      for (const e of (res.rep && res.rep.ev) || []) {
        const where = `${steps.join(', ')}: ${e.mol || ''} | ${e.eq ? V.eqText(e.eq) : ''}`;
        if (e.eq) {
          const R = e.eq.R;
          assert.ok(!(R.OH && (R.NH4 || R.H)), 'ions formed together that would meet at once: ' + where);
        }
        if (!e.mol) continue;
        written++;
        // a hydroxide or carbonate never falls beside a strong acid that would dissolve it
        assert.doesNotMatch(
          e.mol,
          /→.*(\([A-Z]+\)[₂₃]|CO₃)↓.*\b(HCl|HBr|HI|HNO₃|H₂SO₄)\b|→.*\b(HCl|HBr|HI|HNO₃|H₂SO₄)\b.*(\(OH\)[₂₃]|CO₃)↓/,
          where,
        );
        const [L, R] = e.mol.split(' → ').map(terms);
        for (const t of [...L, ...R]) assert.ok(REAL.has(t.f), `${t.f} is no compound the bench may name: ${where}`);
        // What falls out in the molecular equation is what falls out in the ionic one, and a solid on
        // the left is one that the ionic equation takes.
        if (e.eq && e.type !== 'redox') {
          const fell = R.filter((t) => t.mark === '↓')
            .map((t) => t.f)
            .sort();
          assert.deepEqual(
            fell,
            solidsOf(e.eq.R)
              .map((f) => f.replace('·', '.'))
              .sort(),
            'precipitates: ' + where,
          );
          const solidL = new Set(solidsOf(e.eq.L));
          // (the bases and the slightly soluble salts that are also written dissolved are left aside)
          const dissolvedToo = new Set(['Ca(OH)2', 'Ba(OH)2', 'CaSO4', 'Ag2SO4', 'PbCl2', 'PbBr2', 'CaCrO4', 'I2']);
          const known = new Set(
            Object.values(V.SP)
              .filter((s) => s.kind === 's' && !dissolvedToo.has(s.f))
              .map((s) => s.f),
          );
          for (const t of L)
            if (known.has(t.f))
              assert.ok(solidL.has(t.f), `${t.f} reacts as a solid only where the ionic equation has it: ${where}`);
        }
      }
    }
  }
  assert.ok(written > 1000, `${written} molecular equations were checked`);
});
