// Equivalence points of a titration curve, read off the slope of pH against added volume.

/**
 * @param {Array<[number, number]>} pts [mL, pH] points in the order they were added (volume rising)
 * @returns {number[]} the volumes (mL) of the equivalence points, in order
 */
export function equiv(pts) {
  const sl = [];
  for (let i = 0; i + 1 < pts.length; i++) {
    const dV = pts[i + 1][0] - pts[i][0];
    if (dV > 1e-6) sl.push({ m: (pts[i][0] + pts[i + 1][0]) / 2, s: Math.abs(pts[i + 1][1] - pts[i][1]) / dV });
  }
  const out = [];
  for (const p of sl) {
    if (p.s < 0.45) continue;
    if (sl.some((q) => Math.abs(q.m - p.m) <= 1.6 && q.s > p.s)) continue;
    // A true jump stands well above the flat parts on both sides; a side without points cannot confirm it.
    const side = (dir) => {
      let lo = Infinity;
      for (const q of sl) {
        const d = (q.m - p.m) * dir;
        if (d >= 1.2 && d <= 3) lo = Math.min(lo, q.s);
      }
      return lo;
    };
    const L = side(-1),
      R = side(1);
    if (!(Number.isFinite(L) && Number.isFinite(R) && p.s > 2.2 * L && p.s > 2.2 * R)) continue;
    let w = 0,
      sum = 0;
    for (const q of sl) {
      if (Math.abs(q.m - p.m) <= 0.6 && q.s > p.s / 2) {
        w += q.s;
        sum += q.s * q.m;
      }
    }
    const at = sum / w;
    if (out.length && Math.abs(at - out[out.length - 1]) < 1.5) continue;
    out.push(at);
  }
  return out;
}
