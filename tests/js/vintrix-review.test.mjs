// A chemistry teacher's checks of what the beaker engine says: every equation it writes balances,
// and the cases below are written the way the chemistry happens.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Vintrix } from '../../page/beaker/vintrix.js';
import { R, run, imbalance } from './vintrix-ops-fixture.mjs';

const text = (e) => Vintrix.eqText(e.eq);
const SUB = '₀₁₂₃₄₅₆₇₈₉';

/** Element differences (left minus right) of a written molecular equation, read from its text. */
function molImbalance(mol) {
  const sides = mol.split(' → ');
  assert.equal(sides.length, 2, 'one arrow in ' + mol);
  const d = {};
  sides.forEach((side, i) => {
    for (let term of side.split(' + ')) {
      term = term.replace(/[↓↑]/g, '').trim();
      let k = 1;
      const m = /^(\d+) (.*)$/.exec(term);
      if (m) {
        k = Number(m[1]);
        term = m[2];
      }
      assert.ok(!/[⁺⁻]/.test(term), 'an ion in a molecular equation: ' + mol);
      const ascii = term
        .replace(/[₀-₉]/g, (c) => String(SUB.indexOf(c)))
        .replace(/·/g, '.')
        .replace(/\[/g, '(')
        .replace(/\]/g, ')');
      const { el } = Vintrix.parse(ascii);
      for (const e in el) d[e] = (d[e] || 0) + (i ? -1 : 1) * k * el[e];
    }
  });
  for (const e in d) if (Math.abs(d[e]) < 1e-9) delete d[e];
  return d;
}

const amountOf = (r) => (r.kind === 's' ? 0.5 : 20);
const SHELF_REAGENTS = Vintrix.SHELF.filter((r) => r.kind !== 'i' && r.id !== 'water');

/** Every pair of shelf reagents, the first made into a solution (a solid with 20 mL of water). */
function everyPair() {
  const out = [];
  for (const a of SHELF_REAGENTS) {
    let base = Vintrix.pour(Vintrix.empty(), [Vintrix.portion(a, amountOf(a))]).st;
    if (a.kind === 's') base = Vintrix.pour(base, [Vintrix.portion(R('water'), 20)]).st;
    for (const b of SHELF_REAGENTS) {
      out.push({ label: a.id + ' + ' + b.id, res: Vintrix.pour(base, [Vintrix.portion(b, amountOf(b))]) });
    }
  }
  return out;
}

test('every pair of shelf reagents: converges, and every ionic and molecular equation balances', () => {
  const hydrates = Object.values(Vintrix.SP).filter((sp) => sp.kind === 's' && sp.f.includes('.'));
  let events = 0;
  for (const { label, res } of everyPair()) {
    assert.ok(res.rep, label);
    assert.equal(res.rep.ok, true, label + ': equilibrium');
    assert.ok(res.st.t >= 0 && res.st.t <= 100, label + ': temperature');
    for (const e of res.rep.ev) {
      if (!e.eq) continue;
      events++;
      assert.deepEqual(imbalance(e.eq), {}, label + ': ' + text(e));
      assert.equal(e.eq.bal, true, label + ': ' + text(e));
      if (!e.mol) continue;
      assert.deepEqual(molImbalance(e.mol), {}, label + ': ' + e.mol);
      // A hydrate that precipitates is named once, as the hydrate, never also as the bare salt.
      for (const h of hydrates) {
        const bareSalt = Vintrix.fmt(h.f.split('.')[0]) + '↓';
        if (e.mol.includes(Vintrix.fmt(h.f)))
          assert.ok(!e.mol.includes(bareSalt + ' ') && !e.mol.endsWith(bareSalt), label + ': ' + e.mol);
      }
    }
  }
  assert.ok(events > 300, 'the pairs react: ' + events + ' events');
});

test('a solid hydrate among the products is written as the hydrate, its water taken from the left', () => {
  const cases = [
    // the gypsum that falls in the same pour is an event of its own: the hydroxide's equation
    // writes only what its ionic equation has
    [
      [
        ['cuso4', 20],
        ['cao', 0.5],
      ],
      'CuOH2',
      'Ca(OH)₂ + CuSO₄ → Cu(OH)₂↓ + CaSO₄',
    ],
    [
      [
        ['znso4', 20],
        ['cao', 0.5],
      ],
      'ZnOH2',
      'Ca(OH)₂ + ZnSO₄ → Zn(OH)₂↓ + CaSO₄',
    ],
    [
      [
        ['cacl2', 20],
        ['na2so4', 20],
      ],
      'CaSO4',
      'CaCl₂ + Na₂SO₄ + 2 H₂O → CaSO₄·2H₂O↓ + 2 NaCl',
    ],
    [
      [
        ['cao', 0.5],
        ['water', 20],
        ['h2so4', 20],
      ],
      'CaOH2',
      'Ca(OH)₂ + H₂SO₄ → CaSO₄·2H₂O↓',
    ],
  ];
  for (const [steps, id, mol] of cases) {
    const ev = run(steps).results.at(-1).rep.ev;
    const e = ev.find((x) => x.id === id);
    assert.ok(e, steps.map((s) => s[0]).join('+') + ' has an event for ' + id);
    assert.equal(e.mol, mol);
  }
});

test('hydroxide from a metal that reacted is not written as water making an acid', () => {
  // Calcium turned into Ca(OH)2; its hydroxide precipitates the metal of the solution. Writing that
  // as "2 AgNO3 + H2O → Ag2O + 2 HNO3" teaches a reaction that does not happen.
  const cases = [
    ['agno3', 'Ag2O', 'HNO₃'],
    ['alcl3', 'AlOH3', 'HCl'],
    ['fecl3', 'FeOH3', 'HCl'],
    ['pbno3', 'PbOH2', 'HNO₃'],
  ];
  for (const [salt, id, acid] of cases) {
    const ev = run([
      [salt, 20],
      ['mCa', 0.5],
    ]).results.at(-1).rep.ev;
    const e = ev.find((x) => x.type === 'ppt' && x.id === id);
    assert.ok(e, salt + ': the hydroxide precipitates');
    assert.ok(e.eq.L.OH > 0, salt + ': ' + text(e));
    assert.ok(!(e.mol || '').includes(acid), salt + ': ' + e.mol);
  }
});

test('redox in a neutral solution takes its protons from water and makes hydroxide', () => {
  const cases = [
    [
      [
        ['ki', 20],
        ['kmno4', 20],
      ],
      '2 MnO₄⁻ + 6 I⁻ + 4 H₂O → 2 MnO₂↓ + 8 OH⁻ + 3 I₂',
    ],
    [
      [
        ['kmno4', 20],
        ['h2o2', 20],
      ],
      '2 MnO₄⁻ + 3 H₂O₂ → 2 MnO₂↓ + 2 OH⁻ + 3 O₂↑ + 2 H₂O',
    ],
    [
      [
        ['na2so3', 20],
        ['kmno4', 20],
      ],
      '2 MnO₄⁻ + 3 SO₃²⁻ + H₂O → 2 MnO₂↓ + 3 SO₄²⁻ + 2 OH⁻',
    ],
    [
      [
        ['na2so3', 20],
        ['h2o2', 20],
      ],
      'H₂O₂ + SO₃²⁻ → SO₄²⁻ + H₂O',
    ],
    // In acid the same oxidants take H⁺, as before.
    [
      [
        ['h2so4', 20],
        ['feso4', 20],
        ['kmno4', 5],
      ],
      'MnO₄⁻ + 5 Fe²⁺ + 8 H⁺ → Mn²⁺ + 5 Fe³⁺ + 4 H₂O',
    ],
    [
      [
        ['h2so4', 10],
        ['ki', 20],
        ['kmno4', 5],
      ],
      '2 MnO₄⁻ + 10 I⁻ + 16 H⁺ → 2 Mn²⁺ + 5 I₂ + 8 H₂O',
    ],
    [
      [
        ['h2so4', 10],
        ['na2so3', 5],
        ['kmno4', 10],
      ],
      '2 MnO₄⁻ + 5 SO₂ + 2 H₂O → 2 Mn²⁺ + 4 H⁺ + 5 SO₄²⁻',
    ],
  ];
  for (const [steps, eq] of cases) {
    const ev = run(steps).results.at(-1).rep.ev;
    const redox = ev.filter((e) => e.type === 'redox');
    assert.ok(redox.length >= 1, steps.map((s) => s[0]).join('+'));
    assert.equal(text(redox[0]), eq);
  }
});

test('dichromate is never said to form with hydroxide, nor from a chromate that just precipitated', () => {
  for (const salt of ['cuso4', 'znso4', 'feso4']) {
    const ev = run([
      [salt, 20],
      ['k2cro4', 20],
    ]).results.at(-1).rep.ev;
    for (const e of ev) {
      assert.ok(!(e.eq.R.Cr2O7 && e.eq.R.OH), salt + ': ' + text(e));
      assert.ok(!(e.type === 'ab' && e.mol === null && e.a === 'H' && e.b === 'OH'), salt + ': ' + text(e));
    }
  }
  const cases = [
    ['bacl2', 'BaCrO4'],
    ['baoh2', 'BaCrO4'],
    ['pbno3', 'PbCrO4'],
    ['agno3', 'Ag2CrO4'],
  ];
  for (const [salt, solid] of cases) {
    const ev = run([
      [salt, 20],
      ['k2cr2o7', 20],
    ]).results.at(-1).rep.ev;
    assert.equal(ev[0].type, 'ppt', salt);
    assert.equal(ev[0].id, solid, salt);
    for (const e of ev) assert.ok(!e.eq.L[solid], salt + ': ' + text(e));
  }
  // Acid on chromate still makes dichromate.
  const ev = run([
    ['k2cro4', 20],
    ['hcl', 5],
  ]).results.at(-1).rep.ev;
  const c = ev.find((e) => e.type === 'cplx' && e.id === 'Cr2O7');
  assert.ok(c);
  assert.equal(text(c), '2 CrO₄²⁻ + 2 H⁺ → Cr₂O₇²⁻ + H₂O');
});

test('hydrogen sulfate in a molecular equation is sulfuric acid, not a metal hydrogen sulfate', () => {
  const cases = [
    [
      [
        ['cuso4', 20],
        ['na2so3', 20],
        ['t', 5],
      ],
      'CuOH2',
      'Cu(OH)₂ + H₂SO₄ → CuSO₄ + 2 H₂O',
    ],
    [
      [
        ['cao', 0.5],
        ['water', 20],
        ['cuso4', 20],
      ],
      'CaOH2',
      'Ca(OH)₂ + H₂SO₄ → CaSO₄·2H₂O↓',
    ],
    [
      [
        ['feso4', 20],
        ['nahco3', 0.5],
        ['t', 90],
      ],
      'CO2g',
      'FeCO₃ + H₂SO₄ → FeSO₄ + CO₂↑ + H₂O',
    ],
  ];
  for (const [steps, id, mol] of cases) {
    const ev = run(steps).results.at(-1).rep.ev;
    const mols = ev.map((e) => e.mol).filter(Boolean);
    assert.ok(!mols.some((m) => /\(HSO₄\)/.test(m)), mols.join(' ; '));
    if (id !== 'CO2g') assert.equal(ev.find((e) => e.id === id).mol, mol);
  }
});

test('heating: a gas that was dissolved escapes as itself, not from the carbonate precipitate', () => {
  // Warming the mixture after hard water met soda: the dissolved CO2 leaves; CaCO3 stays.
  const cases = [
    [
      [
        ['cacl2', 20],
        ['nahco3', 0.5],
        ['t', 90],
      ],
      'CaCO3',
    ],
    [
      [
        ['bacl2', 20],
        ['nahco3', 0.5],
        ['t', 90],
      ],
      'BaCO3',
    ],
    [
      [
        ['hcl', 20],
        ['na2co3', 20],
        ['t', 90],
      ],
      null,
    ],
  ];
  for (const [steps, solid] of cases) {
    const res = run(steps).results.at(-1);
    const gas = res.rep.ev.filter((e) => e.type === 'gas' && e.id === 'CO2g');
    assert.equal(gas.length, 1, steps.map((s) => s[0]).join('+'));
    assert.equal(text(gas[0]), 'CO₂ → CO₂↑');
    if (solid) assert.ok(res.st.eq.s[solid] > 1e-3, solid + ' stays');
  }
});

test('ion exercise: a powder or metal the student pours in is not said to form', async () => {
  const { Ident } = await import('../../page/beaker/ident.js');
  const cases = [
    [
      [
        ['h2o2', 20],
        ['mno2', 0.5],
      ],
      ['βγαίνουν φυσαλίδες άοσμου αερίου'],
    ],
    [
      [
        ['hcl', 10],
        ['mZn', 2],
      ],
      ['βγαίνουν φυσαλίδες άοσμου αερίου'],
    ],
    [
      [
        ['water', 20],
        ['caco3', 0.5],
      ],
      [],
    ],
    [
      [
        ['hcl', 20],
        ['caco3', 0.5],
      ],
      ['το στερεό διαλύεται', 'βγαίνουν φυσαλίδες άοσμου αερίου'],
    ],
    // What does form is still said: copper on zinc, the hydroxide from the crystals.
    [
      [
        ['agno3', 20],
        ['mCu', 0.5],
      ],
      ['σχηματίζεται μεταλλικό στερεό', 'το διάλυμα γίνεται γαλάζιο'],
    ],
    [
      [
        ['naoh', 10],
        ['cuso4s', 1],
      ],
      ['σχηματίζεται γαλάζιο ίζημα'],
    ],
    // A precipitate already in the beaker that dissolves keeps its word.
    [
      [
        ['fecl3', 10],
        ['naoh', 10],
        ['hcl', 20],
      ],
      ['το ίζημα διαλύεται', 'το διάλυμα γίνεται κίτρινο'],
    ],
  ];
  for (const [steps, said] of cases) {
    const { results } = run(steps);
    assert.deepEqual(Ident.observe(results.at(-2).st, results.at(-1)), said, steps.map((s) => s[0]).join('+'));
  }
});

test('an equation the balancer cannot close is not shown', () => {
  // Calcium phosphate in acetic acid: the carriers of Ca and PO4 chase each other and no whole
  // numbers close the equation; the event used to be listed with 159, 294 and 587 as coefficients.
  const made = Vintrix.make('Ca', 'PO4', 0.1);
  let st = Vintrix.pour(Vintrix.empty(), [Vintrix.portion(R('water'), 20)]).st;
  st = Vintrix.pour(st, [Vintrix.portion(made, 0.3)]).st;
  const res = Vintrix.pour(st, [Vintrix.portion(R('hac'), 20)]);
  assert.ok(res.st.eq.s.CaHPO4 > 0, 'the hydrogen phosphate forms');
  for (const e of res.rep.ev) {
    if (!e.eq) continue;
    assert.equal(e.eq.bal, true, text(e));
    assert.deepEqual(imbalance(e.eq), {}, text(e));
  }
});

test('a metal does not reduce black copper oxide powder lying in neutral water', () => {
  for (const metal of ['mZn', 'mMg', 'mAl', 'mFe']) {
    const res = run([
      ['water', 20],
      ['cuo', 0.5],
      [metal, 0.5],
    ]).results.at(-1);
    assert.equal(res.rep.log.length, 0, metal);
    assert.ok(!res.st.in['@Cu'], metal + ' leaves no copper');
  }
});

test('a metal takes from an oxidant powder only what of it is dissolved', () => {
  // 10 mmol HCl dissolves about 5 of the 6.3 mmol CuO: zinc plates out that copper, the rest of the
  // black powder stays. Copper(II) hydroxide precipitated from the sulfate gives zinc nothing.
  const { st, results } = run([
    ['water', 20],
    ['cuo', 0.5],
    ['hcl', 10],
    ['mZn', 0.5],
  ]);
  const mixed = results.at(-2).st;
  const dissolved = mixed.T.Cu - mixed.eq.s.CuO;
  assert.ok(dissolved > 4e-3 && mixed.eq.s.CuO > 1e-3, 'the acid dissolves part of the oxide');
  assert.ok(Math.abs(st.in['@Cu'] - dissolved) < 0.01 * dissolved, 'copper plated: ' + st.in['@Cu']);
  assert.ok(st.eq.s.CuO > 1e-3, 'the undissolved oxide stays: ' + st.eq.s.CuO);

  const hyd = run([
    ['cuso4', 10],
    ['naoh', 10],
    ['mZn', 0.5],
  ]);
  assert.ok(hyd.st.eq.s.CuOH2 > 4.9e-3, 'the hydroxide lies in the beaker');
  assert.equal(hyd.results.at(-1).rep.log.length, 0);
  assert.ok(!hyd.st.in['@Cu']);
});

test('sodium in a hydrogen carbonate solution lets no carbon dioxide escape', () => {
  const res = run([
    ['nahco3', 0.5],
    ['water', 20],
    ['mNa', 0.5],
  ]).results.at(-1);
  assert.ok(res.st.eq.pH > 12);
  assert.ok(!(res.rep.gas.CO2g > 2e-6), 'CO2 left: ' + res.rep.gas.CO2g);
});

test('a gas leaves only from the solution a pour ends with', () => {
  // [steps, CO2 leaves, check of the end state]. Carbon is counted across the beaker and the gas.
  const cases = [
    // Calcium makes lime water from the hydrogen carbonate: chalk forms, nothing bubbles off.
    [
      [
        ['nahco3', 1],
        ['water', 20],
        ['mCa', 0.5],
      ],
      false,
      (st) => assert.ok(st.eq.s.CaCO3 > 1e-3),
    ],
    // The magnesium stops at pH 6, where the hot solution still gives off carbon dioxide.
    [
      [
        ['hcl', 20],
        ['nahco3', 0.5],
        ['mMg', 0.5],
      ],
      true,
      (st) => assert.ok(st.eq.pH < 6.5),
    ],
    [
      [
        ['hcl', 20],
        ['nahco3', 0.5],
      ],
      true,
      () => {},
    ],
  ];
  for (const [steps, leaves, check] of cases) {
    const what = steps.map((x) => x[0]).join('+');
    const { st, results } = run(steps);
    const gas = {};
    for (const r of results) for (const g in r.rep?.gas) gas[g] = (gas[g] || 0) + r.rep.gas[g];
    const last = results.at(-1).rep.gas.CO2g || 0;
    assert.equal(last > 2e-6, leaves, what + ': CO2 ' + last);
    const poured = steps.filter((x) => x[0] === 'nahco3').reduce((a, x) => a + x[1], 0) / Vintrix.molar('NaHCO3');
    const carbon = (st.T.CO3 || 0) + (gas.CO2g || 0);
    assert.ok(Math.abs(carbon - poured) < 1e-12, what + ': carbon ' + carbon + ' of ' + poured);
    check(st);
  }
});

test('a pour onto a beaker at the boiling or freezing limit stays inside 0…100 °C', () => {
  // The mixing temperature of a beaker at 100 °C and a powder comes out at 100.00000000000001 in
  // floating point for some volumes.
  for (const [t, mLs] of [
    [100, [7, 13, 14, 26, 27]],
    [0, [7, 13, 26]],
  ]) {
    for (const mL of mLs) {
      const hot = Vintrix.heatTo(run([['water', mL]]).st, t).st;
      const res = Vintrix.pour(hot, [Vintrix.portion(R('cuo'), 0.1)]);
      assert.ok(res.st.t >= 0 && res.st.t <= 100, mL + ' mL at ' + t + ' °C: ' + res.st.t);
    }
  }
});

test('classic school reactions read as the textbook writes them', () => {
  const cases = [
    [
      [
        ['cuso4', 10],
        ['naoh', 10],
        ['t', 90],
      ],
      'dis:CuOH2',
      'Cu(OH)₂(s) → CuO↓ + H₂O',
      null,
    ],
    [
      [
        ['hcl', 30],
        ['mFe', 0.5],
        ['cl2', 30],
      ],
      'redox:',
      'Cl₂ + 2 Fe²⁺ → 2 Cl⁻ + 2 Fe³⁺',
      '2 FeCl₂ + Cl₂ → 2 FeCl₃',
    ],
    [
      [
        ['nacl', 10],
        ['agno3', 10],
        ['nh3', 20],
      ],
      'dis:AgCl',
      'AgCl(s) + 2 NH₃ → Ag(NH₃)₂⁺ + Cl⁻',
      'AgCl + 2 NH₃ → [Ag(NH₃)₂]Cl',
    ],
    [
      [
        ['water', 20],
        ['nahco3', 0.5],
        ['t', 90],
      ],
      'gas:CO2g',
      '2 HCO₃⁻ → CO₃²⁻ + CO₂↑ + H₂O',
      '2 NaHCO₃ → Na₂CO₃ + CO₂↑ + H₂O',
    ],
    [
      [
        ['cacl2', 20],
        ['nahco3', 0.5],
      ],
      'ppt:CaCO3',
      'Ca²⁺ + 2 HCO₃⁻ → CaCO₃↓ + CO₂↑ + H₂O',
      'CaCl₂ + 2 NaHCO₃ → CaCO₃↓ + 2 NaCl + CO₂↑ + H₂O',
    ],
    [
      [
        ['h2so4', 10],
        ['k2cr2o7', 10],
        ['na2so3', 5],
      ],
      'redox:',
      'Cr₂O₇²⁻ + 3 SO₂ + 2 H⁺ → 2 Cr³⁺ + 3 SO₄²⁻ + H₂O',
      'H₂SO₄ + K₂Cr₂O₇ + 3 SO₂ → Cr₂(SO₄)₃ + K₂SO₄ + H₂O',
    ],
    [
      [
        ['fecl3', 5],
        ['kscn', 5],
        ['naoh', 5],
      ],
      'ppt:FeOH3',
      'FeSCN²⁺ + 3 OH⁻ → Fe(OH)₃↓ + SCN⁻',
      null,
    ],
    [
      [
        ['alcl3', 10],
        ['naoh', 4],
        ['naoh', 8],
      ],
      'dis:AlOH3',
      'Al(OH)₃(s) + OH⁻ → Al(OH)₄⁻',
      'Al(OH)₃ + NaOH → Na[Al(OH)₄]',
    ],
    [
      [
        ['nh4no3', 1],
        ['water', 20],
        ['naoh', 20],
        ['t', 100],
      ],
      'gas:NH3g',
      'NH₃ → NH₃↑',
      null,
    ],
    // Slaked lime is less soluble hot: cooling dissolves some of it.
    [
      [
        ['water', 25],
        ['mCa', 0.5],
        ['t', 90],
        ['t', 10],
      ],
      'dis:CaOH2',
      'Ca(OH)₂(s) → Ca²⁺ + 2 OH⁻',
      null,
    ],
    [
      [
        ['h3po4', 10],
        ['naoh', 10],
        ['naoh', 10],
      ],
      'ab:',
      'H₂PO₄⁻ + OH⁻ → HPO₄²⁻ + H₂O',
      'NaH₂PO₄ + NaOH → Na₂HPO₄ + H₂O',
    ],
  ];
  for (const [steps, kind, ionic, mol] of cases) {
    const ev = run(steps).results.at(-1).rep.ev;
    const e = ev.find((x) => x.type + ':' + (x.id || '') === kind);
    assert.ok(
      e,
      steps.map((s) => s[0]).join('+') + ' gives ' + kind + ': ' + ev.map((x) => (x.eq ? text(x) : x.type)).join(' ; '),
    );
    assert.equal(text(e), ionic);
    if (mol) assert.equal(e.mol, mol);
  }
});

test('heat of dissolving: lye warms the water, ammonium nitrate cools it', () => {
  const cases = [
    // 0.5 g NaOH (12.5 mmol × 44.5 kJ/mol) in 25 mL: about 5.3 °C warmer.
    ['naohs', 4.8, 5.8],
    // 0.5 g NH4NO3 (6.25 mmol × 25.7 kJ/mol) in 25 mL: about 1.5 °C colder.
    ['nh4no3', -1.8, -1.3],
    ['nacls', -0.5, -0.1],
  ];
  for (const [id, lo, hi] of cases) {
    const res = run([
      ['water', 25],
      [id, 0.5],
    ]).results.at(-1);
    assert.ok(res.rep.dT > lo && res.rep.dT < hi, id + ': ' + res.rep.dT);
  }
});

test('a few drops of base into a metal salt give its hydroxide; the salt on its own stays clear', () => {
  const cases = [
    // [steps, solid or null, pH range]
    [
      [
        ['cuso4', 20],
        ['naoh', 1],
      ],
      'CuOH2',
      [4.6, 5.0],
    ],
    [
      [
        ['fecl3', 20],
        ['naoh', 3],
      ],
      'FeOH3',
      [1.9, 2.5],
    ],
    [
      [
        ['alcl3', 20],
        ['naoh', 1],
      ],
      'AlOH3',
      [3, 3.6],
    ],
    [
      [
        ['alcl3', 20],
        ['nh3', 1],
      ],
      'AlOH3',
      [3, 3.6],
    ],
    [[['cuso4', 20]], null, [4.5, 5]],
    [[['fecl3', 20]], null, [1.4, 1.8]],
    [[['alcl3', 20]], null, [2.6, 3.1]],
    // acid that takes the base back leaves the salt clear again
    [
      [
        ['cuso4', 20],
        ['hcl', 5],
        ['naoh', 1],
      ],
      null,
      [2, 2.4],
    ],
  ];
  for (const [steps, solid, [lo, hi]] of cases) {
    const { st } = run(steps);
    const name = steps.map((s) => s.join(' ')).join(' + ');
    const solids = Object.keys(st.eq.s);
    assert.deepEqual(solids, solid ? [solid] : [], name);
    assert.ok(st.eq.pH > lo && st.eq.pH < hi, `${name}: pH ${st.eq.pH}`);
  }
});
