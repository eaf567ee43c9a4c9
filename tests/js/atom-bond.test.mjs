import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Atom } from '../../page/atoms/atom.js';
import { Solve } from '../../page/solver/solve.js';

test('bonds of two elements', () => {
  // [a, b, formula, kind, polarity of the bond, polarity of the molecule or null]
  const rows = [
    ['Na', 'Cl', 'NaCl', 'ion', 'pol', null],
    ['Cl', 'Na', 'NaCl', 'ion', 'pol', null],
    ['H', 'Cl', 'HCl', 'cov', 'pol', 'pol'],
    ['Cl', 'Cl', 'Cl2', 'cov', 'np', 'np'],
    ['Mg', 'O', 'MgO', 'ion', 'pol', null],
    ['Al', 'Cl', 'AlCl3', 'cov', 'pol', null],
    ['Al', 'O', 'Al2O3', 'ion', 'pol', null],
    ['C', 'O', 'CO2', 'cov', 'pol', 'np'],
    ['H', 'O', 'H2O', 'cov', 'pol', 'pol'],
    ['N', 'H', 'NH3', 'cov', 'pol', 'pol'],
    ['C', 'H', 'CH4', 'cov', 'pol', 'np'],
    ['C', 'Cl', 'CCl4', 'cov', 'pol', 'np'],
    ['B', 'F', 'BF3', 'cov', 'pol', 'np'],
    ['Ca', 'N', 'Ca3N2', 'ion', 'pol', null],
    ['K', 'S', 'K2S', 'ion', 'pol', null],
    ['N', 'N', 'N2', 'cov', 'np', 'np'],
    ['O', 'F', 'OF2', 'cov', 'pol', 'pol'],
    ['na', '17', 'NaCl', 'ion', 'pol', null],
  ];
  for (const [a, b, f, t, pol, mp] of rows) {
    const r = Atom.bond(a, b);
    assert.ok(r, `${a}–${b}`);
    assert.deepEqual([r.f, r.t, r.pol, r.mp], [f, t, pol, mp], `${a}–${b}`);
  }
  const nacl = Atom.bond('Na', 'Cl');
  assert.deepEqual(nacl.q, { Na: 1, Cl: -1 });
  assert.equal(nacl.d, 2.23);
  assert.equal(Atom.bond('N', 'N').o, 3);
  assert.match(Atom.bond('Al', 'Cl').n, /κανόνας της οκτάδας δεν φτάνει/);
  assert.match(Atom.bond('B', 'F').n, /κανόνας της οκτάδας δεν φτάνει/);
  assert.equal(Atom.bond('Na', 'Cl').n, '');
});

test('two metals, noble gases and lone non-metals make nothing; unknown elements fail', () => {
  for (const [a, b] of [
    ['Fe', 'Cu'],
    ['Na', 'K'],
    ['He', 'Ne'],
    ['Ar', 'Cl'],
    ['C', 'C'],
    ['Na', 'Na'],
  ]) {
    assert.equal(Atom.bond(a, b), null, `${a}–${b}`);
  }
  assert.throws(
    () => Atom.bond('Xx', 'O'),
    (e) => e instanceof Solve.Fail && e.message === 'Άγνωστο στοιχείο: Xx',
  );
});

test('oxidation numbers by the school rules', () => {
  const rows = [
    ['H2SO4', { H: 1, S: 6, O: -2 }],
    ['KMnO4', { K: 1, Mn: 7, O: -2 }],
    ['Cr2O7^2-', { Cr: 6, O: -2 }],
    ['NH4+', { N: -3, H: 1 }],
    ['H2O2', { H: 1, O: -1 }],
    ['Fe3O4', { Fe: 8 / 3, O: -2 }],
    ['NH4NO3', { N: [-3, 5], H: 1, O: -2 }],
    ['NaH', { Na: 1, H: -1 }],
    ['OF2', { O: 2, F: -1 }],
    ['FeCl3', { Fe: 3, Cl: -1 }],
    ['Fe2(SO4)3', { Fe: 3, S: 6, O: -2 }],
    ['(NH4)2SO4', { N: -3, H: 1, S: 6, O: -2 }],
    ['K2Cr2O7', { K: 1, Cr: 6, O: -2 }],
    ['CH3COONa', { C: 0, H: 1, O: -2, Na: 1 }],
    ['O2', { O: 0 }],
    ['Fe³⁺', { Fe: 3 }],
    ['CaH2', { Ca: 2, H: -1 }],
    ['KO2', { K: 1, O: -0.5 }],
    ['SO₄²⁻', { S: 6, O: -2 }],
  ];
  for (const [f, v] of rows) {
    const r = Atom.oxi(f);
    assert.deepEqual(Object.keys(r.v).sort(), Object.keys(v).sort(), f);
    for (const e in v) {
      if (Array.isArray(v[e])) assert.deepEqual(r.v[e], v[e], `${f} ${e}`);
      else assert.ok(Math.abs(r.v[e] - v[e]) < 1e-12, `${f} ${e}: ${r.v[e]}`);
    }
    assert.ok(r.st.length > 0, f);
  }
  const k = Atom.oxi('KMnO4');
  assert.deepEqual(
    k.io.map((x) => [x.f, x.v]),
    [
      ['K^+', { K: 1 }],
      ['MnO4^-', { O: -2, Mn: 7 }],
    ],
  );
  assert.match(k.st.at(-1), /x \+ 4·\(−2\) = −1 ⇒ x = \+7 για το Mn/);
  assert.match(Atom.oxi('Fe3O4').st.join(' '), /\+8\/3.*μέσος όρος/);
  assert.equal(Atom.oxi('H2SO4').io, undefined);
});

test('oxidation numbers that the rules cannot give fail in Greek', () => {
  assert.throws(
    () => Atom.oxi('FeS2'),
    (e) => e instanceof Solve.Fail && /μένουν άγνωστοι για Fe, S/.test(e.message),
  );
  assert.throws(
    () => Atom.oxi('Qq2O'),
    (e) => e instanceof Solve.Fail && /Άγνωστο στοιχείο «Qq»/.test(e.message),
  );
});
