// The grade table and the bench list. Pure data: the build reads it in Node to write the manual's
// table of benches per grade, and the page reads it through Level.

// Bench id and button label, in the fixed order of the views.
export const VIEWS = [
  ['potiri', 'Ποτήρι'],
  ['mpataria', 'Μπαταρία'],
  ['ilektrolysi', 'Ηλεκτρόλυση'],
  ['taxytita', 'Ταχύτητα'],
  ['isorropia', 'Ισορροπία'],
  ['meigma', 'Μείγματα'],
  ['aeria', 'Αέρια'],
  ['thermo', 'Θερμότητα'],
  ['organiki', 'Οργανική'],
  ['atomo', 'Άτομο'],
  ['kafsi', 'Καύση'],
  ['solvo', 'Λύτης'],
  ['fylla', 'Φύλλα εργασίας'],
];

export const BENCH_IDS = VIEWS.map(v => v[0]);

// Suggested experiments that recur across grades; the beaker bench looks the recipes up by title.
const T1 = 'Μέταλλο στη γαλαζόπετρα';
const T2 = 'Εξουδετέρωση με δείκτη';
const T3 = 'Μέταλλο σε οξύ';
const T4 = 'Κόκκινο σαν αίμα';
export const TITLES = { T1, T2, T3, T4 };

export const CFG = {
  b: {
    n: 'Β΄ Γυμνασίου', s: 'Β΄ Γυμν.',
    bench: ['potiri', 'meigma', 'atomo', 'ilektrolysi', 'kafsi', 'solvo', 'fylla'],
    ato: ['at', 'pt'],
    lys: ['eq', 'sol'],
    tabs: ['ab', 'salt', 'met', 'sol'],
    // Household and school-cupboard substances: water, vinegar, baking soda, blue vitriol.
    ids: ['water', 'hcl', 'hac', 'naoh', 'cuso4', 'nacl', 'mMg', 'mZn', 'mFe', 'mCu',
      'nahco3', 'caco3', 'cuso4s', 'nacls', 'nh4no3'],
    // Water electrolysis only: two conducting baths that both give hydrogen and oxygen, and pure water.
    baths: ['h2so4', 'na2so4', 'water'],
    deep: 0, num: false, ion: false, pH: false, bur: false,
    ideas: ['Ηφαίστειο σόδας', T1],
  },
  g: {
    n: 'Γ΄ Γυμνασίου', s: 'Γ΄ Γυμν.',
    bench: ['potiri', 'atomo', 'organiki', 'kafsi', 'solvo', 'fylla'],
    ato: ['pt', 'at'],
    lys: ['eq', 'sol'],
    org: 1,
    tabs: ['ab', 'ind', 'salt', 'met', 'sol', 'ex'],
    ids: ['water', 'hcl', 'h2so4', 'hac', 'naoh', 'nh3', 'nacl', 'agno3', 'cuso4', 'pbno3', 'ki',
      'bacl2', 'cacl2', 'na2co3', 'na2so4', 'fecl3', 'feso4', 'alcl3', 'znso4', 'kscn',
      'mMg', 'mAl', 'mZn', 'mFe', 'mCu', 'caco3', 'nahco3', 'cao', 'naohs', 'nh4no3', 'nacls', 'cuso4s',
      'ph', 'li', 'bt', 'mo'],
    deep: 1, num: false, ion: true, pH: true, bur: false,
    ideas: [T2, T1, 'Χρυσή βροχή', T3],
    pool: 'g',
  },
  l1: {
    n: 'Α΄ Λυκείου', s: 'Α΄ Λυκ.',
    bench: ['potiri', 'atomo', 'aeria', 'solvo', 'kafsi', 'fylla'],
    ato: ['at', 'pt', 'bo', 'nm'],
    lys: ['rx', 'sub', 'sol'],
    tabs: ['ab', 'ind', 'salt', 'met', 'sol', 'x', 'ex'],
    ids: null,
    deep: 1, num: true, ion: true, pH: true, bur: false,
    ideas: ['Χρυσή βροχή', T2, 'Χαλκός και άργυρος', 'Βαθύ μπλε'],
    pool: 'l',
  },
  l2: {
    n: 'Β΄ Λυκείου', s: 'Β΄ Λυκ.',
    bench: ['organiki', 'kafsi', 'solvo', 'potiri', 'fylla'],
    lys: ['rx', 'sub', 'sol'],
    org: 2,
    tabs: ['ab', 'ind', 'salt', 'met', 'sol', 'x', 'ex'],
    ids: null,
    deep: 1, num: true, ion: true, pH: true, bur: false,
    ideas: [T4, T2, 'Χαλκός και άργυρος', T3],
    pool: 'l',
  },
  l3: {
    n: 'Γ΄ Λυκείου', s: 'Γ΄ Λυκ.',
    bench: ['potiri', 'mpataria', 'ilektrolysi', 'taxytita', 'isorropia', 'thermo', 'organiki', 'atomo',
      'kafsi', 'solvo', 'fylla'],
    ato: ['pt', 'bo', 'nm', 'at'],
    lys: ['rx', 'ph', 'sol', 'sub'],
    org: 3,
    tabs: ['ab', 'salt', 'met', 'sol', 'ox', 'ind', 'x', 'ex'],
    ids: null,
    deep: 2, num: true, ion: true, pH: true, bur: true,
    ideas: null,
    pool: 'l',
    tit: true,
  },
};
