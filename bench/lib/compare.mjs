// Comparison of two answer trees of the engines, for the check that a change made for speed left
// the results as they were. The engine converges to a tolerance (mass balance within 1e-7 of its
// terms, saturation within 1e-7 in ln units), so an answer reached from another start lands on the
// same equilibrium to about that precision, not to the last bit: numbers are compared within a
// relative tolerance, while the shape of the answer (which solids, gases and species there are)
// and every text and flag must stay exactly as they were.

/**
 * Relative tolerance of every number: the precision the engines had. Where the mass balance of
 * the protons holds large terms, 1e-7 of them is much of the free acid of a buffer; and where a
 * redox step ends on a flat potential, the end moves far with a small change of the speciation.
 * The engines of the baseline differ from the same beakers converged a hundred thousand times
 * tighter by up to 1.7e-3 (the iron(II) of a peroxide and iron pour), by 3e-5 in the [H⁺] of a
 * pH 3 solution; the present ones agree with the tighter answers there.
 */
export const REL = 2e-3;

/**
 * Absolute floors, in the number's own unit: amounts and concentrations (mol, mol/L) below the
 * 1e-8 under which the engine shows no solid or gas (a trace of carbon dioxide that one start
 * puts at 1.7e-8 mol and another at 1.1e-8), temperatures (°C) within a billionth of a degree.
 */
export const FLOOR = 1e-8;
const FLOORS = { t: 1e-9, dT: 1e-9 };

/**
 * The iteration count of a speciation says how the answer was reached, not what it is: a warm
 * start reaches the same equilibrium in fewer steps. It is left out.
 */
const SKIPPED = new Set(['it']);

/**
 * Keys whose numbers are base-10 logarithms: the pH, and every value of `free` (the log of each
 * component's free concentration). A relative rule on a logarithm means nothing (pH 7 against pH
 * 0.01), so these compare by the concentration they stand for: |Δlog| · ln 10 is its relative
 * difference, held to REL with no floor, since a log of a trace concentration is as exact as any.
 */
const LOG_KEYS = new Set(['pH']);
const LOG_MAPS = new Set(['free']);

const kind = (x) => (x === null ? 'null' : Array.isArray(x) ? 'array' : typeof x);
const show = (x) => (typeof x === 'string' ? JSON.stringify(x) : String(x));

/**
 * How far apart two numbers are, scaled so that 1 equals the tolerance's edge divided by REL: for
 * a number well above its floor, its plain relative difference; near zero, the difference over the
 * floor; for a logarithm, the relative difference of what it stands for. Within tolerance exactly
 * when at most REL.
 * @param {number} a @param {number} b @param {string | undefined} key @param {string | undefined} parent
 */
export function difference(a, b, key, parent) {
  if (Object.is(a, b) || a === b) return 0;
  if (Number.isNaN(a) || Number.isNaN(b) || !Number.isFinite(a) || !Number.isFinite(b)) return Infinity;
  const d = Math.abs(a - b);
  if (LOG_KEYS.has(key) || LOG_MAPS.has(parent)) return d * Math.LN10;
  const floor = FLOORS[key] ?? FLOOR;
  return d / (Math.max(Math.abs(a), Math.abs(b)) + floor / REL);
}

/**
 * Compares the answer `b` with the reference `a`.
 * @returns {{ numbers: number, strings: number, texts: object[], beyond: object[], shape: object[], max: number, maxAt: string }}
 * numbers, strings: how many numbers and how many texts and flags were compared; texts: strings and flags that differ; beyond: numbers
 * outside the tolerance; shape: keys missing or extra, lengths and kinds that differ; max, maxAt:
 * the largest difference (as `difference` scales it) and where.
 */
export function compare(a, b) {
  const out = { numbers: 0, strings: 0, texts: [], beyond: [], shape: [], max: 0, maxAt: '' };
  const walk = (x, y, path, key, parent) => {
    const kx = kind(x);
    const ky = kind(y);
    if (kx !== ky) {
      out.shape.push({
        path,
        a: kx === 'object' || kx === 'array' ? kx : show(x),
        b: ky === 'object' || ky === 'array' ? ky : show(y),
      });
      return;
    }
    if (kx === 'array') {
      if (x.length !== y.length) out.shape.push({ path, a: `${x.length} items`, b: `${y.length} items` });
      for (let i = 0; i < Math.min(x.length, y.length); i++) walk(x[i], y[i], `${path}[${i}]`, undefined, key);
    } else if (kx === 'object') {
      for (const k of Object.keys(x)) {
        if (SKIPPED.has(k)) continue;
        if (!Object.hasOwn(y, k)) out.shape.push({ path: `${path}.${k}`, a: 'present', b: 'missing' });
        else walk(x[k], y[k], `${path}.${k}`, k, key);
      }
      for (const k of Object.keys(y)) {
        if (!SKIPPED.has(k) && !Object.hasOwn(x, k))
          out.shape.push({ path: `${path}.${k}`, a: 'missing', b: 'present' });
      }
    } else if (kx === 'number') {
      out.numbers++;
      const d = difference(x, y, key, parent);
      if (d > out.max) {
        out.max = d;
        out.maxAt = path;
      }
      if (d > REL) out.beyond.push({ path, a: x, b: y, d });
    } else {
      out.strings++;
      if (x !== y) out.texts.push({ path, a: show(x), b: show(y) });
    }
  };
  walk(a, b, '', undefined, undefined);
  return out;
}

/** True when nothing differs beyond the tolerance. */
export const same = (c) => !c.texts.length && !c.beyond.length && !c.shape.length;

/** A difference as text: 0, or two significant digits in exponent form. */
export const small = (d) => (d === 0 ? '0' : d.toExponential(1));

/** One line for a part: "unchanged …" or what differs, with the first few places. */
export function summary(c, first = 3) {
  const largest = `largest difference ${small(c.max)}${c.maxAt ? ` at ${c.maxAt}` : ''}`;
  if (same(c)) return `unchanged (${c.numbers} numbers, ${c.strings} texts and flags; ${largest})`;
  const counts = [
    c.shape.length && `${c.shape.length} shape differences`,
    c.texts.length && `${c.texts.length} texts differ`,
    c.beyond.length && `${c.beyond.length} numbers beyond tolerance`,
  ].filter(Boolean);
  const all = [...c.shape, ...c.texts, ...c.beyond];
  // In a list of cases, how many of them differ at all.
  const cases = new Set(all.map((x) => /^\[(\d+)\]/.exec(x.path)?.[1]).filter((i) => i !== undefined));
  if (cases.size) counts.push(`in ${cases.size} cases`);
  const places = all
    .slice(0, first)
    .map((x) => `${x.path}: ${x.a} → ${x.b}${x.d !== undefined ? ` (${small(x.d)})` : ''}`);
  return `CHANGED: ${counts.join(', ')}; ${largest}; first: ${places.join('; ')}`;
}
