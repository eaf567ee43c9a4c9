// Speed of the assistant tools' answers, computed by the engines alone (the page's tool functions
// in Node, without the server and the bridge): each tool over a small table of heavy but valid
// inputs, its slowest case and the slowest of all against the 50 ms budget of one answer.
// Prints figures only; it never fails on timing.
import { desktopPage } from '../tests/js/desktop-page-fixture.mjs';
import { NAMES8, REDOX } from './lib/worst-cases.mjs';
import { rng } from '../tests/js/seeded.mjs';
import { median, timeIt } from './lib/timing.mjs';
import { PROBLEMS as P } from './lib/problems.mjs';

const BUDGET_MS = 50;
const RUNS = 15;
const PRACTICE_SEEDS = 12;

const page = desktopPage();
const tool = Object.fromEntries(page.def.tools.map((t) => [t.name, t]));
const stepsOf = (list) => list.map(([id, amount]) => (id === 'heat' ? { heat: amount } : { id, amount }));

// A beaker of many reagents: acids, bases, precipitates, complexes, redox pairs and a heating.
const MANY = stepsOf([
  ['hcl', 10],
  ['cuso4', 10],
  ['fecl3', 5],
  ['agno3', 5],
  ['nh3', 20],
  ['ki', 10],
  ['kmno4', 5],
  ['h2so4', 5],
  ['na2co3', 1],
  ['mZn', 0.5],
  ['heat', 80],
]);
const BY_REDOX = Object.fromEntries(REDOX);
const MIXES = [
  ['eleven steps, every kind of reaction', MANY],
  [
    'FeSO4 + Na2SO3, then HNO3 (a slow redox pour of the list)',
    stepsOf(BY_REDOX['FeSO4 5 mL + Na2SO3 5 mL, then HNO3 25 mL']),
  ],
  [
    'Al 1.1 g, KMnO4 38 mL, Na2CO3 45 mL, KI 11 mL (a slow redox pour)',
    stepsOf([
      ['mAl', 1.1],
      ['kmno4', 38],
      ['na2co3', 45],
      ['ki', 11],
    ]),
  ],
];

// A solver request as the tool takes it: its mode, sub-mode and question.
const asked = ({ m, sb, q }) => ({ mode: m, ...(sb ? { sb } : {}), q });

/** tool → [case, arguments][] */
const CASES = {
  list_reagents: [
    ['the whole shelf', {}],
    ['the shelf of Γ΄ Λυκείου', { level: 'l3' }],
  ],
  mix: MIXES.map(([what, steps]) => [what, { steps }]),
  show_mix_in_app: MIXES.map(([what, steps]) => [what, { steps, level: 'l3' }]),
  balance_equation: [
    [
      'nine terms (K4Fe(CN)6 + KMnO4 + H2SO4)',
      { text: 'K4Fe(CN)6 + KMnO4 + H2SO4 → KHSO4 + Fe2(SO4)3 + MnSO4 + HNO3 + CO2 + H2O' },
    ],
    ['products completed (Fe + HCl)', { text: 'Fe + HCl' }],
    ['products completed (H3PO4 + NaOH)', { text: 'H3PO4 + NaOH' }],
  ],
  chem_problem: [
    ['rx, balanced here, limiting reagent, purity, yield', asked(P.rx)],
    ['ph mix', asked(P.phMix)],
    ['ph same', asked(P.phSame)],
    ['sub, three unknowns', asked(P.sub)],
    ['sol mix', asked(P.solMix)],
  ],
  element: Array.from({ length: 118 }, (_, i) => [`Z = ${i + 1}`, { element: String(i + 1) }]),
  bond: [
    ['Na, Cl', { a: 'Na', b: 'Cl' }],
    ['Al, O', { a: 'Al', b: 'O' }],
    ['C, O', { a: 'C', b: 'O' }],
    ['N, H', { a: 'N', b: 'H' }],
    ['P, Cl', { a: 'P', b: 'Cl' }],
    ['Ca, N', { a: 'Ca', b: 'N' }],
  ],
  oxidation_numbers: [
    '(NH4)2Cr2O7',
    'NH4H2PO4',
    'NH4NO3',
    'Cr2O7^2-',
    'Fe3O4',
    'C12H22O11',
    'Na2S2O3',
    'Ca3(PO4)2',
    'Fe2(SO4)3',
  ].map((f) => [f, { formula: f }]),
  organic: NAMES8.map((s) => [s, { smiles: s }]),
};

// practice_problem draws its problem with Math.random: the page's Math is replaced by one whose
// random is seeded afresh before every run, so that each timed run answers the same problem.
let draw = Math.random;
page.window.Math = Object.create(Math, { random: { value: () => draw() } });
const seeded = (seed) => () => {
  draw = rng(seed);
};
CASES.practice_problem = [];
for (const [level, cfg] of Object.entries(page.window.Level.CFG)) {
  for (const mode of cfg.lys || []) {
    for (let k = 1; k <= PRACTICE_SEEDS; k++)
      CASES.practice_problem.push([`${mode}, ${level}, seed ${k}`, { mode, level }, seeded(k)]);
  }
}

// show_mix_in_app waits for the bench to be drawn on the hash change (a timer of the page, run
// here at once): only its computing counts.
async function timeAsync(fn, n, warm) {
  for (let i = 0; i < warm; i++) await fn();
  const ts = [];
  for (let i = 0; i < n; i++) {
    const t0 = performance.now();
    await fn();
    ts.push(performance.now() - t0);
  }
  return median(ts);
}
const showMix = (args) => {
  const answer = tool.show_mix_in_app.run(args);
  page.tick();
  return answer;
};

const missing = Object.keys(tool).filter((name) => !CASES[name]);
if (missing.length) console.log(`no cases for ${missing.join(', ')}: not timed`);
console.log(
  `assistant tools, computed in Node (median of ${RUNS} runs), against the ${BUDGET_MS} ms budget of one answer`,
);
let worst = { ms: 0, what: '' };
for (const [name, cases] of Object.entries(CASES)) {
  let slowest = { ms: 0, what: '' };
  for (const [what, args, before = () => {}] of cases) {
    let text;
    const ms =
      name === 'show_mix_in_app'
        ? await timeAsync(
            async () => {
              text = await showMix(args);
            },
            RUNS,
            3,
          )
        : timeIt(
            () => {
              before();
              text = tool[name].run(args);
            },
            RUNS,
            3,
          );
    if (typeof text !== 'string' || !text) throw new Error(`${name} (${what}) gave no answer`);
    if (ms > slowest.ms) slowest = { ms, what };
  }
  console.log(
    `  ${name.padEnd(18)} ${slowest.ms.toFixed(3).padStart(8)} ms = ${(slowest.ms / BUDGET_MS).toFixed(3)} of ${BUDGET_MS} ms  (slowest of ${cases.length}: ${slowest.what})`,
  );
  if (slowest.ms > worst.ms) worst = { ms: slowest.ms, what: `${name}, ${slowest.what}` };
}
console.log(
  `worst case: ${worst.what}: ${worst.ms.toFixed(3)} ms = ${(worst.ms / BUDGET_MS).toFixed(3)} of the ${BUDGET_MS} ms budget`,
);
