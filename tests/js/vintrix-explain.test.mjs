import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Vintrix } from '../../page/beaker/vintrix.js';
import { neutralise, dominantCarrier, balanceIonic, foldNominal } from '../../page/beaker/engine/balance.js';
import { molecularText } from '../../page/beaker/engine/equations.js';
import { run, lastEvents, imbalance } from './vintrix-ops-fixture.mjs';

const text = (e) => Vintrix.eqText(e.eq);

test('HCl with NaOH is one neutralisation with its molecular equation', () => {
  const ev = lastEvents([
    ['hcl', 25],
    ['naoh', 25],
  ]);
  assert.equal(ev.length, 1);
  assert.equal(ev[0].type, 'ab');
  assert.equal(ev[0].a, 'H');
  assert.equal(ev[0].b, 'OH');
  assert.equal(text(ev[0]), 'H⁺ + OH⁻ → H₂O');
  assert.equal(ev[0].mol, 'HCl + NaOH → NaCl + H₂O');
  assert.ok(Math.abs(ev[0].n - 0.025) < 1e-9);
});

test('silver nitrate with sodium chloride precipitates silver chloride', () => {
  const ev = lastEvents([
    ['agno3', 25],
    ['nacl', 25],
  ]);
  assert.deepEqual(
    ev.map((e) => e.type + ':' + (e.id || '')),
    ['ppt:AgCl'],
  );
  assert.equal(text(ev[0]), 'Ag⁺ + Cl⁻ → AgCl↓');
  assert.equal(ev[0].mol, 'AgNO₃ + NaCl → AgCl↓ + NaNO₃');
  assert.ok(Math.abs(ev[0].n - 0.0025) < 1e-6);
});

test('ammonia beyond the hydroxide ratio on copper sulfate: precipitate, then the deep blue complex', () => {
  const ev = lastEvents([
    ['cuso4', 10],
    ['nh3', 8],
  ]);
  const kinds = ev.map((e) => e.type + ':' + (e.id || ''));
  assert.deepEqual(kinds, ['ppt:CuOH2', 'cplx:CuN4']);
  assert.equal(text(ev[0]), 'Cu²⁺ + 2 NH₃ + 2 H₂O → Cu(OH)₂↓ + 2 NH₄⁺');
  assert.equal(text(ev[1]), '4 NH₃ + Cu²⁺ → Cu(NH₃)₄²⁺');
  assert.equal(ev[1].mol, 'CuSO₄ + 4 NH₃ → [Cu(NH₃)₄]SO₄');
});

test('acid on sodium carbonate: a gas event for CO2 and no proton transfer that makes CO2', () => {
  const ev = lastEvents([
    ['na2co3', 25],
    ['hcl', 50],
  ]);
  const gas = ev.filter((e) => e.type === 'gas');
  assert.equal(gas.length, 1);
  assert.equal(gas[0].id, 'CO2g');
  assert.equal(text(gas[0]), 'CO₃²⁻ + 2 H⁺ → CO₂↑ + H₂O');
  assert.equal(gas[0].mol, '2 HCl + Na₂CO₃ → 2 NaCl + CO₂↑ + H₂O');
  assert.ok(!ev.some((e) => e.type === 'ab' && (e.eq.R.CO2 || e.eq.R.CO2g)));
});

test('redox events carry their half-reactions, potentials and whole equations', () => {
  const cases = [
    [
      [
        ['hcl', 50],
        ['mZn', 1],
      ],
      'Zn + 2 H⁺ → Zn²⁺ + H₂↑',
      'Zn + 2 HCl → ZnCl₂ + H₂↑',
    ],
    [
      [
        ['water', 50],
        ['mNa', 0.5],
      ],
      '2 Na + 2 H₂O → 2 Na⁺ + 2 OH⁻ + H₂↑',
      '2 Na + 2 H₂O → 2 NaOH + H₂↑',
    ],
    [
      [
        ['hac', 50],
        ['mMg', 0.5],
      ],
      'Mg + 2 CH₃COOH → Mg²⁺ + 2 CH₃COO⁻ + H₂↑',
      'Mg + 2 CH₃COOH → (CH₃COO)₂Mg + H₂↑',
    ],
    [
      [
        ['naoh', 50],
        ['mAl', 0.5],
      ],
      '2 Al + 2 OH⁻ + 6 H₂O → 2 Al(OH)₄⁻ + 3 H₂↑',
      '2 Al + 2 NaOH + 6 H₂O → 2 Na[Al(OH)₄] + 3 H₂↑',
    ],
    [
      [
        ['hno3', 50],
        ['mCu', 0.5],
      ],
      '3 Cu + 2 NO₃⁻ + 8 H⁺ → 3 Cu²⁺ + 2 NO↑ + 4 H₂O',
      '3 Cu + 8 HNO₃ → 3 Cu(NO₃)₂ + 2 NO↑ + 4 H₂O',
    ],
    [
      [
        ['kbr', 20],
        ['cl2', 20],
      ],
      'Cl₂ + 2 Br⁻ → 2 Cl⁻ + Br₂',
      '2 KBr + Cl₂ → 2 KCl + Br₂',
    ],
    [
      [
        ['h2so4', 20],
        ['k2cr2o7', 10],
        ['feso4', 20],
      ],
      'Cr₂O₇²⁻ + 6 Fe²⁺ + 14 H⁺ → 2 Cr³⁺ + 6 Fe³⁺ + 7 H₂O',
      '6 FeSO₄ + 7 H₂SO₄ + K₂Cr₂O₇ → Cr₂(SO₄)₃ + 3 Fe₂(SO₄)₃ + K₂SO₄ + 7 H₂O',
    ],
    [
      [
        ['cuso4', 10],
        ['ki', 30],
      ],
      '2 Cu²⁺ + 4 I⁻ → 2 CuI↓ + I₂',
      '2 CuSO₄ + 4 KI → 2 CuI↓ + 2 K₂SO₄ + I₂',
    ],
    [
      [
        ['h2o2', 20],
        ['mno2', 0.5],
      ],
      '2 H₂O₂ → O₂↑ + 2 H₂O',
      null,
    ],
    // In base the protons of both halves are water and hydroxide, never H⁺ beside OH⁻.
    [
      [
        ['kmno4', 10],
        ['naoh', 5],
        ['h2o2', 2],
      ],
      '2 MnO₄⁻ + 3 H₂O₂ → 2 MnO₂↓ + 2 OH⁻ + 3 O₂↑ + 2 H₂O',
      '3 H₂O₂ + 2 KMnO₄ → 2 MnO₂↓ + 2 KOH + 3 O₂↑ + 2 H₂O',
    ],
  ];
  for (const [steps, ionic, mol] of cases) {
    const ev = lastEvents(steps).filter((e) => e.type === 'redox');
    assert.ok(ev.length >= 1, ionic);
    assert.equal(text(ev[0]), ionic);
    assert.equal(ev[0].mol, mol, ionic);
    assert.ok(ev[0].dE > 0.05 && typeof ev[0].Eo === 'number' && typeof ev[0].Er === 'number');
  }
  const [dec] = lastEvents([
    ['h2o2', 20],
    ['mno2', 0.5],
  ]);
  assert.equal(dec.cat, 'MnO2');
  assert.ok(Math.abs(dec.n - 0.009) < 1e-9, 'one equation per O2');
  const [byIodide] = lastEvents([
    ['ki', 20],
    ['h2o2', 20],
  ]);
  assert.equal(byIodide.cat, 'I^-');
  const [zinc] = lastEvents([
    ['hcl', 50],
    ['mZn', 1],
  ]);
  assert.equal(zinc.cat, null);
  assert.ok(Math.abs(zinc.n - 1 / 65.38) < 1e-9);
});

test('other events: solids dissolving, hydrolysis merged into the precipitate, dichromate, complexes', () => {
  const cases = [
    [
      [
        ['hcl', 50],
        ['caco3', 1],
      ],
      ['dis:CaCO3'],
      'CaCO₃(s) + 2 H⁺ → Ca²⁺ + CO₂↑ + H₂O',
      'CaCO₃ + 2 HCl → CaCl₂ + CO₂↑ + H₂O',
    ],
    // Too little acid: the solution ends near pH 5 with hydrogen carbonate, but no carbonate to make.
    [
      [
        ['caco3', 1],
        ['water', 20],
        ['hcl', 5],
      ],
      ['dis:CaCO3'],
      'CaCO₃(s) + 2 H⁺ → Ca²⁺ + CO₂↑ + H₂O',
      'CaCO₃ + 2 HCl → CaCl₂ + CO₂↑ + H₂O',
    ],
    [
      [
        ['fecl3', 20],
        ['naoh', 6],
      ],
      ['ppt:FeOH3'],
      'Fe³⁺ + 3 OH⁻ → Fe(OH)₃↓',
      'FeCl₃ + 3 NaOH → Fe(OH)₃↓ + 3 NaCl',
    ],
    [
      [
        ['k2cr2o7', 10],
        ['naoh', 10],
      ],
      ['chrom:CrO4'],
      'Cr₂O₇²⁻ + 2 OH⁻ → 2 CrO₄²⁻ + H₂O',
      'K₂Cr₂O₇ + 2 NaOH → K₂CrO₄ + Na₂CrO₄ + H₂O',
    ],
    [
      [
        ['pbno3', 25],
        ['ki', 25],
      ],
      ['ppt:PbI2'],
      'Pb²⁺ + 2 I⁻ → PbI₂↓',
      '2 KI + Pb(NO₃)₂ → PbI₂↓ + 2 KNO₃',
    ],
    [
      [
        ['na2so3', 20],
        ['hcl', 30],
      ],
      ['gas:SO2g'],
      'SO₃²⁻ + 2 H⁺ → SO₂↑ + H₂O',
      '2 HCl + Na₂SO₃ → 2 NaCl + SO₂↑ + H₂O',
    ],
    [
      [
        ['water', 10],
        ['nh4no3', 1],
        ['naoh', 10],
      ],
      ['ab:'],
      'NH₄⁺ + OH⁻ → NH₃ + H₂O',
      'NH₄NO₃ + NaOH → NH₃ + NaNO₃ + H₂O',
    ],
    [
      [
        ['fecl3', 10],
        ['kscn', 10],
      ],
      ['cplx:FeSCN'],
      'Fe³⁺ + SCN⁻ → FeSCN²⁺',
      null,
    ],
  ];
  for (const [steps, kinds, ionic, mol] of cases) {
    const ev = lastEvents(steps);
    assert.deepEqual(
      ev.map((e) => e.type + ':' + (e.id || '')),
      kinds,
      ionic,
    );
    assert.equal(text(ev[0]), ionic);
    if (mol) assert.equal(ev[0].mol, mol);
  }
  // Merging hydrolysis left no proton transfer behind.
  assert.ok(
    !lastEvents([
      ['fecl3', 20],
      ['naoh', 6],
    ]).some((e) => e.type === 'ab'),
  );
});

test('every equation an event carries balances in charge and every element', () => {
  const pours = [
    [
      ['hcl', 25],
      ['naoh', 25],
    ],
    [
      ['agno3', 25],
      ['nacl', 25],
    ],
    [
      ['cuso4', 10],
      ['nh3', 8],
    ],
    [
      ['na2co3', 25],
      ['hcl', 50],
    ],
    [
      ['hcl', 50],
      ['mZn', 1],
    ],
    [
      ['agno3', 50],
      ['mCu', 1],
    ],
    [
      ['pbno3', 25],
      ['ki', 25],
    ],
    [
      ['hac', 50],
      ['nahco3', 2],
    ],
    [
      ['cuso4', 50],
      ['mZn', 1],
    ],
    [
      ['cuso4', 10],
      ['nh3', 5],
      ['nh3', 50],
    ],
    [
      ['feso4', 25],
      ['h2so4', 25],
      ['kmno4', 5],
    ],
    [
      ['cuso4', 50],
      ['mNa', 0.5],
    ],
    [
      ['hcl', 10],
      ['mNa', 0.5],
    ],
    [
      ['naoh', 50],
      ['mZn', 0.5],
    ],
    [
      ['ki', 20],
      ['h2so4', 10],
      ['h2o2', 5],
    ],
    [
      ['fecl3', 20],
      ['ki', 20],
    ],
    [
      ['alcl3', 10],
      ['naoh', 30],
    ],
    [
      ['h3po4', 10],
      ['naoh', 25],
    ],
    [
      ['bacl2', 10],
      ['na2so4', 10],
    ],
    [
      ['k2cro4', 10],
      ['h2so4', 5],
    ],
    [
      ['nh3', 20],
      ['agno3', 10],
    ],
    [
      ['water', 20],
      ['cao', 1],
      ['hcl', 20],
    ],
    [
      ['cuso4', 10],
      ['naoh', 10],
      ['t', 90],
    ],
    [
      ['k2cr2o7', 10],
      ['h2so4', 10],
      ['na2so3', 10],
    ],
    [
      ['kmno4', 10],
      ['naoh', 5],
      ['h2o2', 2],
    ],
  ];
  let checked = 0;
  for (const steps of pours) {
    const { results } = run(steps);
    for (const r of results) {
      if (!r.rep) continue;
      assert.ok(r.rep.ok, JSON.stringify(steps));
      for (const e of r.rep.ev) {
        if (e.type === 'raw') continue;
        assert.deepEqual(imbalance(e.eq), {}, JSON.stringify(steps) + ' ' + text(e));
        assert.equal(e.eq.bal, true);
        for (const k of [...Object.values(e.eq.L), ...Object.values(e.eq.R)]) assert.ok(Number.isInteger(k) && k > 0);
        checked++;
      }
    }
  }
  assert.ok(checked > 25, 'the table produced events to check: ' + checked);
});

test('neutralise moves protons from the strongest acid to the strongest base', () => {
  const cases = [
    [{ H: 0.01, OH: 0.004 }, { H: 0.006, OH: 0, H2O: 0.008 }, [['H', 'OH', 0.004]]],
    [{ HAc: 0.01, NH3: 0.02 }, { HAc: 0, NH3: 0.01, Ac: 0.01, NH4: 0.01 }, [['HAc', 'NH3', 0.01]]],
    [{ NH4: 0.01, Ac: 0.01 }, { NH4: 0.01, Ac: 0.01 }, []],
    // Carbonic acid on acetate: 6.35 − 4.76 is above 1.5 only the other way round.
    [{ HAc: 0.01, HCO3: 0.01 }, { HAc: 0, HCO3: 0, Ac: 0.01, CO2: 0.01 }, [['HAc', 'HCO3', 0.01]]],
    [
      { H: 0.01, CO3: 0.004 },
      { H: 0.002, CO3: 0, HCO3: 0, CO2: 0.004, H2O: 0.008 },
      [
        ['H', 'CO3', 0.004],
        ['H', 'HCO3', 0.004],
      ],
    ],
    [{ H: 1e-10, OH: 1e-10 }, { H: 1e-10, OH: 1e-10 }, []],
  ];
  for (const [start, want, moves] of cases) {
    const seen = [];
    const got = neutralise({ ...start }, 1e-9, (a, b, x) => seen.push([a[0], b[1], x]));
    for (const k of new Set([...Object.keys(want), ...Object.keys(got)])) {
      assert.ok(Math.abs((got[k] || 0) - (want[k] || 0)) < 1e-12, JSON.stringify(start) + ' ' + k);
    }
    assert.equal(seen.length, moves.length, JSON.stringify(start));
    seen.forEach((m, i) => {
      assert.deepEqual(m.slice(0, 2), moves[i].slice(0, 2));
      assert.ok(Math.abs(m[2] - moves[i][2]) < 1e-12);
    });
  }
});

test('the nominal composition folds hydroxo complexes back into their metal', () => {
  const nz = foldNominal({}, { Cu: 0.009, CuOH: 0.001, H: 0.001, SO4: 0.01 });
  assert.ok(Math.abs(nz.Cu - 0.01) < 1e-15);
  assert.ok(!(nz.H > 1e-15), 'the proton the hydrolysis made is taken back');
  assert.equal(nz.CuOH, undefined);
  // Not below zero when there were no protons to take.
  const nz2 = foldNominal({}, { Zn: 0.001, ZnOH: 0.001 });
  assert.ok(Math.abs(nz2.Zn - 0.002) < 1e-15);
  assert.equal(nz2.H || 0, 0);
});

test('the dominant carrier of a component', () => {
  const cases = [
    ['Cu', { aq: { Cu: 0.001, CuN4: 0.004 } }, 'CuN4'],
    ['Cu', { aq: { Cu: 0.003, CuN1: 0.002, CuN4: 0.004 } }, 'Cu', 'minor complexes count with the ion'],
    ['Cu', { aq: { Cu: 0.001 }, s: { CuOH2: 0.001 } }, 'Cu', 'ties go to the component'],
    ['Cu', { aq: { Cu: 0.001 }, s: { CuOH2: 0.004 } }, 'CuOH2'],
    ['CrO4', { aq: { CrO4: 0.001, Cr2O7: 0.001 } }, 'Cr2O7', 'two chromates per dichromate'],
    ['CO3', { aq: { CO3: 1e-6 }, g: { CO2g: 0.01 } }, 'CO2g'],
    ['H', { aq: { H: 0.004, HAc: 0.9 } }, 'HAc'],
  ];
  for (const [comp, am, want, why] of cases) {
    assert.equal(dominantCarrier(comp, { aq: {}, s: {}, g: {}, ...am }), want, why || want);
  }
});

test('balanceIonic completes a reaction from one known term', () => {
  const empty = { aq: {}, s: {}, g: {} };
  const silver = balanceIonic({}, { AgCl: 1 }, { ...empty, aq: { Ag: 1, Cl: 1, Na: 1, NO3: 1 } }, empty);
  assert.deepEqual(silver, { L: { Ag: 1, Cl: 1 }, R: { AgCl: 1 }, k: 1, bal: true });
  const before = { ...empty, aq: { Cu: 1, SO4: 1 } };
  // With hydroxide at hand it is the base; in acid the protons are released.
  const basic = balanceIonic({}, { CuOH2: 1 }, before, empty, null, { conc: { OH: 0.01, H: 1e-12 } });
  assert.deepEqual(basic.L, { Cu: 1, OH: 2 });
  assert.deepEqual(basic.R, { CuOH2: 1 });
  const acidic = balanceIonic({}, { CuOH2: 1 }, before, empty, null, { conc: { OH: 1e-9, H: 1e-5 } });
  assert.deepEqual(acidic.L, { Cu: 1, H2O: 2 });
  assert.deepEqual(acidic.R, { CuOH2: 1, H: 2 });
  // Carbon dioxide leaves a hydrogen carbonate solution that precipitates calcium carbonate.
  const hard = balanceIonic({}, { CaCO3: 1 }, { ...empty, aq: { Ca: 1, HCO3: 2 } }, empty, null, {
    conc: { HCO3: 0.01, OH: 1e-7, H: 1e-8 },
    co2: true,
  });
  assert.deepEqual(hard.L, { Ca: 1, HCO3: 2 });
  assert.deepEqual(hard.R, { CaCO3: 1, CO2g: 1, H2O: 1 });
  assert.equal(hard.bal, true);
  // Whole numbers: half-integers double.
  const half = balanceIonic({ Cr2O7: 0.5 }, { CrO4: 1 }, empty, empty, null, { conc: { OH: 0.01 } });
  assert.deepEqual(half, { L: { Cr2O7: 1, OH: 2 }, R: { CrO4: 2, H2O: 1 }, k: 2, bal: true });
});

test('eqText orders and marks the terms; h3o writes hydronium', () => {
  const dis = { L: { H: 2, CaCO3: 1 }, R: { H2O: 1, CO2g: 1, Ca: 1 }, k: 1, bal: true };
  assert.equal(Vintrix.eqText(dis), 'CaCO₃(s) + 2 H⁺ → Ca²⁺ + CO₂↑ + H₂O');
  const late = { L: { H: 8, MnO4: 1, Fe2: 5 }, R: { Mn2: 1, Fe3: 5, H2O: 4 }, k: 1, bal: true };
  assert.equal(Vintrix.eqText(late), 'MnO₄⁻ + 5 Fe²⁺ + 8 H⁺ → Mn²⁺ + 5 Fe³⁺ + 4 H₂O');
  const mno2 = { L: { MnO4: 2, H2O: 1, I: 3 }, R: { '@MnO2': 1, OH: 1 }, k: 1, bal: false };
  assert.ok(Vintrix.eqText(mno2).startsWith('2 MnO₄⁻ + 3 I⁻ + H₂O → MnO₂↓ + OH⁻'));
  const ab = { L: { H: 1, OH: 1 }, R: { H2O: 1 }, k: 1, bal: true };
  assert.deepEqual(Vintrix.h3o(ab), { L: { H3O: 1, OH: 1 }, R: { H2O: 2 }, k: 1, bal: true });
  assert.equal(Vintrix.eqText(Vintrix.h3o(ab)), 'H₃O⁺ + OH⁻ → 2 H₂O');
  const zn = { L: { '@Zn': 1, H: 2 }, R: { Zn: 1, '!H2': 1 }, k: 1, bal: true };
  assert.equal(Vintrix.eqText(Vintrix.h3o(zn)), 'Zn + 2 H₃O⁺ → Zn²⁺ + H₂↑ + 2 H₂O');
  const back = { L: { HSO4: 1 }, R: { SO4: 1, H: 1 }, k: 1, bal: true };
  assert.deepEqual(Vintrix.h3o(back), { L: { HSO4: 1, H2O: 1 }, R: { SO4: 1, H3O: 1 }, k: 1, bal: true });
  // Water on both sides cancels.
  const both = { L: { H: 2, H2O: 1, X: 1 }, R: { H2O: 1, Y: 1 }, k: 1, bal: true };
  assert.deepEqual(Vintrix.h3o(both), { L: { H3O: 2, X: 1 }, R: { H2O: 2, Y: 1 }, k: 1, bal: true });
});

test('molecular text gives up where no neutral compounds can be written', () => {
  const st = { par: {}, eq: { s: {} } };
  const cases = [
    ['no ions', { L: { CuOH2: 1 }, R: { CuO: 1, H2O: 1 } }],
    ['protonation of sulfate', { L: { SO4: 1, H: 1 }, R: { HSO4: 1 } }],
    ['an ion without any counter-ion', { L: { Ag: 1, Cl: 1 }, R: { AgCl: 1 }, nz: {} }],
  ];
  for (const [why, eq] of cases)
    assert.equal(molecularText({ ...eq, k: 1, bal: true }, st, { nz: eq.nz || {} }), null, why);
  // Protons left with chromate would make chromic acid: no molecular equation.
  const chromic = { L: { Cr2O7: 1, H2O: 1 }, R: { CrO4: 2, H: 2 }, k: 1, bal: true };
  assert.equal(molecularText(chromic, { par: { K: 'CrO4', CrO4: 'K' }, eq: { s: {} } }, { nz: { K: 1 } }), null);
  // A complex anion is written in brackets with its counter-ion from the nominal composition.
  const alum = { L: { AlOH4: 1, H: 1 }, R: { AlOH3: 1, H2O: 1 }, k: 1, bal: true };
  assert.equal(
    molecularText(alum, { par: { H: 'Cl', Cl: 'H' }, eq: { s: { AlOH3: 1 } } }, { nz: { Na: 1, Cl: 1 } }),
    'HCl + Na[Al(OH)₄] → Al(OH)₃↓ + NaCl + H₂O',
  );
});

test('limits of the model are noted', () => {
  const st = (T, V, pH, extra = {}) => ({ T, in: {}, V, eq: { pH, ok: true, aq: {}, ...extra } });
  assert.deepEqual(Vintrix.limits(st({ Na: 0.001, Cl: 0.001 }, 0.05, 7)), []);
  const halogen = Vintrix.limits(st({ Cl2: 0.001, Na: 0.01, H: -0.005 }, 0.05, 12));
  assert.equal(
    halogen[0],
    'Τα αλογόνα αντιδρούν με τις βάσεις (δίνουν π.χ. υποχλωριώδη). Αυτό δεν υπολογίζεται ακόμα.',
  );
  assert.deepEqual(Vintrix.limits(st({ Br2: 0.001 }, 0.05, 7)), [], 'a halogen in neutral water is modelled');
  const notes = (T, V, pH, extra) => Vintrix.limits(st(T, V, pH, extra)).length;
  assert.equal(notes({ Cl2: 0.001, NH3: 0.01 }, 0.05, 7), 1, 'chlorine with ammonia');
  assert.equal(notes({ Cl: 0.05, H: 0.05, MnO4: 0.001 }, 0.05, 0.5), 1, 'permanganate with concentrated chloride');
  assert.equal(notes({ Cl: 0.01, H: 0.05, MnO4: 0.001 }, 0.05, 0.5), 0, 'dilute chloride is fine');
  assert.equal(notes({ SCN: 0.001, Cu: 0.001 }, 0.05, 5), 1, 'thiocyanate with copper');
  assert.equal(notes({ CrO4: 0.001, Zn: 0.001 }, 0.05, 6), 1, 'chromate with zinc');
  assert.equal(notes({ Fe3: 0.001, Ac: 0.005 }, 0.05, 4), 1, 'iron(III) acetate');
  assert.equal(notes({ Pb: 0.001, I: 0.04 }, 0.05, 6), 1, 'lead in much iodide');
  assert.equal(notes({}, 0.05, 7, { aq: { Na: 2, Cl: 2 } }), 1, 'ionic strength above 1.5');
  const failed = Vintrix.limits(st({}, 0.05, 7, { ok: false }));
  assert.equal(failed.length, 1);
  for (const note of [...halogen, ...failed]) assert.match(note, /^[Α-ΩΆ-Ώ][^a-zA-Z]*\.$/u, 'one Greek sentence');
});

test('equal amounts of two cations give the same molecular equation whichever rounding made one larger', () => {
  // Hydrogen phosphate meeting carbonate, with 0.044 mol ammonium (from ammonia) and 0.044 mol
  // sodium (from the carbonate) in the beaker: the speciation brings them back a few last digits
  // apart, either way.
  const eq = { L: { H2PO4: 1, CO3: 1 }, R: { HPO4: 1, HCO3: 1 } };
  const st = { par: { Na: 'CO3', CO3: 'Na' }, eq: { s: {} } };
  const nz = (nh4) => ({ NH4: nh4, H2PO4: 0.044, H3PO4: 0.002, Na: 0.044, CO3: 0.022 });
  const texts = [0.04399999999999945, 0.044, 0.044000000000001].map((nh4) => molecularText(eq, st, { nz: nz(nh4) }));
  assert.deepEqual(texts, Array(3).fill('2 NH₄H₂PO₄ + 2 Na₂CO₃ → (NH₄)₂HPO₄ + Na₂HPO₄ + 2 NaHCO₃'));
  // A real difference still decides.
  assert.equal(molecularText(eq, st, { nz: nz(0.03) }), 'Na₂CO₃ + NaH₂PO₄ → Na₂HPO₄ + NaHCO₃');
});

test('a proton from a weak acid is written with the acid’s anion, not with a trace the speciation leaves', () => {
  // [ionic equation, partners, nominal composition, molecular equation]
  const cases = [
    [
      { L: { '@Na': 2, H: 2 }, R: { '!H2': 1, Na: 2 } },
      {},
      { H: 3.2e-15, PO4: 1.7e-20, OH: 5.9e-15, H3PO4: 0.048 },
      '2 Na + 2 H₃PO₄ → 2 NaH₂PO₄ + H₂↑',
    ],
    [
      { L: { H2O2: 1, I: 2, H: 2 }, R: { I2s: 1, H2O: 2 } },
      { K: 'I', I: 'K' },
      { H: 1e-9, K: 0.0056, I: 0.0056, PO4: 2.7e-20, OH: 1e-9, H3PO4: 0.024, H2O2: 0.009 },
      'H₂O₂ + 2 H₃PO₄ + 2 KI → I₂↓ + 2 KH₂PO₄ + 2 H₂O',
    ],
    // A real anion is still the partner: chloride beside acetic acid.
    [{ L: { '@Mg': 1, H: 2 }, R: { '!H2': 1, Mg: 1 } }, {}, { Cl: 0.002, HAc: 0.05 }, 'Mg + 2 HCl → MgCl₂ + H₂↑'],
  ];
  for (const [eq, par, nz, text] of cases) {
    assert.equal(molecularText({ ...eq, k: 1, bal: true }, { par, eq: { s: {} } }, { nz }), text);
  }
});
