// The worst cases a student can reach, each as a ratio to its budget: the equilibrate with every
// component active and the slowest of a seeded random search of beakers (a tenth of the 90 ms
// drip interval), the slowest redox pour of the hand-picked list and of the same search (one
// 16 ms frame), and the slowest cold organic name of up to eight heavy atoms (50 ms). Then the
// answers of every case (speciations, redox steps, events, names) are compared with those of the
// engines before the speed work, run here from that commit: numbers within a relative tolerance,
// every text exactly; the organic names also against a stored digest.
// Prints figures only; it never fails on timing.
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';
import { readFileSync } from 'node:fs';

const EQ_BUDGET = 9;
const POUR_BUDGET = 16;
const NAME_BUDGET = 50;
const COLD_RUNS = 3;

// Texts of the benchmark cases that a fix made after the baseline writes differently on purpose,
// each with what it was and what it is now: only these exact changes pass the comparison.
const CORRECTED_WHY = 'a proton from phosphoric acid was written with a trace of phosphate the speciation leaves';
const CORRECTED = [
  {
    part: 'random events',
    path: '[2706][0].mol',
    a: '"6 Na + 2 H₃PO₄ → 2 Na₃PO₄ + 3 H₂↑"',
    b: '"2 Na + 2 H₃PO₄ → 2 NaH₂PO₄ + H₂↑"',
  },
  { part: 'random events', path: '[2981][0].mol', a: 'null', b: '"Ca + 2 H₃PO₄ → Ca(H₂PO₄)₂ + H₂↑"' },
];

if (!isMainThread) {
  const { Org } = await import('../page/atoms/org.js');
  const { kind, arg } = workerData;
  const t0 = performance.now();
  const detail =
    kind === 'all'
      ? `${Org.isomers(arg, true).filter((m) => Org.name(m) !== null).length} named`
      : Org.name(Org.parse(arg));
  parentPort.postMessage({ ms: performance.now() - t0, detail });
} else {
  const { timeIt, median } = await import('./lib/timing.mjs');
  const W = await import('./lib/worst-cases.mjs');
  const B = await import('./lib/baseline.mjs');
  const C = await import('./lib/compare.mjs');
  const E = await B.currentEngines();
  const { Vintrix, equilibrate } = E;
  const ALL = W.every(E.COMP);

  const line = (label, ms, budget, what) =>
    console.log(
      `  ${label.padEnd(34)} ${ms.toFixed(2).padStart(7)} ms = ${(ms / budget).toFixed(2)} of ${budget} ms  (${what})`,
    );
  const show = (steps) => steps.map(([id, a]) => `${id} ${a}`).join(', ');

  // The search: every sequence's last pour and the equilibrate of the beaker it leaves, timed once;
  // the slowest few are timed again as medians, so that one slow run (a collection, the JIT) does not
  // stand for the case.
  const seqs = W.randomPours(Vintrix, W.RANDOM_N, W.RANDOM_SEED);
  const eqs = [];
  const pours = [];
  for (const steps of seqs) {
    const { st, p } = W.prepare(Vintrix, steps);
    let t0 = performance.now();
    const { st: after } = Vintrix.pour(st, [p]);
    pours.push({ ms: performance.now() - t0, steps, st, p });
    t0 = performance.now();
    equilibrate(after.T, after.V, after.t, after.flags || {}, after.seed || {});
    eqs.push({ ms: performance.now() - t0, steps, st: after });
  }
  const top = (xs) => xs.sort((a, b) => b.ms - a.ms).slice(0, 8);
  const worstOf = (xs, fn) =>
    xs.map((x) => ({ ...x, ms: timeIt(() => fn(x), 9, 3) })).reduce((a, b) => (b.ms > a.ms ? b : a));

  console.log(`worst equilibrate (budget ${EQ_BUDGET} ms, a tenth of the 90 ms drip interval):`);
  line(
    'every component active',
    timeIt(() => equilibrate(ALL, 0.1, 25, {}, {}), 20, 3),
    EQ_BUDGET,
    'every component at 1 mmol in 100 mL',
  );
  const we = worstOf(top(eqs), ({ st }) => equilibrate(st.T, st.V, st.t, st.flags || {}, st.seed || {}));
  line(`worst of ${W.RANDOM_N} random beakers`, we.ms, EQ_BUDGET, show(we.steps));
  const ts = [];
  W.buretteRun(E, W.BURETTES.at(-1), 40, () => {});
  const t0 = performance.now();
  W.buretteRun(E, W.BURETTES.at(-1), 40, () => ts.push(performance.now()));
  const drops = ts.map((t, i) => t - (i ? ts[i - 1] : t0));
  line(
    'burette drop, every component',
    median(drops),
    EQ_BUDGET,
    `median of 40 drops of 0.1 M NaOH, slowest ${Math.max(...drops).toFixed(2)} ms`,
  );

  console.log(`\nslowest redox pour (budget ${POUR_BUDGET} ms, one animation frame):`);
  const listed = W.REDOX.map(([name, steps]) => {
    const { st, p } = W.prepare(Vintrix, steps);
    return { name, ms: timeIt(() => Vintrix.pour(st, [p]), 9, 3) };
  }).reduce((a, b) => (b.ms > a.ms ? b : a));
  line('slowest of the redox list', listed.ms, POUR_BUDGET, listed.name);
  const wp = worstOf(top(pours), ({ st, p }) => Vintrix.pour(st, [p]));
  line(`slowest of ${W.RANDOM_N} random pours`, wp.ms, POUR_BUDGET, show(wp.steps));

  const run = (kind, arg) =>
    new Promise((resolve, reject) => {
      const w = new Worker(new URL(import.meta.url), { workerData: { kind, arg } });
      w.once('message', resolve);
      w.once('error', reject);
    });
  const cold = async (kind, arg) => {
    const rs = [];
    for (let i = 0; i < COLD_RUNS; i++) rs.push(await run(kind, arg));
    return { ms: median(rs.map((r) => r.ms)), detail: rs[0].detail };
  };
  console.log(
    `\ncold organic name, up to 8 heavy atoms (budget ${NAME_BUDGET} ms, median of ${COLD_RUNS} fresh workers):`,
  );
  let wn = { ms: 0 };
  for (const s of W.NAMES8) {
    const r = await cold('one', s);
    if (r.ms > wn.ms) wn = { ...r, s };
  }
  line(`slowest of ${W.NAMES8.length} molecules`, wn.ms, NAME_BUDGET, `${wn.s}: ${wn.detail}`);
  const iso = await cold('all', { C: 8, H: 18, O: 1 });
  console.log(`  every isomer of C8H18O named cold: ${iso.ms.toFixed(1)} ms (${iso.detail})`);

  // Every case answered by the current engines and by those of the baseline commit, part by part.
  const now = W.answers(E);
  const NAME_PARTS = ['names', 'C8H18O names'];
  const stored = JSON.parse(readFileSync(new URL('./fixtures/names-digest.json', import.meta.url), 'utf8'));
  const digest = W.digest(Object.fromEntries(NAME_PARTS.map((k) => [k, now[k]])));
  const namesDiffer = NAME_PARTS.filter((k) => stored[k] !== digest[k]);
  console.log(
    `\nthe organic names against the stored digest: ${namesDiffer.length ? 'CHANGED in ' + namesDiffer.join(', ') : 'identical'}`,
  );
  const base = await B.baselineEngines();
  if ('error' in base) {
    console.log(`results NOT compared with the engines of ${B.BASELINE_COMMIT.slice(0, 7)}: ${base.error}`);
  } else {
    const ref = W.answers(base.engines);
    console.log(
      `the answers against those of the engines of ${B.BASELINE_COMMIT.slice(0, 7)} (numbers within ${C.small(C.REL)} relative above a floor of ${C.small(C.FLOOR)} mol or mol/L, pH and log concentrations by the concentration they stand for, texts exactly, iteration counts left out):`,
    );
    const changed = [];
    const fixed = [];
    let max = 0;
    let numbers = 0;
    for (const k of Object.keys(ref)) {
      const c = C.compare(ref[k], now[k]);
      // The differences that a fix made after the baseline brings on purpose, exactly as listed.
      const listed = (/** @type {{ path: string, a: string, b: string }} */ x) =>
        CORRECTED.some((f) => f.part === k && f.path === x.path && f.a === x.a && f.b === x.b);
      for (const list of [c.texts, c.shape]) {
        fixed.push(...list.filter(listed).map((x) => `${k} ${x.path}: ${x.a} → ${x.b}`));
        list.splice(0, list.length, ...list.filter((x) => !listed(x)));
      }
      console.log(`  ${k.padEnd(18)} ${C.summary(c)}`);
      if (!C.same(c)) changed.push(k);
      max = Math.max(max, c.max);
      numbers += c.numbers;
    }
    for (const k of Object.keys(now)) if (!(k in ref)) changed.push(`${k} (no such part before)`);
    if (namesDiffer.length) changed.push('the stored names digest');
    if (fixed.length) {
      console.log(`  corrected on purpose since then (${CORRECTED_WHY}):`);
      for (const f of fixed) console.log(`    ${f}`);
    }
    const but = fixed.length ? ` but the ${fixed.length} corrected on purpose` : '';
    console.log(
      changed.length
        ? `RESULTS CHANGED against ${B.BASELINE_COMMIT.slice(0, 7)}: ${changed.join(', ')}`
        : `results unchanged: ${numbers} numbers of ${Object.keys(ref).length} parts within ${C.small(C.REL)} relative (largest difference ${C.small(max)}), every text identical${but}`,
    );
  }
}
