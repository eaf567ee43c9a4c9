// The bench's suggested experiments: each must give the reactions a chemistry teacher expects,
// with balanced ionic and molecular equations.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Vintrix } from '../../page/beaker/vintrix.js';
import { run, imbalance } from './vintrix-ops-fixture.mjs';

/** Events of every step with an equation, as [step number, type, id, ionic text, molecular text]. */
function explained(steps) {
  const { st, results } = run(steps);
  const out = [];
  results.forEach((r, i) => {
    assert.ok(r.rep && r.rep.ok, 'step ' + (i + 1) + ' converged');
    for (const e of r.rep.ev) {
      if (e.type === 'raw') continue;
      assert.deepEqual(imbalance(e.eq), {}, Vintrix.eqText(e.eq));
      out.push([i + 1, e.type, e.id || '', Vintrix.eqText(e.eq), e.mol]);
    }
  });
  return { st, out, results };
}

test('Χρυσή βροχή: lead nitrate with potassium iodide gives yellow lead iodide', () => {
  const { st, out } = explained([
    ['pbno3', 25],
    ['ki', 25],
  ]);
  assert.deepEqual(out, [[2, 'ppt', 'PbI2', 'Pb²⁺ + 2 I⁻ → PbI₂↓', '2 KI + Pb(NO₃)₂ → PbI₂↓ + 2 KNO₃']]);
  // 2.5 mmol of lead, 5 mmol of iodide: nearly all the lead comes down.
  assert.ok(st.eq.s.PbI2 > 0.0024 && st.eq.s.PbI2 < 0.0025);
});

test('acetic acid with sodium hydrogen carbonate fizzes with carbon dioxide', () => {
  const { out, results } = explained([
    ['hac', 50],
    ['nahco3', 2],
  ]);
  assert.deepEqual(out, [
    [2, 'gas', 'CO2g', 'HCO₃⁻ + CH₃COOH → CH₃COO⁻ + CO₂↑ + H₂O', 'CH₃COOH + NaHCO₃ → CH₃COONa + CO₂↑ + H₂O'],
  ]);
  const rep = results[1].rep;
  assert.equal(rep.ev[0].type, 'raw', 'the solid first splits into its ions');
  assert.ok(rep.gas.CO2g > 0.02 && rep.gas.CO2g < 2 / 84.007);
  assert.ok(rep.dT < 0, 'the reaction cools the beaker');
});

test("copper sulfate with a displacing metal (iron or zinc): the metal takes copper's place", () => {
  const cases = [
    ['mFe', 55.845, 'Fe + Cu²⁺ → Fe²⁺ + Cu', 'Fe + CuSO₄ → FeSO₄ + Cu', 'Fe2'],
    ['mZn', 65.38, 'Zn + Cu²⁺ → Zn²⁺ + Cu', 'Zn + CuSO₄ → ZnSO₄ + Cu', 'Zn'],
  ];
  for (const [metal, M, ionic, mol, ion] of cases) {
    const { st, out } = explained([
      ['cuso4', 50],
      [metal, 1],
    ]);
    assert.deepEqual(out, [[2, 'redox', '', ionic, mol]]);
    // 1 g is less than the 25 mmol of copper(II): all of it dissolves and as much copper plates out.
    assert.ok(!st.in['@' + metal.slice(1)], metal + ' used up');
    assert.ok(Math.abs(st.in['@Cu'] - 1 / M) < 1e-9);
    assert.ok(Math.abs(st.T[ion] - 1 / M) < 1e-9);
  }
});

test('silver nitrate with copper: copper displaces silver', () => {
  const { st, out } = explained([
    ['agno3', 50],
    ['mCu', 1],
  ]);
  assert.deepEqual(out, [[2, 'redox', '', 'Cu + 2 Ag⁺ → Cu²⁺ + 2 Ag', 'Cu + 2 AgNO₃ → Cu(NO₃)₂ + 2 Ag']]);
  assert.ok(Math.abs(st.in['@Ag'] - 0.005) < 1e-9);
  assert.ok(Math.abs(st.T.Cu - 0.0025) < 1e-9);
});

test('Βαθύ μπλε: a little ammonia precipitates copper hydroxide, more dissolves it deep blue', () => {
  const { st, out, results } = explained([
    ['cuso4', 10],
    ['nh3', 5],
    ['nh3', 50],
  ]);
  assert.deepEqual(out, [
    [2, 'ppt', 'CuOH2', 'Cu²⁺ + 2 NH₃ + 2 H₂O → Cu(OH)₂↓ + 2 NH₄⁺', 'CuSO₄ + 2 NH₃ + 2 H₂O → Cu(OH)₂↓ + (NH₄)₂SO₄'],
    [
      3,
      'dis',
      'CuOH2',
      'Cu(OH)₂(s) + 2 NH₃ + 2 NH₄⁺ → Cu(NH₃)₄²⁺ + 2 H₂O',
      'Cu(OH)₂ + (NH₄)₂SO₄ + 2 NH₃ → [Cu(NH₃)₄]SO₄ + 2 H₂O',
    ],
  ]);
  assert.deepEqual(results[0].rep.ev, [], 'copper sulfate alone has nothing to explain');
  assert.ok(!(st.eq.s.CuOH2 > 0));
  assert.ok(st.eq.aq.CuN4 * st.V > 0.0049, 'the copper ends as the ammine complex');
  const [r, g, b] = Vintrix.color(st);
  assert.ok(r < 30 && g < 30 && b > 120, 'deep blue: ' + [r, g, b]);
});

test('Το μοβ που χάνεται: permanganate loses its colour on iron(II) in acid', () => {
  const { st, out, results } = explained([
    ['feso4', 25],
    ['h2so4', 25],
    ['kmno4', 5],
  ]);
  assert.deepEqual(out, [
    [
      3,
      'redox',
      '',
      'MnO₄⁻ + 5 Fe²⁺ + 8 H⁺ → Mn²⁺ + 5 Fe³⁺ + 4 H₂O',
      '10 FeSO₄ + 8 H₂SO₄ + 2 KMnO₄ → 5 Fe₂(SO₄)₃ + K₂SO₄ + 2 MnSO₄ + 8 H₂O',
    ],
  ]);
  assert.ok(!(st.eq.aq.MnO4 > 1e-9));
  const purple = Vintrix.pour(results[1].st, [
    Vintrix.portion(
      Vintrix.SHELF.find((x) => x.id === 'water'),
      5,
    ),
  ]);
  // The same volume of water would leave the beaker colourless; permanganate alone would be purple.
  const unreacted = { ...purple.st, eq: { ...purple.st.eq, aq: { ...purple.st.eq.aq, MnO4: 1e-4 / st.V } } };
  assert.ok(Vintrix.color(unreacted)[1] < 200, 'permanganate would colour the beaker');
  assert.ok(Vintrix.color(st)[1] > 240, 'but it is gone: ' + Vintrix.color(st));
});
