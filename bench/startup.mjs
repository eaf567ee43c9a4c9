// Start-up time: from exec of the application to the load event of the main page, measured on the
// page's own clock (performance.timeOrigin + loadEventEnd, on the same wall clock as the spawn).
// Prints figures; never fails on timing.
import { startApp, makeHome, TEST_APP } from '../tests/desktop/lib/app.mjs';
import { existsSync, rmSync } from 'node:fs';

const RUNS = Number(process.env.STARTUP_RUNS ?? 5);

if (!existsSync(TEST_APP)) {
  console.log(`startup: ${TEST_APP} is missing; build first`);
  process.exit(0);
}

const samples = [];
for (let i = 0; i < RUNS; i++) {
  // A fresh home each time: the web view's caches start empty, as on a first start.
  const home = makeHome('vintrelle-bench-');
  const spawned = Date.now();
  const app = await startApp({ home });
  const loadEnd = await app.eval(`const n = performance.getEntriesByType('navigation')[0];
    return performance.timeOrigin + n.loadEventEnd`);
  samples.push(loadEnd - spawned);
  await app.quit();
  try { rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }); } catch {}
}
samples.sort((a, b) => a - b);
const median = samples[Math.floor(samples.length / 2)];
console.log(`startup: exec to main page load event over ${RUNS} cold starts: ` +
  `median ${median.toFixed(0)} ms, min ${samples[0].toFixed(0)} ms, max ${samples.at(-1).toFixed(0)} ms`);
