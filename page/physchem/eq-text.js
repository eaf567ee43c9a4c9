// Number texts and graph helpers of the gas-equilibrium bench: pure, so that they are tested alone.

const SUP = { 0: '⁰', 1: '¹', 2: '²', 3: '³', 4: '⁴', 5: '⁵', 6: '⁶', 7: '⁷', 8: '⁸', 9: '⁹', '-': '⁻' };

/** Fixed decimals with the decimal comma and the true minus sign. */
export const dec = (x, d) => x.toFixed(d).replace('.', ',').replace('-', '−');

/** Q, K and concentrations: fixed decimals between 0.01 and 10000, else one-decimal mantissa · 10ⁿ. */
export function numText(x) {
  if (!Number.isFinite(x)) return '–';
  if (x === 0) return '0';
  const a = Math.abs(x);
  if (a >= 0.01 && a < 10000) return dec(x, a < 1 ? 3 : a < 100 ? 2 : 0);
  let e = Math.floor(Math.log10(a));
  let m = x / 10 ** e;
  // 9.96 would print as "10,0": carry into the exponent instead.
  if (Math.abs(Math.round(m * 10)) >= 100) {
    e += 1;
    m = x / 10 ** e;
  }
  return dec(m, 1) + '·10' + String(e).replace(/[0-9-]/g, (c) => SUP[c]);
}

/** Grid step for a range: 2, 1 or 0.5 times the power of ten below it. */
export function gridStep(range) {
  const p = 10 ** Math.floor(Math.log10(range));
  const r = range / p;
  return (r > 5 ? 2 : r > 2 ? 1 : 0.5) * p;
}

/** Label heights moved apart by at least `gap` px, in their order, kept inside [top, bottom]. */
export function spread(ys, gap, top, bottom) {
  const idx = ys.map((y, i) => i).sort((a, b) => ys[a] - ys[b]);
  const out = ys.slice();
  for (let k = 1; k < idx.length; k++) out[idx[k]] = Math.max(out[idx[k]], out[idx[k - 1]] + gap);
  if (idx.length && out[idx.at(-1)] > bottom) {
    out[idx.at(-1)] = bottom;
    for (let k = idx.length - 2; k >= 0; k--) out[idx[k]] = Math.min(out[idx[k]], out[idx[k + 1]] - gap);
  }
  if (idx.length && out[idx[0]] < top) {
    out[idx[0]] = top;
    for (let k = 1; k < idx.length; k++) out[idx[k]] = Math.max(out[idx[k]], out[idx[k - 1]] + gap);
  }
  return out;
}
