// @ts-check
// What the model leaves out for a beaker, as notes for the student.

import { chargeOf } from './species.js';

/**
 * Greek notes on what the model leaves out for this beaker, in a fixed order.
 * @param {any} st
 * @returns {string[]}
 */
export function limits(st) {
  /** @type {string[]} */
  const out = [];
  const T = st.T || {};
  const V = st.V || 0;
  const eq = st.eq;
  const pH = eq ? eq.pH : 7;
  const has = (/** @type {string} */ id) => (id[0] === '@' ? (st.in || {})[id] || 0 : T[id] || 0) > 1e-5;
  const c = (/** @type {string} */ id) => (V > 0 ? (T[id] || 0) / V : 0);
  if ((has('Cl2') || has('Br2') || has('I2')) && pH > 8) {
    out.push('Τα αλογόνα αντιδρούν με τις βάσεις (δίνουν π.χ. υποχλωριώδη). Αυτό δεν υπολογίζεται ακόμα.');
  }
  if (has('Cl2') && has('NH3')) {
    out.push('Το χλώριο αντιδρά με την αμμωνία (δίνει χλωραμίνες). Αυτό δεν υπολογίζεται ακόμα.');
  }
  if (c('Cl') > 0.3 && pH < 1) {
    const ox = has('MnO4')
      ? 'Το υπερμαγγανικό'
      : has('CrO4')
        ? 'Το διχρωμικό'
        : has('@MnO2')
          ? 'Το διοξείδιο του μαγγανίου'
          : null;
    if (ox) out.push(ox + ' σε πυκνό όξινο διάλυμα οξειδώνει τα χλωριούχα σε χλώριο. Αυτό δεν υπολογίζεται ακόμα.');
  }
  if (
    has('SCN') &&
    (has('MnO4') || has('CrO4') || has('H2O2') || has('Cl2') || has('Br2') || has('Cu') || (c('NO3') > 1 && pH < 0))
  ) {
    out.push(
      'Τα θειοκυανικά οξειδώνονται από τα οξειδωτικά και δίνουν σύμπλοκα με τον χαλκό. Αυτό δεν υπολογίζεται ακόμα.',
    );
  }
  if (has('CrO4') && pH > 4 && (has('Cu') || has('Zn') || has('Ca'))) {
    out.push('Τα χρωμικά με ιόντα χαλκού, ψευδαργύρου ή ασβεστίου δίνουν ιζήματα που η μηχανή δεν γνωρίζει.');
  }
  if (has('Fe3') && has('Ac') && pH > 3) {
    out.push('Ο σίδηρος(III) με τα οξικά σχηματίζει κόκκινο σύμπλοκο που δεν υπολογίζεται.');
  }
  if ((has('Pb') && c('I') > 0.5) || (has('Ag') && c('Cl') > 2)) {
    out.push('Η μεγάλη περίσσεια ιωδιούχων ή χλωριούχων διαλύει το ίζημα σε σύμπλοκα που δεν υπολογίζονται.');
  }
  let I = 0;
  if (eq) for (const id in eq.aq) I += 0.5 * eq.aq[id] * chargeOf(id) ** 2;
  if (I > 1.5) {
    out.push('Το διάλυμα είναι πολύ πυκνό: οι τιμές είναι προσεγγιστικές, γιατί οι ενεργότητες δεν υπολογίζονται.');
  }
  if (eq && !eq.ok) {
    out.push('Ο υπολογισμός της ισορροπίας δεν συνέκλινε· τα αποτελέσματα δεν είναι αξιόπιστα.');
  }
  return out;
}
