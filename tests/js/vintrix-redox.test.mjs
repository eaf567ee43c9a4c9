import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Vintrix } from '../../page/beaker/vintrix.js';
import { logActivity, nernst, avail, pairAllowed } from '../../page/beaker/engine/redox.js';
import { run } from './vintrix-ops-fixture.mjs';

const pairs = (rep) => rep.log.map((s) => s.o + '/' + s.r);

test('metals and acids, displacement and passivation give the expected gases and solids', () => {
  // [what, steps, pairs expected in the redox log, gas expected (id or null), check of the end state]
  const cases = [
    [
      'zinc in 1 M HCl',
      [
        ['hcl', 50],
        ['mZn', 1],
      ],
      ['H/Zn'],
      '!H2',
      (st) => assert.ok(!st.in['@Zn']),
    ],
    [
      'copper in 1 M HCl',
      [
        ['hcl', 50],
        ['mCu', 1],
      ],
      [],
      null,
      (st) => assert.ok(st.in['@Cu'] > 0.0157),
    ],
    [
      'copper in silver nitrate',
      [
        ['agno3', 50],
        ['mCu', 1],
      ],
      ['Ag/Cu'],
      null,
      (st) => assert.ok(Math.abs(st.in['@Ag'] - 0.005) < 1e-6, 'all 5 mmol of silver plate out'),
    ],
    [
      'aluminium in 4 M nitric acid',
      [
        ['hno3', 50],
        ['mAl', 0.5],
      ],
      [],
      null,
      (st) => assert.ok(Math.abs(st.in['@Al'] - 0.5 / 26.982) < 1e-9),
    ],
    [
      'aluminium in 1 M HCl',
      [
        ['hcl', 50],
        ['mAl', 0.5],
      ],
      ['H/Al'],
      '!H2',
      () => {},
    ],
    [
      'magnesium in water',
      [
        ['water', 50],
        ['mMg', 0.5],
      ],
      [],
      null,
      () => {},
    ],
    [
      'magnesium in 1 M HCl',
      [
        ['hcl', 50],
        ['mMg', 0.5],
      ],
      ['H/Mg'],
      '!H2',
      () => {},
    ],
    [
      'sodium in water',
      [
        ['water', 50],
        ['mNa', 0.5],
      ],
      ['H/Na'],
      '!H2',
      (st) => assert.ok(st.eq.pH > 12.5),
    ],
    [
      'copper in 4 M nitric acid',
      [
        ['hno3', 50],
        ['mCu', 0.5],
      ],
      ['NO/Cu'],
      '!NO',
      (st) => assert.ok(!st.in['@Cu']),
    ],
    [
      'iron in 1 M HCl gives iron(II)',
      [
        ['hcl', 50],
        ['mFe', 0.5],
      ],
      ['H/Fe'],
      '!H2',
      (st) => assert.ok(st.T.Fe2 > 0.0089 && !st.T.Fe3),
    ],
  ];
  for (const [what, steps, want, gas, check] of cases) {
    const { st, results } = run(steps);
    const rep = results[results.length - 1].rep;
    assert.ok(rep.ok, what);
    assert.deepEqual(pairs(rep), want, what);
    if (gas) assert.ok(rep.gas[gas] > 1e-4, what + ': ' + gas);
    else assert.ok(!rep.gas['!H2'], what + ': no hydrogen');
    check(st);
  }
});

test('hydrogen peroxide falls apart only on manganese dioxide, or on iodide when not acidic', () => {
  const cases = [
    ['alone', [['h2o2', 20]], false],
    [
      'with manganese dioxide',
      [
        ['h2o2', 20],
        ['mno2', 0.5],
      ],
      true,
    ],
    [
      'with iodide, neutral',
      [
        ['ki', 20],
        ['h2o2', 20],
      ],
      true,
    ],
    [
      'with iodide in acid',
      [
        ['ki', 20],
        ['h2so4', 10],
        ['h2o2', 5],
      ],
      false,
    ],
  ];
  for (const [what, steps, decomposes] of cases) {
    const { results } = run(steps);
    const rep = results[results.length - 1].rep;
    const o2 = rep ? rep.gas['!O2'] || 0 : 0;
    if (decomposes) {
      // 20 mL of 0.9 M peroxide: 2 H2O2 → O2 + 2 H2O.
      assert.ok(Math.abs(o2 - 0.009) < 1e-6, what + ': ' + o2);
      assert.deepEqual(pairs(rep), ['P/O2'], what);
    } else assert.equal(o2, 0, what);
  }
  // In acid the iodide is oxidised instead.
  const { results } = run([
    ['ki', 20],
    ['h2so4', 10],
    ['h2o2', 5],
  ]);
  assert.deepEqual(pairs(results[2].rep), ['P/I2']);
});

/** A beaker of 50 mL at a given pH, with the given totals. */
function at(pH, T = { H: 0.01, Cl: 0.01 }, extra = {}) {
  return {
    T,
    in: extra.in || {},
    V: 0.05,
    t: 25,
    eq: { pH, aq: { OH: 10 ** (pH - 14) }, free: {}, ok: true },
  };
}

test('pair windows and the extra rules of pairAllowed', () => {
  const cases = [
    ['magnesium with acid at pH 5.9', at(5.9), 'H', 'Mg', true],
    ['magnesium with acid at pH 6.1', at(6.1), 'H', 'Mg', false],
    ['sodium at pH 14', at(14, { Na: 0.01 }), 'H', 'Na', true],
    ['calcium at pH −1', at(-1), 'H', 'Ca', true],
    ['aluminium at pH 13 through its hydroxide window', at(13, { Na: 0.01, H: -0.005 }), 'H', 'Al', true],
    ['aluminium at pH 8', at(8, { Na: 0.01 }), 'H', 'Al', false],
    ['zinc at pH 12.5 (hydroxide below 0.1 M)', at(12.5, { Na: 0.01, H: -0.005 }), 'H', 'Zn', false],
    ['zinc at pH 13.2', at(13.2, { Na: 0.01, H: -0.005 }), 'H', 'Zn', true],
    ['iron in acid without free acid', at(4, { Fe2: 0.001, Cl: 0.002 }), 'H', 'Fe', false],
    ['zinc in acid with 0.1 M nitrate', at(1, { H: 0.01, NO3: 0.005 }), 'H', 'Zn', false],
    ['aluminium in acid with 1 M nitrate', at(0.5, { H: 0.05, NO3: 0.05 }), 'H', 'Al', false],
    ['nitrate without protons', at(7, { Na: 0.01, NO3: 0.01 }), 'NO', 'Cu', false],
    ['nitrate on copper at pH 0', at(0, { H: 0.05, NO3: 0.05 }), 'NO', 'Cu', true],
    ['nitrate on iron at pH 2.5', at(2.5, { H: 0.05, NO3: 0.05 }), 'NO', 'Fe', true],
    ['nitrate on aluminium at pH 2.5', at(2.5, { H: 0.05, NO3: 0.05 }), 'NO', 'Al', false],
    ['peroxide decomposing without catalyst', at(7, { H2O2: 0.01 }), 'P', 'O2', false],
    ['peroxide decomposing on MnO2', at(3, { H2O2: 0.01 }, { in: { '@MnO2': 1e-3 } }), 'P', 'O2', true],
    ['peroxide decomposing on iodide at pH 5', at(5, { H2O2: 0.01, I: 1e-3 }), 'P', 'O2', true],
    ['peroxide decomposing on iodide at pH 4.9', at(4.9, { H2O2: 0.01, I: 1e-3 }), 'P', 'O2', false],
    ['permanganate on MnO2/Mn(II) at pH 9.9', at(9.9, { MnO4: 1e-3, Mn2: 1e-3 }), 'MnN', 'MnD', true],
    ['permanganate on MnO2/Mn(II) at pH 10', at(10, { MnO4: 1e-3, Mn2: 1e-3 }), 'MnN', 'MnD', false],
    ['a pair the table does not list', at(1), 'Cu', 'Na', false],
  ];
  for (const [what, st, o, r, want] of cases) assert.equal(pairAllowed(st, o, r), want, what);
});

test('activities and the Nernst potential', () => {
  const st = { T: { Cu: 0.001 }, in: {}, V: 0.1, t: 25, eq: { pH: 4, aq: {}, free: { Cu: -2, H: -4 } } };
  assert.equal(logActivity(st, '@Zn'), 0);
  assert.equal(logActivity(st, '!H2'), 0);
  assert.equal(logActivity(st, '!O2'), -0.7);
  assert.equal(logActivity(st, 'Cu'), -2);
  assert.equal(logActivity(st, 'Zn'), -6);
  assert.equal(logActivity(st, 'Zn', -9), -9);
  assert.equal(logActivity(st, 'Fe3'), -8, 'iron(III) held by its hydroxide at pH 4');
  assert.equal(logActivity({ ...st, eq: { ...st.eq, pH: 1 } }, 'Fe3'), -6);
  // Cu²⁺/Cu at 0.01 M: 0.34 + 0.0592/2 · (−2); at 50 °C the slope grows by 323.15/298.15.
  assert.ok(Math.abs(nernst(st, 'Cu') - (0.34 - 0.0592)) < 1e-12);
  const hot = { ...st, t: 50 };
  assert.ok(Math.abs(nernst(hot, 'Cu') - (0.34 - 0.0592 * (323.15 / 298.15))) < 1e-12);
  // H⁺/H2: 0.0592/2 · 2 log[H⁺] = −0.0592 pH.
  assert.ok(Math.abs(nernst(st, 'H') - -0.0592 * 4) < 1e-12);
});

test('avail counts how often a side is present', () => {
  const st = { T: { MnO4: 0.002, H: 1, Fe2: 0.01 }, in: { '@Zn': 0.3 }, V: 0.1, t: 25, eq: null };
  assert.equal(avail(st, { MnO4: 1, H: 8 }), 0.002, 'protons are not counted');
  assert.equal(avail(st, { H: 2 }), Infinity, 'nothing limits the side');
  assert.equal(avail(st, {}), Infinity);
  assert.equal(avail(st, { '@Zn': 1 }), 0.3);
  assert.equal(avail(st, { I: 2 }), 0);
  assert.equal(avail(st, { '!O2': 1, H: 2 }), 0, 'an escaping gas is never there to react');
});

test('sodium reacts before any other pair, even one with a larger potential difference', () => {
  // Peroxide on magnesium in acid has about 4 V; sodium with acid about 2.8 V.
  const { st } = run([
    ['h2o2', 20],
    ['hcl', 10],
  ]);
  const res = Vintrix.pour(st, [
    Vintrix.portion(
      Vintrix.SHELF.find((r) => r.id === 'mMg'),
      0.05,
    ),
    Vintrix.portion(
      Vintrix.SHELF.find((r) => r.id === 'mNa'),
      0.05,
    ),
  ]);
  const first = res.rep.log[0];
  assert.equal(first.o + '/' + first.r, 'H/Na');
  const pre = first.pre;
  const preSt = { ...pre, t: res.st.t };
  assert.ok(nernst(preSt, 'P') - nernst(preSt, 'Mg') > first.dE + 0.5, 'the other pair had the larger difference');
  assert.ok(!res.st.in['@Na'], 'all sodium is gone');
});

test('permanganate oxidises iron(II) to iron(III) and goes to manganese(II)', () => {
  // 5 mL of 0.02 M permanganate (0.1 mmol) on 5 mmol iron(II) in sulfuric acid.
  const { st, results } = run([
    ['feso4', 25],
    ['h2so4', 25],
    ['kmno4', 5],
  ]);
  const rep = results[2].rep;
  assert.deepEqual(pairs(rep), ['MnA/Fe32']);
  assert.ok(Math.abs(st.T.Mn2 - 1e-4) < 1e-9);
  assert.ok(Math.abs(st.T.Fe3 - 5e-4) < 1e-9, 'five iron per manganese');
  assert.ok(!(st.T.MnO4 > 1e-12));
  // After the pour no step is left: the pair is spent or within 0.05 V.
  const left = nernst(st, 'MnA') - nernst(st, 'Fe32');
  assert.ok(!(st.T.MnO4 > 2e-8) || left <= 0.05);
});

test('a reaction with a small driving force stops where the difference falls to 0.05 V', () => {
  // Iron(III) on iodide: 0.77 V against 0.62 V, so it cannot run to completion.
  const { st, results } = run([
    ['fecl3', 20],
    ['ki', 20],
  ]);
  const step = results[1].rep.log[0];
  assert.equal(step.o + '/' + step.r, 'Fe32/I2');
  assert.ok(step.e < 0.002 * 0.99, 'not all iron(III) reacts: ' + step.e);
  const dE = nernst(st, 'Fe32') - nernst(st, 'I2');
  assert.ok(Math.abs(dE - 0.05) < 0.002, 'ends at 0.05 V: ' + dE);
  // The step records its state before and after.
  assert.ok(step.pre.T.Fe3 > step.post.T.Fe3);
  assert.equal(step.Eo, 0.77);
  assert.equal(step.Er, 0.54, 'the shown potential of iodine');
});
