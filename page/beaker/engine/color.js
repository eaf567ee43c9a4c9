// @ts-check
// The colour of a beaker's solution from what absorbs in it: coloured ions, indicators, starch.

/**
 * Absorbance per mol/L in the red, green and blue channels.
 * @type {Record<string, [number, number, number]>}
 */
export const ABSORB = {
  Cu: [2, 0.45, 0.15],
  CuN1: [8, 3, 0.4],
  CuN2: [16, 7, 0.8],
  CuN3: [26, 12, 1.4],
  CuN4: [40, 22, 2],
  Fe2: [0.5, 0.1, 0.5],
  Fe3: [0.1, 0.8, 5],
  FeOH: [0.3, 4, 28],
  FeOH2: [0.5, 8, 50],
  MnO4: [25, 500, 16],
  CrO4: [0, 0.6, 60],
  HCrO4: [0.2, 3, 90],
  Cr2O7: [0.4, 5, 200],
  Cr3: [4, 2, 4],
  CrOH: [5, 2, 5],
  CrOH4: [8, 1.5, 9],
  // Blood red: FeSCN²⁺ absorbs blue and green and lets the red through, so even the strong solution of
  // the classic experiment stays red instead of turning black.
  FeSCN: [8, 1500, 3000],
  I2: [6, 40, 300],
  I3: [7, 20, 500],
  Br2: [0.3, 6, 60],
  Cl2: [0.6, 0.3, 4],
};

/**
 * Indicators: transition pH, absorbances of the acid form, of the base form.
 * @type {Record<string, { pK: number, acid: [number, number, number], base: [number, number, number] }>}
 */
export const INDICATORS = {
  ph: { pK: 9.3, acid: [0, 0, 0], base: [0.05, 1.5, 0.55] },
  // The base form of methyl orange is yellow (it absorbs blue only), as a student sees above pH 4.4.
  mo: { pK: 3.7, acid: [0.05, 1.3, 1.1], base: [0.02, 0.12, 1.6] },
  // Litmus is a mixture of dyes whose change spans pH 4.5–8.3, so neutral water shows both forms equally:
  // violet, between the red and the blue.
  li: { pK: 7, acid: [0.1, 1.2, 0.9], base: [1.3, 0.8, 0.1] },
  bt: { pK: 7.1, acid: [0.03, 0.2, 1.5], base: [1.6, 0.7, 0.05] },
};

/** The colour of a beaker that holds nothing yet (the empty glass). */
const EMPTY_GLASS = [190, 228, 252];

/**
 * Absorbances in red, green and blue:
 *   A = Σ 3·ε·c over coloured species
 *     + dose · (ε_acid·(1 − f) + ε_base·f) per indicator, f = 1/(1 + 10^−(pH − pK)),
 *       dose = min(1.6, drops/3 · min(1.6, 0.1/V))
 *     + starch: a = min(4, ([I2] + [I3⁻])·30000) · min(1, drops/2) as (a, 0.95a, 0.45a).
 * @param {any} st beaker
 * @returns {[number, number, number]}
 */
export function absorbance(st) {
  /** @type {[number, number, number]} */
  const A = [0, 0, 0];
  const eq = st.eq;
  if (!eq) return A;
  const aq = eq.aq || {};
  for (const id in ABSORB) {
    const c = aq[id];
    if (!(c > 0)) continue;
    for (let k = 0; k < 3; k++) A[k] += 3 * ABSORB[id][k] * c;
  }
  const ind = st.ind || {};
  const V = st.V > 0 ? st.V : 1e-9;
  for (const id in INDICATORS) {
    const drops = ind[id] || 0;
    if (!(drops > 0)) continue;
    const { pK, acid, base } = INDICATORS[id];
    const dose = Math.min(1.6, (drops / 3) * Math.min(1.6, 0.1 / V));
    const f = 1 / (1 + 10 ** -(eq.pH - pK));
    for (let k = 0; k < 3; k++) A[k] += dose * (acid[k] * (1 - f) + base[k] * f);
  }
  const starch = ind.st || 0;
  if (starch > 0) {
    const a = Math.min(4, ((aq.I2 || 0) + (aq.I3 || 0)) * 30000) * Math.min(1, starch / 2);
    A[0] += a;
    A[1] += 0.95 * a;
    A[2] += 0.45 * a;
  }
  return A;
}

/**
 * Colour of the solution, 0…255 per channel, or with raw the absorbances. Pure water keeps a faint
 * tint w = exp(−5·ΣA) of (0.3, 0.11, 0.01) in absorbance; each channel is 255·exp(−A).
 * @param {any} st beaker
 * @param {boolean} [raw]
 * @returns {[number, number, number]}
 */
export function color(st, raw) {
  if (!st || !st.eq) return raw ? [0, 0, 0] : /** @type {[number, number, number]} */ ([...EMPTY_GLASS]);
  const A = absorbance(st);
  if (raw) return A;
  const w = Math.exp(-5 * (A[0] + A[1] + A[2]));
  const tint = [0.3, 0.11, 0.01];
  return /** @type {[number, number, number]} */ (A.map((a, k) => Math.round(255 * Math.exp(-(a + tint[k] * w)))));
}
