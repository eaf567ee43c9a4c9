import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Vintrix } from '../../page/beaker/vintrix.js';
import { SOLID_BY_COMP, NOMAKE, HF_WATER, compKey } from '../../page/beaker/engine/data.js';

const { SP, COMP, SHELF, CAT, ANI, AW } = Vintrix;

test('parse reads elements, brackets, hydrates and charges', () => {
  const cases = [
    ['CuSO4.5H2O', { Cu: 1, S: 1, O: 9, H: 10 }, 0],
    ['Fe(OH)2^+', { Fe: 1, O: 2, H: 2 }, 1],
    ['PO4^3-', { P: 1, O: 4 }, -3],
    ['Cr2O7^2-', { Cr: 2, O: 7 }, -2],
    ['Na^+', { Na: 1 }, 1],
    ['CaSO4.2H2O', { Ca: 1, S: 1, O: 6, H: 4 }, 0],
    ['Ca3(PO4)2', { Ca: 3, P: 2, O: 8 }, 0],
    ['Cu2(OH)2CO3', { Cu: 2, O: 5, H: 2, C: 1 }, 0],
    ['(CH3COO)2Ca', { C: 4, H: 6, O: 4, Ca: 1 }, 0],
    ['Cu(NH3)4^2+', { Cu: 1, N: 4, H: 12 }, 2],
    ['H2O', { H: 2, O: 1 }, 0],
  ];
  for (const [f, el, q] of cases) {
    assert.deepEqual(Vintrix.parse(f), { el, q }, f);
  }
});

test('parse: a bare sign is one charge, and a hydrate multiplier counts the part that often', () => {
  assert.equal(Vintrix.parse('^+').q, 1);
  assert.equal(Vintrix.parse('Cl^-').q, -1);
  assert.deepEqual(Vintrix.parse('X.2H2O').el.H, 4);
  assert.deepEqual(Vintrix.parse('Na2CO3.10H2O').el, { Na: 2, C: 1, O: 13, H: 20 });
  // The multiplier applies to its own part only.
  assert.deepEqual(Vintrix.parse('2H2O.NaCl').el, { H: 4, O: 2, Na: 1, Cl: 1 });
});

test('molar masses from the atomic weights', () => {
  const cases = [
    ['CaCO3', 100.086],
    ['H2O', 18.015],
    ['NaCl', 58.44],
    ['CuSO4.5H2O', 249.677],
    ['Ba3(PO4)2', 601.921],
  ];
  for (const [f, m] of cases) assert.ok(Math.abs(Vintrix.molar(f) - m) < 1e-9, `${f}: ${Vintrix.molar(f)}`);
  assert.ok(Number.isNaN(Vintrix.molar('Xe')), 'an element the engine does not know gives NaN');
});

test('fmt writes subscripts, hydrate points and superscript charges', () => {
  const cases = [
    ['Cr2O7^2-', 'Cr₂O₇²⁻'],
    ['CuSO4.5H2O', 'CuSO₄·5H₂O'],
    ['Fe(OH)2^+', 'Fe(OH)₂⁺'],
    ['PO4^3-', 'PO₄³⁻'],
    ['Na^+', 'Na⁺'],
    ['Ca3(PO4)2', 'Ca₃(PO₄)₂'],
    ['[Cu(NH3)4]SO4', '[Cu(NH₃)₄]SO₄'],
    ['Na2CO3.10H2O', 'Na₂CO₃·10H₂O'],
    ['X^10+', 'X¹⁰⁺'],
    ['H2O', 'H₂O'],
  ];
  for (const [f, want] of cases) assert.equal(Vintrix.fmt(f), want, f);
});

test('the atomic weights are the standard ones', () => {
  assert.deepEqual([AW.H, AW.Cl, AW.Ag, AW.Pb], [1.008, 35.45, 107.868, 207.2]);
});

test('every formula balances its composition: charge, elements up to water', () => {
  for (const sp of Object.values(SP)) {
    if (!sp.c || sp.kind === 'l') continue;
    let q = 0;
    const el = {};
    for (const k in sp.c) {
      q += sp.c[k] * SP[k].q;
      for (const e in SP[k].el) el[e] = (el[e] || 0) + sp.c[k] * SP[k].el[e];
    }
    // Solids and gases are neutral phases; dissolved species carry their ions' charge.
    if (sp.kind === 'aq') assert.equal(sp.q, q, `${sp.id} charge`);
    else assert.equal(q, 0, `${sp.id} should dissolve into a neutral set of ions`);
    const w = sp.w ?? 0;
    const left = { ...el };
    left.H = (left.H || 0) + 2 * w;
    left.O = (left.O || 0) + w;
    for (const e of new Set([...Object.keys(left), ...Object.keys(sp.el)])) {
      assert.ok(Math.abs((left[e] || 0) - (sp.el[e] || 0)) < 1e-9, `${sp.id} element ${e}`);
    }
  }
});

test('derived enthalpies: the table gives hf, or dH from the components', () => {
  const near = (a, b, msg) => assert.ok(Math.abs(a - b) < 1e-9, `${msg}: ${a} vs ${b}`);
  // hf given: dH = hf − Σ c·hf(component) − w·hf(water)
  near(SP.OH.w, 1, 'OH waters');
  near(SP.OH.dH, -230 - HF_WATER, 'OH dH');
  near(SP.CuN4.dH, -348.5 - (64.8 + 4 * -80.3), 'CuN4 dH');
  near(SP.CO2g.dH, -393.5 - -677.1 - -1 * HF_WATER, 'CO2g dH');
  // dH given: hf = Σ c·hf(component) + w·hf(water) + dH
  near(SP.AlOH.dH, 48, 'AlOH dH');
  near(SP.AlOH.hf, -531 + HF_WATER + 48, 'AlOH hf');
  near(SP.ZnOH4.hf, -153.9 + 4 * HF_WATER + 205, 'ZnOH4 hf');
  near(SP.Ag3PO4.hf, 3 * 105.6 - 1277.4 - 20, 'Ag3PO4 hf');
  near(SP.Ba3PO42.dH, 0, 'Ba3PO42 dH');
  for (const id of Object.keys(COMP)) {
    assert.equal(SP[id].dH, 0);
    assert.equal(SP[id].w, 0);
    assert.equal(SP[id].lb, 0);
    assert.equal(SP[id].comp, true);
  }
  // No precipitation enthalpy is out of the range of real salts (a missing hydrate water
  // in a formula would put one near −600 kJ/mol).
  for (const sp of Object.values(SP)) {
    if (sp.kind === 's') assert.ok(Math.abs(sp.dH) < 150, `${sp.id} dH ${sp.dH}`);
  }
});

test('species records carry the constants of their rows: textbook pKa and Ksp, gases from their Henry constants', () => {
  const cases = [
    ['NH4', 'lb', 9.25],
    ['AgCl', 'lk', -9.75],
    ['NH3g', 'lk', Math.log10(8)],
    ['CO2g', 'lk', Math.log10(0.034) - 16.68],
  ];
  for (const [id, key, v] of cases) assert.ok(Math.abs(SP[id][key] - v) < 1e-12, `${id}.${key}`);
  assert.equal(SP.H2O.kind, 'l');
  assert.deepEqual(SP.H2O.c, {});
  for (const id of ['!H2', '!O2', '!NO', '@Zn']) assert.equal(SP[id].c, undefined, id);
  for (const sp of Object.values(SP)) {
    if (sp.kind === 's') {
      assert.match(sp.col, /^#[0-9a-f]{6}$/, sp.id);
      assert.ok(sp.cname, sp.id);
    }
  }
  // Solids that share a look share both name and colour.
  for (const group of [
    ['PbCl2', 'AgCl', 'Pb3PO42'],
    ['Ca3PO42', 'CaHPO4'],
    ['BaCO3', 'PbSO4', 'PbCO3'],
    ['AgSCN', 'AgAc'],
    ['BaSO3', 'CaSO3'],
    ['ZnCO3', 'Zn3PO42'],
  ]) {
    for (const id of group) assert.deepEqual([SP[id].cname, SP[id].col], [SP[group[0]].cname, SP[group[0]].col], id);
  }
  assert.deepEqual([SP.CuOH2.cname, SP.CuOH2.col], ['γαλάζιο', '#5fb4e6']);
});

test('the tables are read-only', () => {
  assert.throws(() => {
    SP.AgCl.lk = 0;
  }, TypeError);
  assert.throws(() => {
    SHELF[0].M = 3;
  }, TypeError);
  assert.throws(() => {
    SP.OH.c.H = 2;
  }, TypeError);
});

test('shelf: order, categories and the fixed names', () => {
  const ids = SHELF.map((r) => r.id);
  assert.deepEqual(ids.slice(0, 9), ['water', 'hcl', 'h2so4', 'hno3', 'h3po4', 'hac', 'naoh', 'nh3', 'baoh2']);
  assert.deepEqual(ids.slice(32, 40), ['mNa', 'mCa', 'mMg', 'mAl', 'mZn', 'mFe', 'mCu', 'mAg']);
  assert.deepEqual(ids.slice(40, 49), ['caco3', 'nahco3', 'cao', 'naohs', 'nh4no3', 'nacls', 'cuo', 'cuso4s', 'mno2']);
  assert.deepEqual(ids.slice(49), ['ph', 'li', 'bt', 'mo', 'st']);
  assert.equal(new Set(ids).size, 54);
  const byId = Object.fromEntries(SHELF.map((r) => [r.id, r]));
  const names = {
    hno3: 'Νιτρικό οξύ',
    ki: 'Ιωδιούχο κάλιο',
    kscn: 'Θειοκυανικό κάλιο',
    na2so3: 'Θειώδες νάτριο',
    h2o2: 'Οξυζενέ (3%)',
    nacls: 'Μαγειρικό αλάτι',
    ph: 'Φαινολοφθαλεΐνη',
    bt: 'Μπλε της βρωμοθυμόλης',
    st: 'Άμυλο',
  };
  for (const [id, n] of Object.entries(names)) assert.equal(byId[id].name, n, id);
  assert.deepEqual(byId.k2cr2o7.c, { K: 2, CrO4: 2, H: 2 });
  assert.deepEqual(byId.i2.c, { I2: 1, K: 4, I: 4 });
  assert.equal(byId.i2.M, 0.05);
  assert.equal(byId.hno3.M, 4);
  assert.deepEqual(byId.cuo, {
    id: 'cuo',
    kind: 's',
    f: 'CuO',
    name: byId.cuo.name,
    c: { Cu: 1, H: -2 },
    hf: -157.3,
    ph: 'CuO',
    flag: 'CuO',
    g: 'sol',
  });
  assert.equal(byId.mno2.inn, '@MnO2');
  assert.equal(byId.mno2.c, null);
  assert.equal(byId.caco3.ph, 'CaCO3');
  for (const r of SHELF) {
    assert.ok(r.name && /[\u0370-\u03ff\u1f00-\u1fff]/.test(r.name), `${r.id} has a Greek name`);
    if (r.kind === 'l') assert.equal(typeof r.M, 'number', r.id);
    if (r.kind === 's') assert.equal(typeof r.hf, 'number', r.id);
    if (r.g === 'met') {
      assert.equal(r.inn, '@' + r.f);
      assert.equal(SP[r.inn].metal, true);
      assert.equal(r.name[0], r.name[0].toUpperCase());
    }
    if (r.kind === 'i') assert.equal(r.f, undefined);
    // Every composition names components only.
    for (const k in r.c || {}) assert.ok(SP[k]?.comp, `${r.id} component ${k}`);
    // A salt's composition is neutral.
    if (r.c) {
      let q = 0;
      for (const k in r.c) q += r.c[k] * SP[k].q;
      assert.equal(q, 0, `${r.id} is neutral`);
    }
  }
});

test('solid lookup by composition covers every solid and prefers Cu(OH)2 over CuO', () => {
  const solids = Object.values(SP).filter((s) => s.kind === 's');
  for (const s of solids) {
    const id = SOLID_BY_COMP[compKey(s.c)];
    assert.ok(id, s.id);
    assert.deepEqual(SP[id].c, s.c);
  }
  assert.equal(SOLID_BY_COMP[compKey({ H: -2, Cu: 1 })], 'CuOH2');
  assert.equal(SOLID_BY_COMP[compKey({ Ca: 3, PO4: 2 })], 'Ca3PO42');
  assert.equal(SOLID_BY_COMP[compKey({ Na: 1, Cl: 1 })], undefined);
});

test('make: solutions, solids and refused pairs', () => {
  const cases = [
    // [cation, anion, M, expected subset]
    ['Zn', 'Cl', 0.1, { id: 'xZnCl', kind: 'l', f: 'ZnCl2', c: { Zn: 1, Cl: 2 }, M: 0.1, g: 'x' }],
    ['Ba', 'SO4', 0.1, { id: 'xBaSO4', kind: 's', f: 'BaSO4', ph: 'BaSO4', c: { Ba: 1, SO4: 1 }, hf: -1473.2, g: 'x' }],
    ['Cu', 'CO3', 0.1, { kind: 's', ph: 'Cu2OH2CO3', f: 'Cu2(OH)2CO3', c: { Cu: 2, CO3: 1, H: -2 } }],
    ['Ag', 'OH', 0.1, { kind: 's', ph: 'Ag2O', f: 'Ag2O', c: { Ag: 2, H: -2 } }],
    ['Ca', 'Ac', 0.2, { kind: 'l', f: '(CH3COO)2Ca', c: { Ca: 1, Ac: 2 }, M: 0.2 }],
    ['Na', 'Ac', 0.2, { kind: 'l', f: 'CH3COONa', c: { Na: 1, Ac: 1 } }],
    ['NH4', 'Cl', 0.5, { kind: 'l', f: 'NH4Cl', c: { NH3: 1, H: 1, Cl: 1 } }],
    ['NH4', 'SO4', 0.5, { kind: 'l', f: '(NH4)2SO4', c: { NH3: 2, H: 2, SO4: 1 } }],
    ['Fe3', 'NO3', 0.1, { kind: 'l', f: 'Fe(NO3)3', c: { Fe3: 1, NO3: 3 } }],
    ['Al', 'SO4', 0.1, { kind: 'l', f: 'Al2(SO4)3', c: { Al: 2, SO4: 3 } }],
    ['Na', 'HCO3', 0.1, { kind: 'l', f: 'NaHCO3', c: { Na: 1, CO3: 1, H: 1 } }],
    ['Mg', 'HCO3', 0.1, { kind: 'l', f: 'Mg(HCO3)2', c: { Mg: 1, CO3: 2, H: 2 } }],
    ['H', 'SO4', 1, { kind: 'l', f: 'H2SO4', c: { H: 2, SO4: 1 } }],
    ['Cu', 'OH', 1, { kind: 's', ph: 'CuOH2', f: 'Cu(OH)2' }],
    ['Ca', 'PO4', 1, { kind: 's', ph: 'Ca3PO42', f: 'Ca3(PO4)2', c: { Ca: 3, PO4: 2 } }],
    ['Fe3', 'SCN', 0.1, { kind: 'l', f: 'Fe(SCN)3' }],
    // Protons and hydroxide cancel to water: nothing but sodium ions is left.
    ['Na', 'OH', 1, { kind: 'l', f: 'NaOH', c: { Na: 1, H: -1 } }],
  ];
  for (const [cat, an, M, want] of cases) {
    const r = Vintrix.make(cat, an, M);
    assert.ok(r, `${cat}+${an}`);
    for (const k in want) assert.deepEqual(r[k], want[k], `${cat}+${an} ${k}`);
    assert.equal(r.id, 'x' + cat + an);
    assert.ok(r.name);
    if (r.kind === 's') assert.equal(r.M, undefined);
  }
  const refused = [
    ['Fe3', 'I'],
    ['NH4', 'OH'],
    ['H', 'OH'],
    ['H', 'HCO3'],
    ['Cu', 'I'],
    ['Ag', 'HCO3'],
    ['Ca', 'CrO4'],
    ['Fe2', 'SCN'],
  ];
  for (const [cat, an] of refused) assert.equal(Vintrix.make(cat, an, 0.1), null, `${cat}+${an}`);
  assert.equal(Vintrix.make('Xx', 'Cl', 0.1), null);
  assert.equal(Vintrix.make('Na', 'Xx', 0.1), null);
});

test('make: the further refused anion is one and the same for its six cations', () => {
  const further = NOMAKE.H.filter((a) => !['OH', 'CrO4', 'HCO3'].includes(a));
  assert.equal(further.length, 1);
  for (const cat of ['H', 'Al', 'Cr3', 'Cu', 'Pb', 'Mn2']) {
    assert.ok(NOMAKE[cat].includes(further[0]), cat);
    assert.equal(Vintrix.make(cat, further[0], 0.1), null, cat);
  }
  // Every refused anion is an anion of the list.
  for (const cat in NOMAKE) for (const an of NOMAKE[cat]) assert.ok(an in ANI, `${cat}: ${an}`);
});

test('make: every allowed pair is neutral and its solid, if any, has the same composition', () => {
  for (const cat in CAT) {
    for (const an in ANI) {
      const r = Vintrix.make(cat, an, 0.1);
      if (!r) continue;
      let q = 0;
      for (const k in r.c) q += r.c[k] * SP[k].q;
      assert.equal(q, 0, r.id);
      if (r.ph) assert.deepEqual(r.c, SP[r.ph].c, r.id);
      else assert.ok(Number.isFinite(Vintrix.molar(r.f)), `${r.id} ${r.f}`);
    }
  }
});
