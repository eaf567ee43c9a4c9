// @ts-check
// Greek texts of organic nomenclature as taught in Greek secondary school.

/** Chain stems by number of carbons. */
export const STEM = ['', 'μεθ', 'αιθ', 'προπ', 'βουτ', 'πεντ', 'εξ', 'επτ', 'οκτ'];

/** Multipliers by count; past six there is none, and such a name is refused. */
export const MULT = ['', '', 'δι', 'τρι', 'τετρα', 'πεντα', 'εξα'];

/**
 * Alkyl groups: rooted shape (first atom is the one bonded to the parent) and name
 * without the final "ο". A name with a blank is never a prefix, nor an ether or amine part.
 */
export const ALKYL = [
  ['C', 'μεθυλ'],
  ['CC', 'αιθυλ'],
  ['CCC', 'προπυλ'],
  ['C(C)C', 'ισοπροπυλ'],
  ['CCCC', 'βουτυλ'],
  ['CC(C)C', 'ισοβουτυλ'],
  ['C(C)CC', 'δευτ. βουτυλ'],
  ['C(C)(C)C', 'τριτ. βουτυλ'],
  ['CCCCC', 'πεντυλ'],
  ['CCCCCC', 'εξυλ'],
];

/** Alkyl names that form alkoxy prefixes ("υλ" -> "οξυ"). */
export const ALKOXY = ['μεθυλ', 'αιθυλ', 'προπυλ', 'βουτυλ'];
/** Alkyl names that form alkoxide names ("υλ" -> "οξείδιο"). */
export const ALKOXIDE = ['μεθυλ', 'αιθυλ', 'προπυλ', 'βουτυλ', 'ισοπροπυλ'];

/** Class table: key, class name, group formula text. */
export const CLASSES = [
  ['acid', 'Καρβοξυλικό οξύ', '–COOH'],
  ['salt', 'Άλας καρβοξυλικού οξέος', '–COO⁻'],
  ['ester', 'Εστέρας', '–COO–'],
  ['nitrile', 'Νιτρίλιο', '–C≡N'],
  ['ald', 'Αλδεΰδη', '–CH=O'],
  ['ket', 'Κετόνη', '>C=O'],
  ['alc', 'Αλκοόλη', '–OH'],
  ['alkox', 'Αλκοξείδιο', '–O⁻'],
  ['amine', 'Αμίνη', '–NH₂'],
  ['ether', 'Αιθέρας', '–O–'],
  ['hal', 'Αλκυλαλογονίδιο', '–X'],
];

export const PREFIX = {
  Cl: 'χλωρο',
  Br: 'βρωμο',
  I: 'ιωδο',
  amino: 'αμινο',
  oxo: 'οξο',
  hydroxy: 'υδροξυ',
};

/** Suffixes by principal class; index = number of principal carbons (1, 2, 3). */
/** @type {Record<string, (string|undefined)[]>} */
export const SUFFIX = {
  acid: ['', 'ικό οξύ', 'οδιικό οξύ'],
  ald: ['', 'άλη', 'οδιάλη'],
  ket: ['', 'όνη', 'οδιόνη', 'οτριόνη'],
  alc: ['', 'όλη', 'οδιόλη', 'οτριόλη'],
  salt: ['', 'ικό νάτριο'],
  nitrile: ['', 'ονιτρίλιο'],
  alkox: ['', 'ολικό νάτριο'],
  amine: ['', 'αμίνη'],
};
export const ACID_ONE = 'ικό οξύ';

/** Hydrocarbon endings after the infix. */
/** @type {Record<string, string>} */
export const HC_END = { αν: 'άνιο', εν: 'ένιο', ιν: 'ίνιο', αδιεν: 'αδιένιο' };

export const METAL = ' του νατρίου';
export const ACETYLIDE_END = 'ινίδιο';
export const ESTER_ADJ = 'ικός';
export const ESTER_WORD = 'εστέρας';
export const ETHER_WORD = 'αιθέρας';

export const SERIES = {
  bad: 'Μη σταθερή δομή',
  acet: 'Ακετυλίδιο',
  alkene: 'Αλκένιο',
  diene: 'Αλκαδιένιο',
  yne: 'Αλκίνιο',
  unsat: 'Ακόρεστος υδρογονάνθρακας',
  alkane: 'Αλκάνιο',
  diol: 'Διόλη',
  polyol: 'Πολυόλη',
  polyhal: 'Πολυαλογονοπαράγωγο',
  poly: 'Ένωση με περισσότερες χαρακτηριστικές ομάδες',
  unsatAlc: 'Ακόρεστη αλκοόλη',
  unsatAcid: 'Ακόρεστο καρβοξυλικό οξύ',
  unsatHal: 'Ακόρεστο αλογονοπαράγωγο',
  alc1: 'Πρωτοταγής αλκοόλη',
  alc2: 'Δευτεροταγής αλκοόλη',
  alc3: 'Τριτοταγής αλκοόλη',
};

/** General formulas. */
export const GENERAL = {
  alkane: 'CνH2ν+2',
  alkene: 'CνH2ν',
  diene: 'CνH2ν-2',
  acid: 'CνH2νO2',
  ald: 'CνH2ν+1CHO',
  ket: 'CνH2νO',
  alc: 'CνH2ν+1OH',
  ether: 'CνH2ν+2O',
  hal: 'CνH2ν+1X',
};

/** Common names, looked up by canonical key. */
export const TRIVIAL = [
  ['C', 'κύριο συστατικό του φυσικού αερίου'],
  ['CCC', 'συστατικό του υγραερίου'],
  ['CCCC', 'συστατικό του υγραερίου'],
  ['CC(C)(C)CC(C)C', 'ισοοκτάνιο'],
  ['C=C', 'αιθυλένιο'],
  ['C=CC', 'προπυλένιο'],
  ['C=CC(C)=C', 'ισοπρένιο'],
  ['C#C', 'ακετυλένιο'],
  ['CO', 'μεθυλική αλκοόλη (ξυλόπνευμα)'],
  ['CCO', 'αιθυλική αλκοόλη (οινόπνευμα)'],
  ['CC(C)O', 'ισοπροπυλική αλκοόλη'],
  ['OCCO', 'γλυκόλη'],
  ['OCC(O)CO', 'γλυκερίνη'],
  ['C=O', 'φορμαλδεΰδη'],
  ['CC=O', 'ακεταλδεΰδη'],
  ['CC(=O)C', 'ακετόνη'],
  ['OC=O', 'μυρμηκικό οξύ'],
  ['CC(=O)O', 'οξικό οξύ'],
  ['CCC(=O)O', 'προπιονικό οξύ'],
  ['CCCC(=O)O', 'βουτυρικό οξύ'],
  ['OC(=O)C(=O)O', 'οξαλικό οξύ'],
  ['CC(=O)O[Na]', 'οξικό νάτριο'],
  ['CC(=O)OCC', 'οξικός αιθυλεστέρας'],
  ['ClC(Cl)Cl', 'χλωροφόρμιο'],
  ['IC(I)I', 'ιωδοφόρμιο'],
  ['ClC(Cl)(Cl)Cl', 'τετραχλωράνθρακας'],
  ['C=CCl', 'βινυλοχλωρίδιο'],
];
