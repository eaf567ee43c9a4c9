// @ts-check
// Balancing by linear algebra: the coefficients are the null space of the matrix whose rows are the
// elements (and the charge) and whose columns are the species, reactants counted positive and
// products negative. Exact integer arithmetic (BigInt fractions), so that no rounding ever turns an
// impossible equation into a "balanced" one with coefficients like 159 and 587.
import { Vintrix } from '../../beaker/vintrix.js';

/**
 * @typedef {{ k: number[], no?: undefined } | { k: null, no: 'side' | 'none' | 'many', el?: string }} Balance
 * `no` says why there is no answer: `side` an element stands on one side only,
 * `none` only the zero solution or one with a zero or negative coefficient, `many` several
 * independent solutions (no unique smallest one).
 */

/** @param {bigint} a @param {bigint} b */
function gcd(a, b) {
  if (a < 0n) a = -a;
  if (b < 0n) b = -b;
  while (b) [a, b] = [b, a % b];
  return a;
}

/** A fraction [numerator, denominator], denominator > 0, reduced. @param {bigint} n @param {bigint} d */
function frac(n, d) {
  if (d < 0n) [n, d] = [-n, -d];
  const g = gcd(n, d) || 1n;
  return [n / g, d / g];
}
/** @param {bigint[]} a @param {bigint[]} b */
const sub = (a, b) => frac(a[0] * b[1] - b[0] * a[1], a[1] * b[1]);
/** @param {bigint[]} a @param {bigint[]} b */
const mul = (a, b) => frac(a[0] * b[0], a[1] * b[1]);
/** @param {bigint[]} a @param {bigint[]} b */
const div = (a, b) => frac(a[0] * b[1], a[1] * b[0]);

/**
 * Element and charge rows of an equation.
 * @param {string[]} L reactant formulas (engine text, "Cr2O7^2-", "CuSO4.5H2O")
 * @param {string[]} R product formulas
 * @returns {{ rows: number[][], names: string[] }}
 */
export function rowsOf(L, R) {
  const cols = [...L, ...R].map((f) => Vintrix.parse(f));
  /** @type {string[]} */
  const names = [];
  for (const p of cols) for (const e in p.el) if (!names.includes(e)) names.push(e);
  const rows = names.map((e) => cols.map((p, j) => (p.el[e] || 0) * (j < L.length ? 1 : -1)));
  if (cols.some((p) => p.q)) {
    names.push('q');
    rows.push(cols.map((p, j) => p.q * (j < L.length ? 1 : -1)));
  }
  return { rows, names };
}

/**
 * Smallest whole coefficients of L → R, or a refusal record (never an exception).
 * @param {string[]} L
 * @param {string[]} R
 * @returns {Balance}
 */
export function balance(L, R) {
  if (!L.length || !R.length) return { k: null, no: 'none' };
  const { rows, names } = rowsOf(L, R);
  const n = L.length + R.length;
  // An element on one side only can never balance: say which one.
  // (Charge may stand on one side only: Ag⁺ + Cl⁻ → AgCl.)
  for (let r = 0; r < rows.length; r++) {
    if (names[r] === 'q') continue;
    const left = rows[r].slice(0, L.length).some((v) => v !== 0);
    const right = rows[r].slice(L.length).some((v) => v !== 0);
    if (left !== right) return { k: null, no: 'side', el: names[r] };
  }
  // Reduced row echelon form over the rationals.
  const M = rows.map((row) => row.map((v) => frac(BigInt(v), 1n)));
  /** @type {number[]} */
  const pivots = [];
  let r = 0;
  for (let c = 0; c < n && r < M.length; c++) {
    const p = M.findIndex((row, i) => i >= r && row[c][0] !== 0n);
    if (p < 0) continue;
    [M[r], M[p]] = [M[p], M[r]];
    const pv = M[r][c];
    M[r] = M[r].map((x) => div(x, pv));
    for (let i = 0; i < M.length; i++) {
      if (i === r || M[i][c][0] === 0n) continue;
      const f = M[i][c];
      M[i] = M[i].map((x, j) => sub(x, mul(f, M[r][j])));
    }
    pivots.push(c);
    r++;
  }
  const free = [];
  for (let c = 0; c < n; c++) if (!pivots.includes(c)) free.push(c);
  if (free.length === 0) return { k: null, no: 'none' };
  if (free.length > 1) return { k: null, no: 'many' };
  // One free column f set to 1: each pivot variable is minus its row's entry in column f.
  const f = free[0];
  /** @type {bigint[][]} */
  const x = Array.from({ length: n }, () => frac(0n, 1n));
  x[f] = frac(1n, 1n);
  pivots.forEach((c, i) => {
    x[c] = frac(-M[i][f][0], M[i][f][1]);
  });
  let lcm = 1n;
  for (const [, d] of x) lcm = (lcm / gcd(lcm, d)) * d;
  let ints = x.map(([a, d]) => (a * lcm) / d);
  let g = 0n;
  for (const v of ints) g = gcd(g, v);
  ints = ints.map((v) => v / g);
  if (ints.every((v) => v < 0n)) ints = ints.map((v) => -v);
  if (!ints.every((v) => v > 0n)) return { k: null, no: 'none' };
  return { k: ints.map(Number) };
}
