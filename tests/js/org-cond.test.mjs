import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Org } from '../../page/atoms/org.js';
import { Vintrix } from '../../page/beaker/vintrix.js';

test('condensed formulas as school books write them', () => {
  const rows = [
    ['CC(C)CO', 'CH₃–CH(CH₃)–CH₂–OH'],
    ['CCO', 'CH₃–CH₂–OH'],
    ['CO', 'CH₃OH'],
    ['C', 'CH₄'],
    ['CC(O)C', 'CH₃–CH(OH)–CH₃'],
    ['CC(=O)O', 'CH₃–COOH'],
    ['CC(=O)OCC', 'CH₃–COO–CH₂–CH₃'],
    ['CCOC(=O)C', 'CH₃–COO–CH₂–CH₃'],
    ['CCOCC', 'CH₃–CH₂–O–CH₂–CH₃'],
    ['C(=O)O', 'HCOOH'],
    ['C=O', 'HCHO'],
    ['CC=O', 'CH₃–CHO'],
    ['CC(=O)C', 'CH₃–CO–CH₃'],
    ['C=CC', 'CH₂=CH–CH₃'],
    ['CC=CC', 'CH₃–CH=CH–CH₃'],
    ['C#C', 'CH≡CH'],
    ['CCC(C)C', 'CH₃–CH(CH₃)–CH₂–CH₃'],
    ['CC(C)(C)C', 'CH₃–C(CH₃)₂–CH₃'],
    ['OCC(O)CO', 'HO–CH₂–CH(OH)–CH₂–OH'],
    ['CCN', 'CH₃–CH₂–NH₂'],
    ['CC#N', 'CH₃–C≡N'],
    ['CCONa', 'CH₃–CH₂–ONa'],
    ['CC(=O)ONa', 'CH₃–COONa'],
    ['C=C(C)C', 'CH₂=C(CH₃)–CH₃'],
    ['CC(Cl)C', 'CH₃–CH(Cl)–CH₃'],
    ['ClC(Cl)(Cl)Cl', 'CCl₄'],
    ['C(Cl)(Cl)Cl', 'CHCl₃'],
    ['OC(=O)C(=O)O', 'HOOC–COOH'],
    ['C(=O)OC', 'HCOO–CH₃'],
    ['CC(CC)CCC', 'CH₃–CH₂–CH(CH₃)–CH₂–CH₂–CH₃'],
  ];
  for (const [s, t] of rows) assert.equal(Org.cond(Org.parse(s)), t, s);
  assert.equal(Org.cond(Org.parse('O')), null);
});

test("the condensed formulas of the engine's own isomers keep every atom and tell the isomers apart", () => {
  const plain = (t) => t.replace(/[₀-₉]/g, (c) => String(c.charCodeAt(0) - 0x2080)).replace(/[–=≡]/g, '');
  for (const counts of [
    { C: 5, H: 12 },
    { C: 6, H: 14 },
    { C: 4, H: 10, O: 1 },
    { C: 4, H: 8, O: 2 },
    { C: 4, H: 8 },
    { C: 3, H: 7, Cl: 1 },
    { C: 4, H: 11, N: 1 },
    { C: 5, H: 10, O: 1 },
  ]) {
    const list = Org.isomers(counts, true);
    assert.ok(list.length > 1);
    const texts = new Set();
    for (const m of list) {
      const t = Org.cond(m);
      assert.deepEqual(Vintrix.parse(plain(t)).el, Org.count(m), `${Org.formula(m)}: ${t}`);
      texts.add(t);
    }
    assert.equal(texts.size, list.length, `isomers of ${JSON.stringify(counts)} share a condensed formula`);
  }
});
