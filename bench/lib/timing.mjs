// Shared timing helpers of the engine benchmarks.

/** Middle value of a list of numbers. */
export function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s[s.length >> 1];
}

/** Median wall time of fn over n runs, ms, after `warm` warm-up runs (at most n). */
export function timeIt(fn, n, warm = 20) {
  for (let i = 0; i < Math.min(warm, n); i++) fn();
  const ts = [];
  for (let i = 0; i < n; i++) {
    const t0 = performance.now();
    fn();
    ts.push(performance.now() - t0);
  }
  return median(ts);
}
