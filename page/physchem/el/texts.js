// Number, duration and mass texts of the battery and electrolysis benches, and the Greek words
// their sentences need. Pure: no document.

/**
 * A number as Greek texts write it: d decimals without trailing zeros, a decimal comma, the minus
 * sign "−", and "0" for what rounds to nothing.
 * @param {number} x
 * @param {number} [d]
 */
export function num(x, d = 2) {
  if (!(Math.abs(x) >= 0.5 * 10 ** -d)) return '0';
  let s = x.toFixed(d);
  if (s.includes('.')) s = s.replace(/0+$/, '').replace(/\.$/, '');
  return s.replace('.', ',').replace('-', '−');
}

/** Voltmeter text: two decimals always. @param {number} E V */
export function volts(E) {
  return (E < 0.0005 ? '0,00' : E.toFixed(2).replace('.', ',')) + ' V';
}

/** How long a run lasted; the singular goes with a shown "1" (1 λεπτό, 1 ώρα). @param {number} s seconds */
export function duration(s) {
  if (s < 60) return Math.round(s) + ' s';
  const [n, one, many] = s < 3600 ? [num(s / 60, 1), ' λεπτό', ' λεπτά'] : [num(s / 3600, 1), ' ώρα', ' ώρες'];
  return n + (n === '1' ? one : many);
}

/** A mass in grams. @param {number} g */
export function mass(g) {
  return g < 0.0005 ? 'λιγότερο από 1 mg' : num(g, 3) + ' g';
}

/** Electrode metals with their article: [nominative, accusative]. */
export const ARTICLE = {
  Mg: ['το μαγνήσιο', 'το μαγνήσιο'],
  Al: ['το αργίλιο', 'το αργίλιο'],
  Zn: ['ο ψευδάργυρος', 'τον ψευδάργυρο'],
  Fe: ['ο σίδηρος', 'τον σίδηρο'],
  Pb: ['ο μόλυβδος', 'τον μόλυβδο'],
  Cu: ['ο χαλκός', 'τον χαλκό'],
  Ag: ['ο άργυρος', 'τον άργυρο'],
};

/** First letter upper case (Greek included). @param {string} s */
export const cap = (s) => s.charAt(0).toLocaleUpperCase('el') + s.slice(1);

/** Products of electrolysis by their key in the run's record. */
export const PRODUCT = {
  H2: 'υδρογόνο',
  O2: 'οξυγόνο',
  Cl2: 'χλώριο',
  Br2: 'βρώμιο',
  I2: 'ιώδιο',
};
