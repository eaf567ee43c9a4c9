// Speed of the organic namer from a cold cache: naming every isomer of C7H16, C6H14O and C8H18O,
// and single cold names of molecules of up to seven heavy atoms, each of which runs the short-name
// test (it builds every molecule that could share the name without locants and names those). The
// last five of the list are the slowest found: three for which that test builds the most molecules,
// among every molecule of up to eight heavy atoms (C, H, O, N, Cl), and two whose formulas have
// among the most isomers of seven heavy atoms (the slowest when the test named every isomer).
// The target for one cold name is 50 ms. Every figure is taken in a fresh worker, so the module's
// caches start empty (the engine never empties them itself). Prints figures only; it never fails on
// timing.
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';

const TARGET_MS = 50;
const RUNS = 5;

if (!isMainThread) {
  const { Org } = await import('../page/atoms/org.js');
  const { kind, arg } = workerData;
  const t0 = performance.now();
  let detail;
  if (kind === 'all') {
    const list = Org.isomers(arg, true);
    const t1 = performance.now();
    const named = list.filter((m) => Org.name(m) !== null).length;
    detail = `${list.length} isomers (${named} named), generation ${(t1 - t0).toFixed(1)} ms`;
  } else {
    detail = Org.name(Org.parse(arg));
  }
  parentPort.postMessage({ ms: performance.now() - t0, detail });
} else {
  const run = (kind, arg) =>
    new Promise((resolve, reject) => {
      const w = new Worker(new URL(import.meta.url), { workerData: { kind, arg } });
      w.once('message', resolve);
      w.once('error', reject);
    });
  const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
  /** Median of RUNS cold runs, each in its own worker. */
  const cold = async (kind, arg) => {
    const rs = [];
    for (let i = 0; i < RUNS; i++) rs.push(await run(kind, arg));
    return { ms: median(rs.map((r) => r.ms)), detail: rs[0].detail };
  };

  console.log(`organic namer, cold cache, median of ${RUNS} fresh workers`);
  for (const [label, counts] of [
    ['C7H16', { C: 7, H: 16 }],
    ['C6H14O', { C: 6, H: 14, O: 1 }],
    ['C8H18O', { C: 8, H: 18, O: 1 }],
  ]) {
    const r = await cold('all', counts);
    console.log(`  name every isomer of ${label}: ${r.ms.toFixed(1)} ms  (${r.detail})`);
  }
  const SINGLE = [
    ...['CCCCCCC', 'CCCCCCO', 'C=CC(C)CC=O', 'CC(=O)CC(=O)C', 'C=CC(N)CC=O', 'C#CC(C)CC=O', 'OCC(Cl)CCC'],
    ...['CC(=C)C(C)=CCl', 'CC(C)(C=C)C=C', 'CC(=O)C(C)(C)O', 'C=CC(Cl)CC#N', 'CC=CC(C)C=O'],
  ];
  let worst = 0;
  for (const s of SINGLE) {
    const r = await cold('one', s);
    worst = Math.max(worst, r.ms);
    console.log(
      `  one cold name of ${s.padEnd(16)} ${r.ms.toFixed(1).padStart(6)} ms = ${(r.ms / TARGET_MS).toFixed(2)} of the ${TARGET_MS} ms target  (${r.detail})`,
    );
  }
  console.log(`  worst single cold name: ${worst.toFixed(1)} ms = ${(worst / TARGET_MS).toFixed(2)} of the target`);
}
