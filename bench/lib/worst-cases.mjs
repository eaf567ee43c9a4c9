// The cases the worst-case benchmark times, built from a seeded generator so that every run sees
// the same beakers, and what the engines answer for them. Every function that runs an engine takes
// the engines as its first argument (`engines` of ./baseline.mjs), so that one function computes
// the answers of the current code and of the code before it, for the comparison of the two.
import { createHash } from 'node:crypto';
import { rng } from '../../tests/js/seeded.mjs';

/** @typedef {{ Vintrix: any, equilibrate: Function, COMP: Record<string, unknown>, Org: any }} Engines */

export const reag = (Vintrix, id) => {
  const r = Vintrix.SHELF.find((x) => x.id === id);
  if (!r) throw new Error('no reagent ' + id);
  return r;
};

/** The beaker after all steps but the last, and the last portion. */
export function prepare(Vintrix, steps) {
  let st = Vintrix.empty();
  for (const [id, a] of steps.slice(0, -1)) st = Vintrix.pour(st, [Vintrix.portion(reag(Vintrix, id), a)]).st;
  const [id, a] = steps[steps.length - 1];
  return { st, p: Vintrix.portion(reag(Vintrix, id), a) };
}

/** Every component at 1 mmol in 100 mL. */
export const every = (COMP) => Object.fromEntries(Object.keys(COMP).map((k) => [k, 0.001]));

/**
 * Random pour sequences of two to four reagents from the shelf, liquids 1–50 mL and solids
 * 0.1–2 g, as a student might pour them.
 * @returns {[string, number][][]}
 */
export function randomPours(Vintrix, n, seed) {
  const r = rng(seed);
  const shelf = Vintrix.SHELF.filter((x) => x.id !== 'water');
  const out = [];
  for (let i = 0; i < n; i++) {
    const k = 2 + Math.floor(r() * 3);
    const steps = [];
    for (let j = 0; j < k; j++) {
      const x = shelf[Math.floor(r() * shelf.length)];
      const a = x.kind === 'l' ? Math.round(1 + r() * 49) : Math.round((0.1 + r() * 1.9) * 10) / 10;
      steps.push([x.id, a]);
    }
    out.push(steps);
  }
  return out;
}

/** The seeded search's size and seed, shared by the bench and the digest. */
export const RANDOM_N = 3000;
export const RANDOM_SEED = 20261231;

/** The pour lists of the redox benchmark (the hand-picked slow cases). */
export const REDOX = [
  [
    'Zn 1 g in HCl 50 mL',
    [
      ['hcl', 50],
      ['mZn', 1],
    ],
  ],
  [
    'Na 0.5 g in HCl 10 mL (acid, then water)',
    [
      ['hcl', 10],
      ['mNa', 0.5],
    ],
  ],
  [
    'Al 0.5 g in NaOH 50 mL',
    [
      ['naoh', 50],
      ['mAl', 0.5],
    ],
  ],
  [
    'Cu 0.5 g in HNO3 50 mL',
    [
      ['hno3', 50],
      ['mCu', 0.5],
    ],
  ],
  [
    'Fe3+ 20 mL + KI 20 mL (bisection)',
    [
      ['fecl3', 20],
      ['ki', 20],
    ],
  ],
  [
    'Cu2+ 10 mL + KI 30 mL (CuI and iodine)',
    [
      ['cuso4', 10],
      ['ki', 30],
    ],
  ],
  [
    'KMnO4 + NaOH + H2O2 (MnO2, then decomposition)',
    [
      ['kmno4', 10],
      ['naoh', 5],
      ['h2o2', 2],
    ],
  ],
  [
    'K2Cr2O7 + H2SO4 + Na2SO3',
    [
      ['k2cr2o7', 10],
      ['h2so4', 10],
      ['na2so3', 10],
    ],
  ],
  [
    'FeSO4 + NaOH + H2O2 (iron(II) hydroxide oxidised)',
    [
      ['feso4', 20],
      ['naoh', 5],
      ['h2o2', 1],
    ],
  ],
  [
    'Na 0.5 g into CuSO4 50 mL',
    [
      ['cuso4', 50],
      ['mNa', 0.5],
    ],
  ],
  [
    'Fe 1 g into FeCl3 10 mL',
    [
      ['fecl3', 10],
      ['mFe', 1],
    ],
  ],
  [
    'Mg 0.5 g into CH3COOH 50 mL',
    [
      ['hac', 50],
      ['mMg', 0.5],
    ],
  ],
  [
    'Cu 1 g into FeCl3 20 mL',
    [
      ['fecl3', 20],
      ['mCu', 1],
    ],
  ],
  [
    'KMnO4 10 mL + KI 10 mL + H2SO4 10 mL',
    [
      ['ki', 10],
      ['h2so4', 10],
      ['kmno4', 10],
    ],
  ],
  [
    'Br2 water 20 mL + FeSO4 20 mL',
    [
      ['feso4', 20],
      ['br2', 20],
    ],
  ],
  [
    'K2Cr2O7 10 mL + HCl 10 mL + KI 20 mL',
    [
      ['k2cr2o7', 10],
      ['hcl', 10],
      ['ki', 20],
    ],
  ],
  [
    'iodine solution 20 mL + Fe 1 g',
    [
      ['i2', 20],
      ['mFe', 1],
    ],
  ],
  [
    'H2O2 5 mL + FeSO4 20 mL + H2SO4 10 mL',
    [
      ['feso4', 20],
      ['h2so4', 10],
      ['h2o2', 5],
    ],
  ],
  [
    'FeSO4 10 mL + Al 0.5 g, then H2SO4 1 mL',
    [
      ['feso4', 10],
      ['mAl', 0.5],
      ['h2so4', 1],
    ],
  ],
  [
    'FeSO4 5 mL + Na2SO3 5 mL, then HNO3 25 mL',
    [
      ['feso4', 5],
      ['na2so3', 5],
      ['hno3', 25],
    ],
  ],
];

/** Molecules of up to eight heavy atoms whose cold name the bench times, one per kind of group. */
export const NAMES8 = [
  'CCCCCCCC',
  'CC(C)(C)C(C)(C)C',
  'CCCCCCCO',
  'CC(C)(C)C(C)(C)O',
  'C=CC(C)CC(C)C=O',
  'CC(=O)CC(C)CC=O',
  'C#CC(C)C(C)CC',
  'OCC(Cl)CCCC',
  'CCC(N)C(C)CC',
  'CCCCCCC(=O)O',
  'CCC(C)C(=O)OC',
  'C=CC=CC(C)CO',
  'CC(Br)C(Br)CCC',
  'CC(C)C(O)C(C)C',
  // The slowest found by a search over every molecule of up to eight heavy atoms (C, H, O, N, Cl)
  // ranked by the work of the short-name test.
  'CC=C(C)C(C)=C',
  'C=CC(Cl)CC#N',
  'CC(=C)C(C)=CCl',
];

/** The burette runs of the benchmark: [name, beaker totals (null: every component), V0 L, titrant per mol, M]. */
export const BURETTES = [
  ['1 M NaOH into 25 mL 1 M CH3COOH', { H: 0.025, Ac: 0.025 }, 0.025, { Na: 1, H: -1 }, 1],
  ['1 M NaOH into 25 mL 1 M HCl', { H: 0.025, Cl: 0.025 }, 0.025, { Na: 1, H: -1 }, 1],
  ['0.1 M AgNO3 into 25 mL 0.1 M NaCl', { Na: 0.0025, Cl: 0.0025 }, 0.025, { Ag: 1, NO3: 1 }, 0.1],
  ['2 M NH3 into 25 mL 0.5 M CuSO4', { Cu: 0.0125, SO4: 0.0125 }, 0.025, { NH3: 1 }, 2],
  ['0.1 M NaOH into 100 mL of every component', null, 0.1, { Na: 1, H: -1 }, 0.1],
];

/**
 * A burette run: 0.25 mL at a time, re-equilibrated with the solids of the previous point as the
 * seed and its equilibrium as the start (as the bench's burette does; an engine that takes no
 * start ignores it); `each` sees every point's speciation.
 */
export function buretteRun({ equilibrate, COMP }, [, beaker, V0, titrant, M], steps, each) {
  let seed = {};
  let last = null;
  for (let k = 1; k <= steps; k++) {
    const added = (0.25 * k) / 1000;
    const T = { ...(beaker ?? every(COMP)) };
    for (const [c, nu] of Object.entries(titrant)) T[c] = (T[c] || 0) + nu * M * added;
    const r = equilibrate(T, V0 + added, 25, {}, seed, last);
    each(r);
    seed = Object.fromEntries(Object.keys(r.s).map((s) => [s, 1]));
    last = r;
  }
}

/** What equilibrate answers. */
const spec = (r) => ({ aq: r.aq, s: r.s, g: r.g, free: r.free, ok: r.ok, it: r.it, pH: r.pH });

/** What a pour answers: the beaker it leaves, its redox steps, and its events. */
const pourOut = ({ st, rep }) => ({
  speciation: {
    eq: st.eq && spec(st.eq),
    T: st.T,
    V: st.V,
    t: st.t,
    ok: rep && rep.ok,
    gas: rep && rep.gas,
    dT: rep && rep.dT,
  },
  steps: rep && rep.log,
  events: rep && rep.ev,
});

/**
 * Every answer of the benchmark cases, by part: the equilibrate of every component, the burette
 * runs, the beaker, redox steps and events of the last pour of each random sequence and of the
 * redox list, and the organic names. Events hold the equations' texts, which are written apart
 * from the speciation; their own part tells a change there from one in the numbers.
 * @param {Engines} E
 */
export function answers(E) {
  const { Vintrix, equilibrate, COMP, Org } = E;
  const out = { all: spec(equilibrate(every(COMP), 0.1, 25, {}, {})), burette: [] };
  for (const b of BURETTES) buretteRun(E, b, b[1] === null ? 40 : 200, (r) => out.burette.push(spec(r)));
  for (const [part, list] of [
    ['random', randomPours(Vintrix, RANDOM_N, RANDOM_SEED)],
    ['redox', REDOX.map((r) => r[1])],
  ]) {
    const outs = list.map((steps) => {
      const { st, p } = prepare(Vintrix, steps);
      return pourOut(Vintrix.pour(st, [p]));
    });
    for (const k of ['speciation', 'steps', 'events']) out[`${part} ${k}`] = outs.map((o) => o[k]);
  }
  out.names = NAMES8.map((s) => Org.name(Org.parse(s)));
  out['C8H18O names'] = Org.isomers({ C: 8, H: 18, O: 1 }, true).map((m) => [Org.key(m), Org.name(m)]);
  return out;
}

/** sha-256 of each part of the answers, hex: for the parts that must stay identical to the bit. */
export function digest(ans) {
  const h = (x) => createHash('sha256').update(JSON.stringify(x)).digest('hex');
  return Object.fromEntries(Object.entries(ans).map(([k, v]) => [k, h(v)]));
}
