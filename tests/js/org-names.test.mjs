import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Org } from '../../page/atoms/org.js';
import { chain } from '../../page/atoms/org/namer.js';
import { rng } from './seeded.mjs';

const name = (s) => Org.name(Org.parse(s));

// Acyclic compounds of every class with the names a Greek chemistry teacher writes.
const TEACHER = [
  // alkanes
  ['C', 'μεθάνιο'],
  ['CC', 'αιθάνιο'],
  ['CCC', 'προπάνιο'],
  ['CCCC', 'βουτάνιο'],
  ['CC(C)C', 'μεθυλοπροπάνιο'],
  ['CC(C)(C)C', 'διμεθυλοπροπάνιο'],
  ['CCCCCC', 'εξάνιο'],
  ['CC(C)CCC', '2-μεθυλοπεντάνιο'],
  ['CCC(C)CC', '3-μεθυλοπεντάνιο'],
  ['CC(C)(C)CC', '2,2-διμεθυλοβουτάνιο'],
  ['CC(C)C(C)CC', '2,3-διμεθυλοπεντάνιο'],
  ['CCCCCCCC', 'οκτάνιο'],
  ['CC(C)(C)CC(C)C', '2,2,4-τριμεθυλοπεντάνιο'],
  ['CCC(CC)C(C)C', '3-αιθυλο-2-μεθυλοπεντάνιο'],
  // alkenes, dienes, alkynes
  ['C=C', 'αιθένιο'],
  ['C=CC', 'προπένιο'],
  ['C=CCC', '1-βουτένιο'],
  ['CC=CC', '2-βουτένιο'],
  ['C=C(C)C', 'μεθυλοπροπένιο'],
  ['C=C(C)CC', '2-μεθυλο-1-βουτένιο'],
  ['C=C=C', 'προπαδιένιο'],
  ['C=CC=C', '1,3-βουταδιένιο'],
  ['C=CC(C)=C', '2-μεθυλο-1,3-βουταδιένιο'],
  ['C#C', 'αιθίνιο'],
  ['C#CC', 'προπίνιο'],
  ['C#CCC', '1-βουτίνιο'],
  ['CC#CC', '2-βουτίνιο'],
  // alcohols and diols
  ['CO', 'μεθανόλη'],
  ['CCO', 'αιθανόλη'],
  ['CCCO', '1-προπανόλη'],
  ['CC(O)C', '2-προπανόλη'],
  ['CCC(O)C', '2-βουτανόλη'],
  ['CC(C)(C)O', '2-μεθυλο-2-προπανόλη'],
  ['C=CCO', '2-προπεν-1-όλη'],
  ['OCCO', '1,2-αιθανοδιόλη'],
  ['CC(O)CO', '1,2-προπανοδιόλη'],
  ['OCC(O)CO', '1,2,3-προπανοτριόλη'],
  // aldehydes and ketones
  ['C=O', 'μεθανάλη'],
  ['CC=O', 'αιθανάλη'],
  ['CCC=O', 'προπανάλη'],
  ['CCCC=O', 'βουτανάλη'],
  ['CC(=O)C', 'προπανόνη'],
  ['CCC(=O)C', 'βουτανόνη'],
  ['CCCC(=O)C', '2-πεντανόνη'],
  ['CCC(=O)CC', '3-πεντανόνη'],
  ['C=CC(=O)C', '3-βουτεν-2-όνη'],
  // acids and salts
  ['OC=O', 'μεθανικό οξύ'],
  ['CC(=O)O', 'αιθανικό οξύ'],
  ['CCC(=O)O', 'προπανικό οξύ'],
  ['CCCC(=O)O', 'βουτανικό οξύ'],
  ['OC(=O)C(=O)O', 'αιθανοδιικό οξύ'],
  ['C=CC(=O)O', 'προπενικό οξύ'],
  ['CC=CC(=O)O', '2-βουτενικό οξύ'],
  ['CC(O)C(=O)O', '2-υδροξυπροπανικό οξύ'],
  ['CC(=O)O[Na]', 'αιθανικό νάτριο'],
  ['[Na]OC=O', 'μεθανικό νάτριο'],
  // esters
  ['O=COC', 'μεθανικός μεθυλεστέρας'],
  ['CC(=O)OCC', 'αιθανικός αιθυλεστέρας'],
  ['CC(=O)OCCC', 'αιθανικός προπυλεστέρας'],
  ['CCC(=O)OC', 'προπανικός μεθυλεστέρας'],
  // ethers
  ['COC', 'διμεθυλαιθέρας'],
  ['CCOC', 'αιθυλομεθυλαιθέρας'],
  ['CCOCC', 'διαιθυλαιθέρας'],
  // amines and nitriles
  ['CN', 'μεθυλαμίνη'],
  ['CCN', 'αιθυλαμίνη'],
  ['CCCN', 'προπυλαμίνη'],
  ['CC#N', 'αιθανονιτρίλιο'],
  ['CCC#N', 'προπανονιτρίλιο'],
  ['C=CC#N', 'προπενονιτρίλιο'],
  // halides
  ['CCl', 'χλωρομεθάνιο'],
  ['ClCCl', 'διχλωρομεθάνιο'],
  ['ClC(Cl)Cl', 'τριχλωρομεθάνιο'],
  ['ClC(Cl)(Cl)Cl', 'τετραχλωρομεθάνιο'],
  ['CCBr', 'βρωμοαιθάνιο'],
  ['CCI', 'ιωδοαιθάνιο'],
  ['CC(Cl)C', '2-χλωροπροπάνιο'],
  ['ClCCCl', '1,2-διχλωροαιθάνιο'],
  ['BrCC(C)C', '1-βρωμο-2-μεθυλοπροπάνιο'],
  ['C=CCl', 'χλωροαιθένιο'],
  // alkoxides and acetylides
  ['CO[Na]', 'μεθοξείδιο του νατρίου'],
  ['CCO[Na]', 'αιθοξείδιο του νατρίου'],
  ['C#C[Na]', 'αιθινίδιο του νατρίου'],
  ['CC#C[Na]', 'προπινίδιο του νατρίου'],
];

// Reads a Greek name back into element counts, with its own word lists rather than the
// namer's, so that a wrong stem, prefix, multiplier or ending shows up as a wrong formula.
const STEMS = [
  ['οκτ', 8],
  ['επτ', 7],
  ['εξ', 6],
  ['πεντ', 5],
  ['βουτ', 4],
  ['προπ', 3],
  ['αιθ', 2],
  ['μεθ', 1],
];
const MULTS = [
  ['τετρα', 4],
  ['πεντα', 5],
  ['εξα', 6],
  ['τρι', 3],
  ['δι', 2],
];
const ALKYLS = [
  ['ισοπροπυλ', 3],
  ['ισοβουτυλ', 4],
  ['δευτ. βουτυλ', 4],
  ['τριτ. βουτυλ', 4],
  ['μεθυλ', 1],
  ['αιθυλ', 2],
  ['προπυλ', 3],
  ['βουτυλ', 4],
  ['πεντυλ', 5],
  ['εξυλ', 6],
];
// prefix -> change to the chain's counts (one H replaced)
const PREFIXES = [
  ['ισοπροπυλο', { C: 3, H: 6 }],
  ['ισοβουτυλο', { C: 4, H: 8 }],
  ['μεθυλο', { C: 1, H: 2 }],
  ['αιθυλο', { C: 2, H: 4 }],
  ['προπυλο', { C: 3, H: 6 }],
  ['βουτυλο', { C: 4, H: 8 }],
  ['πεντυλο', { C: 5, H: 10 }],
  ['εξυλο', { C: 6, H: 12 }],
  ['μεθοξυ', { C: 1, H: 2, O: 1 }],
  ['αιθοξυ', { C: 2, H: 4, O: 1 }],
  ['προποξυ', { C: 3, H: 6, O: 1 }],
  ['βουτοξυ', { C: 4, H: 8, O: 1 }],
  ['χλωρο', { H: -1, Cl: 1 }],
  ['βρωμο', { H: -1, Br: 1 }],
  ['ιωδο', { H: -1, I: 1 }],
  ['αμινο', { N: 1, H: 1 }],
  ['υδροξυ', { O: 1 }],
  ['οξο', { H: -2, O: 1 }],
];
// suffix -> [change per group, groups]
const SUFFIXES = [
  ['οδιικό οξύ', { H: -2, O: 2 }, 2],
  ['ικό οξύ', { H: -2, O: 2 }, 1],
  ['ολικό νάτριο', { H: -1, O: 1, Na: 1 }, 1],
  ['ικό νάτριο', { H: -3, O: 2, Na: 1 }, 1],
  ['οδιάλη', { H: -2, O: 1 }, 2],
  ['άλη', { H: -2, O: 1 }, 1],
  ['οτριόνη', { H: -2, O: 1 }, 3],
  ['οδιόνη', { H: -2, O: 1 }, 2],
  ['όνη', { H: -2, O: 1 }, 1],
  ['οτριόλη', { O: 1 }, 3],
  ['οδιόλη', { O: 1 }, 2],
  ['όλη', { O: 1 }, 1],
  ['ονιτρίλιο', { H: -3, N: 1 }, 1],
  ['αμίνη', { N: 1, H: 1 }, 1],
  ['αδιένιο', {}, 0],
  ['άνιο', {}, 0],
  ['ένιο', {}, 0],
  ['ίνιο', {}, 0],
];
const INFIX = [
  ['αδιεν', 4],
  ['αν', 0],
  ['εν', 2],
  ['ιν', 4],
];

const plus = (a, b, k = 1) => {
  for (const [e, n] of Object.entries(b)) a[e] = (a[e] ?? 0) + k * n;
  return a;
};
const plain = (s) =>
  s
    .replace(/ϊ/g, 'ι')
    .replace(/ϋ/g, 'υ')
    .replace(/\d+(,\d+)*-?/g, '')
    .replace(/[-()]/g, '');

/** Prefix string -> counts change, or null. */
function prefixes(s) {
  const out = {};
  while (s) {
    let mult = 1;
    let hit = null;
    for (const [p, d] of PREFIXES)
      if (s.startsWith(p)) {
        hit = [p, d];
        break;
      }
    if (!hit) {
      const m = MULTS.find(([t]) => s.startsWith(t) && PREFIXES.some(([p]) => s.slice(t.length).startsWith(p)));
      if (!m) return null;
      mult = m[1];
      s = s.slice(m[0].length);
      hit = PREFIXES.find(([p]) => s.startsWith(p));
    }
    plus(out, hit[1], mult);
    s = s.slice(hit[0].length);
  }
  return out;
}

/** Alkyl name -> carbons, or null. */
function alkyl(s) {
  const t = ALKYLS.find(([a]) => a === s);
  if (t) return t[1];
  s = plain(s);
  if (!s.endsWith('υλ')) return null;
  s = s.slice(0, -2);
  const st = STEMS.find(([x]) => s.endsWith(x));
  if (!st) return null;
  const pre = prefixes(s.slice(0, -st[0].length));
  if (!pre || pre.O || pre.Cl || pre.N) return null;
  return st[1] + (pre.C ?? 0);
}

/** Chain name -> counts, or null. */
function chainName(n) {
  let s = plain(n);
  const suf = SUFFIXES.find(([x]) => s.endsWith(x));
  if (!suf) return null;
  s = s.slice(0, -suf[0].length);
  let inf;
  if (suf[2] === 0) {
    inf = { αδιένιο: ['αδιεν', 4], άνιο: ['αν', 0], ένιο: ['εν', 2], ίνιο: ['ιν', 4] }[suf[0]];
  } else {
    // The linking vowel of a multiplied ending may stand before its locants.
    if (suf[2] > 1 && s.endsWith('ο') && !s.endsWith('αν')) s = s.slice(0, -1);
    const i = INFIX.find(([x]) => s.endsWith(x));
    if (!i) return null;
    inf = i;
    s = s.slice(0, -i[0].length);
  }
  const st = STEMS.find(([x]) => s.endsWith(x));
  if (!st) return null;
  const pre = prefixes(s.slice(0, -st[0].length));
  if (!pre) return null;
  const c = { C: st[1], H: 2 * st[1] + 2 - inf[1] };
  plus(c, pre);
  plus(c, suf[1], suf[2]);
  return c;
}

/** Any name the namer writes -> counts, or null. */
function countsOfName(n) {
  const metal = ' του νατρίου';
  if (n.endsWith('οξείδιο' + metal)) {
    const k = { μεθ: 1, αιθ: 2, προπ: 3, βουτ: 4, ισοπροπ: 3 }[n.slice(0, -('οξείδιο' + metal).length)];
    return k ? { C: k, H: 2 * k + 1, O: 1, Na: 1 } : null;
  }
  if (n.endsWith('ινίδιο' + metal)) {
    const c = chainName(n.slice(0, -('ινίδιο' + metal).length) + 'ίνιο');
    return c && plus(c, { H: -1, Na: 1 });
  }
  if (n.endsWith('εστέρας')) {
    const [acid, ...rest] = n.split(' ');
    const k = alkyl(
      rest
        .join(' ')
        .slice(0, -'εστέρας'.length)
        .replace(/^\((.*)\)$/, '$1'),
    );
    if (!acid.endsWith('ικός') || !k) return null;
    const c = chainName(acid.slice(0, -'ικός'.length) + 'ικό οξύ');
    return c && plus(c, { C: k, H: 2 * k });
  }
  if (n.endsWith('αιθέρας')) {
    const s = n.slice(0, -'αιθέρας'.length);
    const sym = s.match(/^δι\(?(.*?)\)?$/);
    if (sym) {
      const k = alkyl(sym[1]);
      if (k) return { C: 2 * k, H: 4 * k + 2, O: 1 };
    }
    for (let i = 1; i < s.length; i++) {
      if (!(s[i] === 'ο' || s.slice(i, i + 2) === 'ο)')) continue;
      const left = s.slice(0, i).replace(/^\(/, '');
      const right = s
        .slice(i + (s[i + 1] === ')' ? 2 : 1))
        .replace(/^\((.*)\)$/, '$1')
        .replace(/^ϊ/, 'ι');
      const a = alkyl(left);
      const b = alkyl(right);
      if (a && b) return { C: a + b, H: 2 * (a + b) + 2, O: 1 };
    }
    return null;
  }
  if (n.endsWith('αμίνη')) {
    const k = alkyl(n.slice(0, -'αμίνη'.length));
    if (k) return { C: k, H: 2 * k + 3, N: 1 };
  }
  return chainName(n);
}

test('acyclic compounds of every class are named as a Greek chemistry teacher names them', () => {
  const wrong = TEACHER.map(([s, want]) => [s, want, name(s)]).filter(([, want, got]) => want !== got);
  assert.deepEqual(wrong, []);
});

test('locants are dropped only when the short name is unambiguous among the isomers', () => {
  const cases = [
    ['CCO', 'αιθανόλη'],
    ['C=CC', 'προπένιο'],
    ['CC=CC', '2-βουτένιο'],
    ['C=CCC', '1-βουτένιο'],
    ['CC(Cl)Cl', '1,1-διχλωροαιθάνιο'],
    ['CC(C)C=O', 'μεθυλοπροπανάλη'],
    ['CC(C)(C)C(C)C', 'τριμεθυλοβουτάνιο'],
    // Past seven heavy atoms the isomers are not generated and the locants stay.
    ['CC(C)(C)C(C)(C)C', '2,2,3,3-τετραμεθυλοβουτάνιο'],
  ];
  for (const [s, want] of cases) assert.equal(name(s), want, s);
});

test('unsaturated alcohols, ketones and amines and polyols always carry their locants', () => {
  const cases = [
    ['C#CCO', '2-προπιν-1-όλη'],
    ['C=CCN', '2-προπεν-1-αμίνη'],
    ['C=CC(=O)C', '3-βουτεν-2-όνη'],
    ['OCCO', '1,2-αιθανοδιόλη'],
    ['OCC(O)CO', '1,2,3-προπανοτριόλη'],
  ];
  for (const [s, want] of cases) assert.equal(name(s), want, s);
  // An unsaturated acid or aldehyde is not bound by that rule.
  assert.equal(name('C=CC=O'), 'προπενάλη');
});

test('branched and substituted chains', () => {
  const cases = [
    ['CC(C)CC(C)(C)C', '2,2,4-τριμεθυλοπεντάνιο'],
    ['CCCCCC(C)CC', '3-μεθυλοοκτάνιο'],
    ['CC(Br)CCl', '2-βρωμο-1-χλωροπροπάνιο'],
    ['C=CC(C)CC=O', '3-μεθυλο-4-πεντενάλη'],
    ['CC(=O)CC(C)C', '4-μεθυλο-2-πεντανόνη'],
    ['NCC(=O)O', 'αμινοαιθανικό οξύ'],
    ['CC(=O)C(=O)O', '2-οξοπροπανικό οξύ'],
    ['COCCO', 'μεθοξυαιθανόλη'],
    ['COC(C)(C)C', '2-μεθοξυ-2-μεθυλοπροπάνιο'],
    ['CCC(N)CC', '3-πενταναμίνη'],
    ['CC(O[Na])CC', '2-βουτανολικό νάτριο'],
    ['C=CC=CC(=O)O', '2,4-πενταδιενικό οξύ'],
    ['CC(O)C(O)C', '2,3-βουτανοδιόλη'],
    ['CC(=O)C(=O)C', 'βουτανοδιόνη'],
    ['O=CC=O', 'αιθανοδιάλη'],
  ];
  for (const [s, want] of cases) assert.equal(name(s), want, s);
});

test('esters and ethers with longer or branched alkyl parts', () => {
  const cases = [
    ['CC(=O)OC(C)C', 'αιθανικός ισοπροπυλεστέρας'],
    ['CC(=O)OCC(C)CC', 'αιθανικός (2-μεθυλοβουτυλ)εστέρας'],
    ['CC(=O)OC(C)(C)C', 'αιθανικός τριτ. βουτυλεστέρας'],
    ['CC(C)COCC(C)C', 'διισοβουτυλαιθέρας'],
    ['CC(C)OC', 'ισοπροπυλομεθυλαιθέρας'],
    ['CCC(C)COCC(C)CC', 'δι(2-μεθυλοβουτυλ)αιθέρας'],
    ['OC(C)C(=O)OC', '2-υδροξυπροπανικός μεθυλεστέρας'],
  ];
  for (const [s, want] of cases) assert.equal(name(s), want, s);
});

test('unsaturated diols, triols and diones put the linking vowel before the locants', () => {
  const cases = [
    ['OCC=CCO', '2-βουτενο-1,4-διόλη'],
    ['C=CC(O)CO', '3-βουτενο-1,2-διόλη'],
    ['C#CC(O)CO', '3-βουτινο-1,2-διόλη'],
    ['C=CC(O)C(O)CO', '4-πεντενο-1,2,3-τριόλη'],
    ['C=CC(=O)C(=O)C', '4-πεντενο-2,3-διόνη'],
    // One principal group takes its ending straight after the locants.
    ['C=CCO', '2-προπεν-1-όλη'],
    ['C=CC(=O)C', '3-βουτεν-2-όνη'],
  ];
  for (const [s, want] of cases) assert.equal(name(s), want, s);
});

test('a vowel met by ι or υ inside one word takes the diaeresis', () => {
  const cases = [
    ['IC(I)(I)I', 'τετραϊωδομεθάνιο'],
    ['BrCI', 'βρωμοϊωδομεθάνιο'],
    ['OCC(C)(C)C=O', 'διμεθυλοϋδροξυπροπανάλη'],
    ['OCC(O)C(O)C(O)C(=O)O', '2,3,4,5-τετραϋδροξυπεντανικό οξύ'],
    ['CCOC(C)C', 'αιθυλοϊσοπροπυλαιθέρας'],
    ['CCCCOC(C)C', 'βουτυλοϊσοπροπυλαιθέρας'],
    // No diaeresis after a hyphen, after ι, or where no vowel meets ι or υ.
    ['CC(O)C(=O)O', '2-υδροξυπροπανικό οξύ'],
    ['ICI', 'διιωδομεθάνιο'],
    ['CC(C)OC(C)C', 'διισοπροπυλαιθέρας'],
    ['CC(C)OC', 'ισοπροπυλομεθυλαιθέρας'],
  ];
  for (const [s, want] of cases) assert.equal(name(s), want, s);
});

test('a two-carbon chain writes no locant for its multiple bond', () => {
  const cases = [
    ['ClC=CCl', '1,2-διχλωροαιθένιο'],
    ['ClC(Cl)=C', '1,1-διχλωροαιθένιο'],
    ['BrC=CCl', '1-βρωμο-2-χλωροαιθένιο'],
    ['ClC(Br)=C', '1-βρωμο-1-χλωροαιθένιο'],
    ['C=CN', '1-αιθεναμίνη'],
    // From three carbons on the locant tells isomers apart and stays.
    ['C=C(C)Br', '2-βρωμο-1-προπένιο'],
    ['CC=CC', '2-βουτένιο'],
  ];
  for (const [s, want] of cases) assert.equal(name(s), want, s);
});

test('sodium alkoxides named on their chain take the -ολικό νάτριο ending', () => {
  const cases = [
    ['CC(O[Na])CC', '2-βουτανολικό νάτριο'],
    ['CC(C)(C)O[Na]', '2-μεθυλο-2-προπανολικό νάτριο'],
    ['C=CCO[Na]', '2-προπεν-1-ολικό νάτριο'],
    // Simple alkyl groups keep the alkoxide form.
    ['CCO[Na]', 'αιθοξείδιο του νατρίου'],
    ['CC(C)O[Na]', 'ισοπροποξείδιο του νατρίου'],
  ];
  for (const [s, want] of cases) assert.equal(name(s), want, s);
});

test('ether parts stand in the order of their first letters; a part that begins with a locant is bracketed', () => {
  const cases = [
    ['CC(C)CCOC', 'μεθυλο(3-μεθυλοβουτυλ)αιθέρας'],
    ['CCC(C)COC', 'μεθυλο(2-μεθυλοβουτυλ)αιθέρας'],
    ['CCC(C)COC(C)C', 'ισοπροπυλο(2-μεθυλοβουτυλ)αιθέρας'],
    ['CCC(OC)C(C)C', '(1-αιθυλο-2-μεθυλοπροπυλο)μεθυλαιθέρας'],
    ['CCC(C)COCCC(C)C', '(2-μεθυλοβουτυλο)(3-μεθυλοβουτυλ)αιθέρας'],
    ['CCC(C)COCC(C)CC', 'δι(2-μεθυλοβουτυλ)αιθέρας'],
  ];
  for (const [s, want] of cases) assert.equal(name(s), want, s);
});

test('molecules the namer refuses', () => {
  const cases = [
    ['CCCCCCCCC', 'a nine-carbon chain'],
    ['C=CC#C', 'C=C with C≡C'],
    ['C=CC=CC=C', 'three C=C'],
    ['C#CC#C', 'two C≡C'],
    ['C=C(CCl)CCC', 'a halogen on a branch off the chain'],
    ['OCC(CCl)CCC', 'a halogen on a branch off an alcohol chain'],
    ['OCC(C=C)CO', 'a double bond off the chain that holds both OH'],
    ['OCC(O)C(O)CO', 'four OH on the chain'],
    ['NCCN', 'two amines'],
    ['OC(=O)CCC(=O)O[Na]', 'an acid with a salt group'],
    ['ClC(Cl)(Cl)C(Cl)(Cl)C(Cl)(Cl)Cl', 'eight identical prefixes'],
    ['CC(=O)OCC(=O)OC', 'two ester groups'],
    ['[Na]C#C[Na]', 'two acetylide carbons'],
    ['CC[Na]', 'sodium on a carbon without a triple bond'],
    ['CC(C)(C)OC(C)(C)C', 'two tert-butyl groups on an ether'],
    ['O', 'no carbon'],
    ['ClCl', 'no carbon'],
    ['', 'no atoms'],
  ];
  for (const [s, why] of cases) assert.equal(name(s), null, why);
});

test('equal scores keep the chain met first', () => {
  // Both three-carbon paths from atom 0 give 2-methylpropane; the one ending at atom 2 comes first.
  const m = Org.parse('CC(C)C');
  assert.deepEqual(chain(m, Org.groups(m)).p, [0, 1, 2]);
  const b = Org.parse('CC(C)(C)C');
  assert.deepEqual(chain(b, Org.groups(b)).p, [0, 1, 2]);
  // Lower locants win over meeting first: numbering starts at the end nearer the branch,
  // and of its two equal ends (atoms 4 and 5) the lower one is kept.
  const c = Org.parse('CCCC(C)C');
  assert.deepEqual(chain(c, Org.groups(c)).p, [4, 3, 2, 1, 0]);
});

test('names are cached by shape, not by the record', () => {
  const m = Org.parse('CCO');
  assert.equal(Org.name(m), 'αιθανόλη');
  Org.add(m, 1, 'C');
  assert.equal(Org.name(m), '2-προπανόλη');
  assert.equal(name('OCC'), 'αιθανόλη');
  assert.equal(name('CC(C)O'), '2-προπανόλη');
});

test('different isomers of one formula never share a name', () => {
  const formulas = [
    { C: 7, H: 16 },
    { C: 8, H: 18 },
    { C: 6, H: 12 },
    { C: 6, H: 10 },
    { C: 6, H: 14, O: 1 },
    { C: 5, H: 10, O: 1 },
    { C: 5, H: 10, O: 2 },
    { C: 4, H: 6, O: 2 },
    { C: 4, H: 8, Cl: 2 },
    { C: 5, H: 9, Br: 1 },
    { C: 5, H: 11, N: 1 },
    { C: 3, H: 5, Cl: 1, O: 1 },
  ];
  for (const c of formulas) {
    const got = Org.isomers(c)
      .map((m) => Org.name(m))
      .filter((n) => n !== null);
    assert.ok(got.length > 0, JSON.stringify(c));
    assert.equal(new Set(got).size, got.length, `${JSON.stringify(c)}: ${got.join(', ')}`);
  }
});

test('random texts never make the engine throw', () => {
  // Seeded linear congruential generator, so a failure can be replayed.
  let seed = 20261231;
  const rnd = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const tokens = ['C', 'C', 'C', 'C', 'O', 'N', 'Cl', 'Br', 'I', 'Na', '(', ')', '=', '#'];
  for (let k = 0; k < 5000; k++) {
    let s = '';
    const n = 1 + Math.floor(rnd() * 12);
    for (let i = 0; i < n; i++) s += tokens[Math.floor(rnd() * tokens.length)];
    const m = Org.parse(s);
    assert.doesNotThrow(() => {
      Org.groups(m);
      Org.series(m);
      Org.formula(m);
      const got = Org.name(m);
      if (got !== null) assert.equal(typeof got, 'string');
    }, s);
  }
});

test('every name read back gives the formula of its molecule', () => {
  const clean = (c) =>
    Object.fromEntries(
      Object.entries(c ?? {})
        .filter(([, v]) => v)
        .sort(),
    );
  /** @type {Record<string, number>[]} */
  const formulas = [];
  for (let c = 1; c <= 7; c++) for (let h = 0; h <= 2 * c + 2; h += 2) formulas.push({ C: c, H: h });
  const extras = [{ O: 1 }, { O: 2 }, { N: 1 }, { Cl: 1 }, { Cl: 2 }, { Br: 1, Cl: 1 }, { O: 1, N: 1 }, { I: 1, O: 1 }];
  for (let c = 1; c <= 6; c++) {
    for (const x of extras) {
      if (c + Object.values(x).reduce((a, b) => a + b, 0) > 7) continue;
      for (let h = 0; h <= 2 * c + 4; h++) formulas.push({ C: c, ...x, H: h });
    }
  }
  const wrong = [];
  let named = 0;
  for (const f of formulas) {
    for (const m of Org.isomers(f)) {
      const n = Org.name(m);
      if (n === null) continue;
      named++;
      const got = clean(countsOfName(n));
      if (JSON.stringify(got) !== JSON.stringify(clean(Org.count(m)))) wrong.push(`${n}: ${Org.formula(m)}`);
    }
  }
  assert.ok(named > 2000, `only ${named} names`);
  assert.deepEqual(wrong, []);
  // Salts, alkoxides and acetylides are not grown as isomers; the class table covers them.
  const tableWrong = TEACHER.filter(
    ([s, n]) => JSON.stringify(clean(countsOfName(n))) !== JSON.stringify(clean(Org.count(Org.parse(s)))),
  );
  assert.deepEqual(tableWrong, []);
});

test('the name reader itself rejects names that do not fit the formula', () => {
  // Guards the check above against a reader that accepts anything.
  const cases = [
    ['2-μεθυλοβουτάνιο', { C: 5, H: 12 }],
    ['3-βουτενο-1,2-διόλη', { C: 4, H: 8, O: 2 }],
    ['(3-μεθυλοβουτυλο)μεθυλαιθέρας', { C: 6, H: 14, O: 1 }],
    ['αιθανικός τριτ. βουτυλεστέρας', { C: 6, H: 12, O: 2 }],
    ['2-μεθυλο-2-προπανολικό νάτριο', { C: 4, H: 9, Na: 1, O: 1 }],
    ['προπινίδιο του νατρίου', { C: 3, H: 3, Na: 1 }],
  ];
  for (const [n, c] of cases) assert.deepEqual(countsOfName(n), c, n);
  for (const n of ['2-μεθυλοβουτ', 'μεθυλοξυλάνιο', 'αιθανικός εστέρας']) assert.equal(countsOfName(n), null, n);
});

/** The same molecule with its atoms renumbered, its bonds reordered and each bond's ends swapped at random. */
function shuffled(m, rnd) {
  const n = m.a.length;
  const to = [...Array(n).keys()];
  for (let i = n - 1; i > 0; i--) {
    const j = Math.floor(rnd() * (i + 1));
    [to[i], to[j]] = [to[j], to[i]];
  }
  const a = Array(n);
  m.a.forEach((el, i) => {
    a[to[i]] = el;
  });
  const b = m.b.map(([i, j, o]) => (rnd() < 0.5 ? [to[i], to[j], o] : [to[j], to[i], o]));
  for (let i = b.length - 1; i > 0; i--) {
    const j = Math.floor(rnd() * (i + 1));
    [b[i], b[j]] = [b[j], b[i]];
  }
  return { a, b };
}

test('every atom order of a branched molecule gives one name, whichever order is named first', async () => {
  const { nameOf } = await import('../../page/atoms/org/namer.js');
  const rnd = rng(20261231);
  const sample = [
    ...['CCC(OC)C(C)C', 'C(C(OC)CC)(C)C', 'C(=C)(C(C)C)C(C)OC', 'CC(C)C(C)C(=O)OC(C)CC', 'CC(C)(C)C=C(C)C'].map(
      Org.parse,
    ),
    ...[
      { C: 6, H: 14, O: 1 },
      { C: 5, H: 10, O: 1 },
      { C: 6, H: 12 },
      { C: 5, H: 10, O: 2 },
      { C: 7, H: 16 },
      { C: 7, H: 14 },
    ].flatMap((c) => Org.isomers(c, true)),
  ];
  let named = 0;
  for (const m of sample) {
    const want = nameOf(m);
    if (want) named++;
    for (let k = 0; k < 12; k++) {
      const p = shuffled(m, rnd);
      assert.equal(Org.key(p), Org.key(m));
      assert.equal(nameOf(p), want, `${Org.formula(m)} ${JSON.stringify(p)}`);
    }
  }
  assert.ok(named > 100, `${named} of ${sample.length} named`);
});
