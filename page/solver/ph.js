// @ts-check
// pH at 25 °C: one acid, base or salt; two substances of one solution (a buffer, or two acids or
// two bases); an acid mixed with a base and then what is left. The worked solution follows the
// school method (neutralisation table, then the approximation that applies); the answer is the
// exact root of the charge balance, so that it never carries the error of an approximation.
import { Fail } from './fail.js';
import { Vintrix } from '../beaker/vintrix.js';
import { num, chem, fr, pos, ans, norm, readFormula, esc } from './text.js';

const KW = 1e-14;

/** Strong acids (protons given away) and strong bases (hydroxides). */
const SA = { HCl: 1, HBr: 1, HI: 1, HNO3: 1, HClO4: 1, H2SO4: 2 };
const SB = { NaOH: 1, KOH: 1, LiOH: 1, 'Ca(OH)2': 2, 'Ba(OH)2': 2, 'Sr(OH)2': 2 };
/** Weak acids: conjugate base and pKa; weak bases: conjugate acid and pKb (tables at 25 °C). */
/** @type {Record<string, [string, number]>} */
const WA = {
  CH3COOH: ['CH3COO^-', 4.76],
  HCOOH: ['HCOO^-', 3.75],
  HF: ['F^-', 3.17],
  HNO2: ['NO2^-', 3.35],
  HCN: ['CN^-', 9.21],
  HClO: ['ClO^-', 7.53],
};
/** @type {Record<string, [string, number]>} */
const WB = { NH3: ['NH4^+', 4.75], CH3NH2: ['CH3NH3^+', 3.36] };

/** Cations and anions of salts: [text, charge, weak parent or ""]. */
const CATS = [
  ['Na', 1, ''],
  ['K', 1, ''],
  ['Li', 1, ''],
  ['Ca', 2, ''],
  ['Ba', 2, ''],
  ['Sr', 2, ''],
  ['Mg', 2, ''],
  ['NH4', 1, 'NH3'],
  ['CH3NH3', 1, 'CH3NH2'],
];
const ANS = [
  ['Cl', 1, ''],
  ['Br', 1, ''],
  ['I', 1, ''],
  ['NO3', 1, ''],
  ['ClO4', 1, ''],
  ['SO4', 2, ''],
  ['CH3COO', 1, 'CH3COOH'],
  ['HCOO', 1, 'HCOOH'],
  ['F', 1, 'HF'],
  ['NO2', 1, 'HNO2'],
  ['CN', 1, 'HCN'],
  ['ClO', 1, 'HClO'],
];

/** @param {string} f */
function keyOf(f) {
  const { el, q } = Vintrix.parse(f);
  return (
    Object.keys(el)
      .sort()
      .map((e) => e + el[e])
      .join('') + (q ? '^' + q : '')
  );
}
/** @param {string} t @param {number} n */
const group = (t, n) => (n === 1 ? t : (/[A-Z].*[A-Z]|\d/.test(t) ? '(' + t + ')' : t) + n);

/** @type {Map<string, any> | null} */
let TABLE = null;
function table() {
  if (TABLE) return TABLE;
  const m = new Map();
  for (const [f, n] of Object.entries(SA)) m.set(keyOf(f), { k: 'sa', f, n });
  for (const [f, n] of Object.entries(SB)) m.set(keyOf(f), { k: 'sb', f, n });
  for (const [f, [c, pk]] of Object.entries(WA)) m.set(keyOf(f), { k: 'wa', f, sys: f, conj: c, pk });
  for (const [f, [c, pk]] of Object.entries(WB)) m.set(keyOf(f), { k: 'wb', f, sys: f, conj: c, pk });
  for (const [c, qc, pc] of CATS) {
    for (const [a, qa, pa] of ANS) {
      if (pc && pa) continue;
      const g = gcd(/** @type {number} */ (qc), /** @type {number} */ (qa));
      const nc = /** @type {number} */ (qa) / g;
      const na = /** @type {number} */ (qc) / g;
      const f =
        a === 'CH3COO' || a === 'HCOO'
          ? group(/** @type {string} */ (a), na) + group(/** @type {string} */ (c), nc)
          : group(/** @type {string} */ (c), nc) + group(/** @type {string} */ (a), na);
      const k = keyOf(f);
      if (!m.has(k))
        m.set(k, { k: 'salt', f, cat: c, qc, nc, an: a, qa, na, sys: pc || pa, side: pc ? 'b' : pa ? 'a' : '' });
    }
  }
  TABLE = m;
  return m;
}
/** @param {number} a @param {number} b */
function gcd(a, b) {
  while (b) [a, b] = [b, a % b];
  return a;
}

/** The pH of the charge balance, solved exactly by bisection on log[H3O+]. */
function exactPH(
  /** @type {{ sp: number, sn: number, acid: {T: number, Ka: number}[], base: {T: number, Ka: number}[] }} */ z,
) {
  const f = (/** @type {number} */ h) => {
    let s = h + z.sp - KW / h - z.sn;
    for (const a of z.acid) s -= (a.T * a.Ka) / (a.Ka + h);
    for (const b of z.base) s += (b.T * h) / (h + b.Ka);
    return s;
  };
  let lo = -16;
  let hi = 2;
  for (let i = 0; i < 200; i++) {
    const mid = (lo + hi) / 2;
    if (f(10 ** mid) > 0) hi = mid;
    else lo = mid;
  }
  return -(lo + hi) / 2;
}

/** Significant digits that keep two decimals of a pH. @param {number} v */
const dec2 = (v) => Math.max(1, Math.floor(Math.log10(Math.abs(v) || 1)) + 1) + 2;

/** A weak equilibrium x²/(C − x) = K written out; returns the school value of x. */
function weak(
  /** @type {string[]} */ m,
  /** @type {number} */ C,
  /** @type {number} */ K,
  /** @type {string} */ Ks,
  /** @type {string} */ xs,
) {
  m.push(`${Ks} = ${fr('x²', 'C − x')}, με x = ${xs} και C = ${num(C)} M`);
  if (C / K >= 100) {
    const x = Math.sqrt(K * C);
    m.push(`Επειδή ${fr('C', Ks)} ≥ 100, x ≪ C: x = √(${Ks}·C) = √(${num(K)}·${num(C)}) = ${num(x)} M`);
    return x;
  }
  const x = (-K + Math.sqrt(K * K + 4 * K * C)) / 2;
  m.push(`Το x δεν είναι αμελητέο μπροστά στο C: x² + ${Ks}·x − ${Ks}·C = 0 ⇒ x = ${num(x)} M`);
  return x;
}

/** @param {any} q {mode, s: [{f, C, V?, K?}], K?, Ka?, Kb?} */
export function ph(q) {
  if (!q || typeof q !== 'object') throw new Fail('Λείπουν τα δεδομένα της άσκησης (q).');
  const mode = String(q.mode ?? 'one');
  if (!['one', 'same', 'mix'].includes(mode))
    throw new Fail(`Άγνωστο είδος άσκησης pH «${esc(mode)}»: one, same ή mix.`);
  const items = Array.isArray(q.s) ? q.s : q.s ? [q.s] : [];
  const need = mode === 'one' ? 1 : 2;
  if (items.length !== need) {
    throw new Fail(
      mode === 'one' ? 'Για ένα διάλυμα δώσε μία ουσία (s με ένα στοιχείο).' : 'Δώσε δύο ουσίες (s με δύο στοιχεία).',
    );
  }
  const steps = [];
  const sub = items.map((/** @type {any} */ it, /** @type {number} */ j) => {
    if (!it || !it.f) throw new Fail(`Λείπει ο τύπος της ουσίας ${j + 1} (f).`);
    const f = readFormula(norm(String(it.f)));
    const d = table().get(keyOf(f));
    if (!d)
      throw new Fail(
        `Δεν ξέρω αν το ${chem(f)} είναι οξύ, βάση ή άλας που υδρολύεται (ισχυρά οξέα και βάσεις, CH₃COOH, HCOOH, HF, HNO₂, HCN, HClO, NH₃, CH₃NH₂ και τα άλατά τους).`,
      );
    const C = pos(it.C, `η συγκέντρωση (C, σε M) του ${chem(d.f)}`);
    const V = it.V === undefined || it.V === null ? null : pos(it.V, `ο όγκος (V, σε mL) του ${chem(d.f)}`);
    return { ...d, C, V, K: it.K, Ka: it.Ka, Kb: it.Kb };
  });
  if (mode === 'mix' && sub.some((/** @type {any} */ s) => s.V === null))
    throw new Fail('Στην ανάμειξη δώσε και τον όγκο (V, σε mL) κάθε διαλύματος.');
  if (sub.some((/** @type {any} */ s) => s.V !== null) && sub.some((/** @type {any} */ s) => s.V === null))
    throw new Fail('Δώσε όγκο (V) σε όλες τις ουσίες ή σε καμία.');
  const vols = sub.every((/** @type {any} */ s) => s.V !== null);
  const Vw = q.Vw ? pos(q.Vw, 'ο όγκος του νερού (Vw, σε mL)') : 0;
  const Vt = vols ? sub.reduce((/** @type {number} */ a, /** @type {any} */ s) => a + s.V, 0) + Vw : 0;

  // Constants of the weak systems: K is the weak parent's own (Ka of the acid, Kb of the base).
  /** @type {Map<string, number>} */
  const Kof = new Map();
  const systems = [...new Set(sub.map((/** @type {any} */ s) => s.sys).filter(Boolean))];
  const isBaseSys = (/** @type {string} */ p) => p in WB;
  for (const p of systems) {
    const own = sub.filter((/** @type {any} */ s) => s.sys === p);
    const pick = (/** @type {string} */ key) =>
      own.map((/** @type {any} */ s) => s[key]).find((/** @type {any} */ v) => v !== undefined && v !== null) ??
      (systems.length === 1 ? q[key] : undefined);
    let K = pick('K');
    const Ka = pick('Ka');
    const Kb = pick('Kb');
    const base = isBaseSys(p);
    const Pn = `${base ? 'K<sub>b</sub>' : 'K<sub>a</sub>'}(${chem(p)})`;
    if (K !== undefined) K = pos(K, Pn);
    else if (Ka !== undefined) K = base ? KW / pos(Ka, 'η Ka') : pos(Ka, 'η Ka');
    else if (Kb !== undefined) K = base ? pos(Kb, 'η Kb') : KW / pos(Kb, 'η Kb');
    if (K === undefined) {
      K = 10 ** -(base ? WB[p][1] : WA[p][1]);
      steps.push({ t: 'Σταθερά ιοντισμού', m: [`Δεν δόθηκε: από τον πίνακα στους 25 °C, ${Pn} = ${num(K, 3)}`] });
    }
    if (K >= 1)
      throw new Fail(
        `Η ${Pn} = ${num(K)} δεν είναι ασθενούς ${base ? 'βάσης' : 'οξέος'} (πρέπει να είναι μικρότερη από 1).`,
      );
    Kof.set(p, K);
  }
  if (
    systems.length > 1 &&
    (q.K !== undefined || q.Ka !== undefined || q.Kb !== undefined) &&
    sub.some((/** @type {any} */ s) => s.sys && s.K === undefined && s.Ka === undefined && s.Kb === undefined)
  ) {
    throw new Fail('Με δύο ασθενείς ηλεκτρολύτες δώσε το K στην καθεμία ουσία (s[i].K).');
  }

  // Amounts (mol, when volumes are given) or concentrations of the one solution.
  const amt = (/** @type {any} */ s) => (vols ? (s.C * s.V) / 1000 : s.C);
  const unit = vols ? 'mol' : 'M';
  if (vols) {
    steps.push({
      t: 'Τα mol κάθε ουσίας',
      m: sub
        .map((/** @type {any} */ s) => `n(${chem(s.f)}) = C·V = ${num(s.C)}·${num(s.V / 1000)} = ${num(amt(s))} mol`)
        .concat([
          `Τελικός όγκος: V = ${sub.map((/** @type {any} */ s) => num(s.V)).join(' + ')}${Vw ? ' + ' + num(Vw) : ''} = ${num(Vt)} mL`,
        ]),
    });
  }

  // Pools of the school reasoning: strong H3O+ and OH-, and each weak system's acid and base forms.
  let H = 0;
  let OH = 0;
  /** @type {Record<string, {a: number, b: number}>} */
  const pool = {};
  for (const p of systems) pool[p] = { a: 0, b: 0 };
  const z = {
    sp: 0,
    sn: 0,
    acid: /** @type {{T: number, Ka: number}[]} */ ([]),
    base: /** @type {{T: number, Ka: number}[]} */ ([]),
  };
  const conc = (/** @type {number} */ x) => (vols ? x / (Vt / 1000) : x);
  /** @type {Record<string, number>} */
  const tot = {};
  const ions = [];
  for (const s of sub) {
    const x = amt(s);
    if (s.k === 'sa') {
      H += s.n * x;
      z.sn += conc(s.n * x);
      ions.push(`${chem(s.f)} → ${s.n > 1 ? s.n + ' ' : ''}H₃O⁺: ισχυρό οξύ, ιοντίζεται πλήρως.`);
    } else if (s.k === 'sb') {
      OH += s.n * x;
      z.sp += conc(s.n * x);
      ions.push(`${chem(s.f)} → ${s.n > 1 ? s.n + ' ' : ''}OH⁻: ισχυρή βάση, διίσταται πλήρως.`);
    } else if (s.k === 'wa') {
      pool[s.sys].a += x;
      ions.push(`${chem(s.f)}: ασθενές οξύ.`);
    } else if (s.k === 'wb') {
      pool[s.sys].b += x;
      ions.push(`${chem(s.f)}: ασθενής βάση.`);
    } else {
      const cat = chem(s.cat + '^' + (s.qc > 1 ? s.qc : '') + '+');
      const an = chem(s.an + '^' + (s.qa > 1 ? s.qa : '') + '-');
      ions.push(
        `${chem(s.f)} → ${s.nc > 1 ? s.nc + ' ' : ''}${cat} + ${s.na > 1 ? s.na + ' ' : ''}${an}` +
          (s.side === 'a'
            ? `: το ${an} είναι βάση (συζυγής του ασθενούς οξέος ${chem(s.sys)}).`
            : s.side === 'b'
              ? `: το ${cat} είναι οξύ (συζυγές της ασθενούς βάσης ${chem(s.sys)}).`
              : ': κανένα ιόν δεν αντιδρά με το νερό.'),
      );
      if (s.side === 'a') {
        pool[s.sys].b += s.na * x;
        z.sp += conc(s.qc * s.nc * x);
      } else if (s.side === 'b') {
        pool[s.sys].a += s.nc * x;
        z.sn += conc(s.qa * s.na * x);
      } else {
        z.sp += conc(s.qc * s.nc * x);
        z.sn += conc(s.qa * s.na * x);
      }
    }
  }
  for (const p of systems) tot[p] = pool[p].a + pool[p].b;
  steps.push({ t: 'Τι υπάρχει στο διάλυμα', m: ions });

  // Neutralisations, strongest first.
  /** @param {string} title @param {[string, number][]} L @param {[string, number][]} R @param {number} x */
  const table3 = (title, L, R, x) => {
    steps.push({
      t: title,
      m: [
        `${L.map((t) => t[0]).join(' + ')} → ${R.length ? R.map((t) => t[0]).join(' + ') : '2 H₂O'}`,
        `Αρχικά (${unit}): ${L.map((t) => num(t[1])).join(', ')}`,
        `Αντιδρούν: ${num(x)} από το καθένα`,
        `Τελικά (${unit}): ${L.map((t) => num(Math.max(0, t[1] - x))).join(', ')}` +
          (R.length ? `· σχηματίζονται ${num(x)} ${R[0][0]}` : ''),
      ],
    });
  };
  const eps = 1e-12;
  let reacted = false;
  if (H > eps && OH > eps) {
    const x = Math.min(H, OH);
    reacted = true;
    table3(
      'Εξουδετέρωση',
      [
        ['H₃O⁺', H],
        ['OH⁻', OH],
      ],
      [],
      x,
    );
    H -= x;
    OH -= x;
    if (Math.abs(H) < eps * 1e3) H = 0;
    if (Math.abs(OH) < eps * 1e3) OH = 0;
  }
  for (const p of systems) {
    const P = pool[p];
    const base = isBaseSys(p);
    const acidF = chem(base ? WB[p][0] : p);
    const baseF = chem(base ? p : WA[p][0]);
    if (H > eps && P.b > eps) {
      const x = Math.min(H, P.b);
      reacted = true;
      table3(
        `Το H₃O⁺ αντιδρά με τη βάση ${baseF}`,
        [
          [baseF, P.b],
          ['H₃O⁺', H],
        ],
        [[acidF, 0]],
        x,
      );
      P.b -= x;
      P.a += x;
      H -= x;
    }
    if (OH > eps && P.a > eps) {
      const x = Math.min(OH, P.a);
      reacted = true;
      table3(
        `Το OH⁻ αντιδρά με το οξύ ${acidF}`,
        [
          [acidF, P.a],
          ['OH⁻', OH],
        ],
        [[baseF, 0]],
        x,
      );
      P.a -= x;
      P.b += x;
      OH -= x;
    }
  }
  const A = systems.map((p) => ({ p, ...pool[p], K: /** @type {number} */ (Kof.get(p)), base: isBaseSys(p) }));
  const live = A.filter((s) => s.a > eps || s.b > eps);
  for (const s of A) {
    if (s.base) z.base.push({ T: conc(tot[s.p]), Ka: KW / s.K });
    else z.acid.push({ T: conc(tot[s.p]), Ka: s.K });
  }

  // The case that is left, in the school's words.
  const m = [];
  let hSchool;
  const Cx = (/** @type {number} */ x) => conc(x);
  if (vols && (H > eps || OH > eps || live.length)) {
    m.push(
      `Συγκεντρώσεις στον τελικό όγκο ${num(Vt / 1000)} L: ` +
        [
          H > eps ? `H₃O⁺ ${num(Cx(H))} M` : '',
          OH > eps ? `OH⁻ ${num(Cx(OH))} M` : '',
          ...live.flatMap((s) => [
            s.a > eps ? `${chem(s.base ? WB[s.p][0] : s.p)} ${num(Cx(s.a))} M` : '',
            s.b > eps ? `${chem(s.base ? s.p : WA[s.p][0])} ${num(Cx(s.b))} M` : '',
          ]),
        ]
          .filter(Boolean)
          .join(', '),
    );
  }
  // Below 10⁻⁶ M a strong electrolyte no longer outweighs the water's own ions: x(x ∓ C) = Kw.
  const withWater = (/** @type {number} */ c) => c / 2 + Math.sqrt((c * c) / 4 + KW);
  if (H > eps) {
    const c = Cx(H);
    hSchool = c;
    m.push(
      `${reacted ? 'Περισσεύει ισχυρό οξύ' : 'Ισχυρό οξύ'}: [H₃O⁺] = ${num(c)} M` +
        (live.length ? ' (ο ιοντισμός του ασθενούς ηλεκτρολύτη καταστέλλεται από το κοινό ιόν και αμελείται).' : '.'),
    );
    if (c < 1e-6) {
      hSchool = withWater(c);
      m.push(
        `Τόσο αραιό οξύ: μετρούν και τα ιόντα του νερού, [H₃O⁺]·([H₃O⁺] − C) = K<sub>w</sub> ⇒ [H₃O⁺] = ${num(hSchool)} M`,
      );
    }
  } else if (OH > eps) {
    const c = Cx(OH);
    let oh = c;
    m.push(
      `${reacted ? 'Περισσεύει ισχυρή βάση' : 'Ισχυρή βάση'}: [OH⁻] = ${num(c)} M` +
        (live.length ? ' (ο ιοντισμός του ασθενούς ηλεκτρολύτη καταστέλλεται και αμελείται).' : '.'),
    );
    if (c < 1e-6) {
      oh = withWater(c);
      m.push(
        `Τόσο αραιή βάση: μετρούν και τα ιόντα του νερού, [OH⁻]·([OH⁻] − C) = K<sub>w</sub> ⇒ [OH⁻] = ${num(oh)} M`,
      );
    }
    hSchool = KW / oh;
    m.push(`[H₃O⁺] = ${fr('K<sub>w</sub>', '[OH⁻]')} = ${fr('10⁻¹⁴', num(oh))} = ${num(hSchool)} M`);
  } else if (!live.length) {
    hSchool = 1e-7;
    m.push(
      'Δεν μένει ούτε οξύ ούτε βάση που να αντιδρά με το νερό: το διάλυμα είναι ουδέτερο, [H₃O⁺] = [OH⁻] = 10⁻⁷ M.',
    );
  } else if (live.length === 1) {
    const s = live[0];
    const Ka = s.base ? KW / s.K : s.K;
    const Kb = KW / Ka;
    const acidF = chem(s.base ? WB[s.p][0] : s.p);
    const baseF = chem(s.base ? s.p : WA[s.p][0]);
    const ca = Cx(s.a);
    const cb = Cx(s.b);
    if (s.a > eps && s.b > eps) {
      m.push(
        `Ρυθμιστικό διάλυμα: το ασθενές οξύ ${acidF} (${num(ca)} M) με τη συζυγή του βάση ${baseF} (${num(cb)} M).`,
      );
      if (s.base) {
        m.push(
          `pOH = pK<sub>b</sub> + log${fr('C<sub>οξέος</sub>', 'C<sub>βάσης</sub>')} = ${num(-Math.log10(s.K))} + log${fr(num(ca), num(cb))}`,
        );
        hSchool = KW / ((s.K * cb) / ca);
      } else {
        m.push(
          `pH = pK<sub>a</sub> + log${fr('C<sub>βάσης</sub>', 'C<sub>οξέος</sub>')} = ${num(-Math.log10(s.K))} + log${fr(num(cb), num(ca))}`,
        );
        hSchool = (s.K * ca) / cb;
      }
    } else if (s.a > eps) {
      if (s.base)
        m.push(
          `Μένει μόνο το ${acidF}, οξύ: K<sub>a</sub> = ${fr('K<sub>w</sub>', 'K<sub>b</sub>')} = ${fr('10⁻¹⁴', num(s.K))} = ${num(Ka)}`,
        );
      m.push(`${acidF} + H₂O ⇌ ${baseF} + H₃O⁺`);
      hSchool = weak(m, ca, Ka, 'K<sub>a</sub>', '[H₃O⁺]');
    } else {
      if (!s.base)
        m.push(
          `Μένει μόνο το ${baseF}, βάση: K<sub>b</sub> = ${fr('K<sub>w</sub>', 'K<sub>a</sub>')} = ${fr('10⁻¹⁴', num(s.K))} = ${num(Kb)}`,
        );
      m.push(`${baseF} + H₂O ⇌ ${acidF} + OH⁻`);
      const oh = weak(m, cb, Kb, 'K<sub>b</sub>', '[OH⁻]');
      hSchool = KW / oh;
      m.push(`[H₃O⁺] = ${fr('K<sub>w</sub>', '[OH⁻]')} = ${num(hSchool)} M`);
    }
  } else {
    // Two weak electrolytes of one kind: their contributions add up under the square root.
    const acids = live.filter((s) => s.a > eps && !(s.b > eps));
    const bases = live.filter((s) => s.b > eps && !(s.a > eps));
    if (acids.length === live.length) {
      const sum = acids.reduce((t, s) => t + (s.base ? KW / s.K : s.K) * Cx(s.a), 0);
      hSchool = Math.sqrt(sum);
      m.push(
        `Δύο ασθενή οξέα: [H₃O⁺] ≈ √(K<sub>1</sub>C<sub>1</sub> + K<sub>2</sub>C<sub>2</sub>) = √${num(sum)} = ${num(hSchool)} M`,
      );
    } else if (bases.length === live.length) {
      const sum = bases.reduce((t, s) => t + (s.base ? s.K : KW / s.K) * Cx(s.b), 0);
      const oh = Math.sqrt(sum);
      hSchool = KW / oh;
      m.push(
        `Δύο ασθενείς βάσεις: [OH⁻] ≈ √(K<sub>1</sub>C<sub>1</sub> + K<sub>2</sub>C<sub>2</sub>) = √${num(sum)} = ${num(oh)} M`,
      );
    } else {
      throw new Fail('Ασθενές οξύ μαζί με ασθενή βάση άλλου συστήματος: δεν λύνεται σε αυτό το επίπεδο.');
    }
  }
  const pH = exactPH(z);
  const school = -Math.log10(hSchool);
  m.push(`pH = −log[H₃O⁺] = −log(${num(hSchool)}) = ${num(school, dec2(school))}`);
  if (num(school, dec2(school)) !== num(pH, dec2(pH)))
    m.push(`Χωρίς τις προσεγγίσεις (και με τον ιοντισμό του νερού) η ακριβής λύση δίνει pH = ${num(pH, dec2(pH))}.`);
  steps.push({ t: 'Το pH', m });
  const h = 10 ** -pH;
  const pOH = 14 - pH;
  return {
    steps,
    ans: [ans('pH', pH, '', dec2(pH)), ans('[H₃O⁺]', h, 'M'), ans('pOH', pOH, '', dec2(pOH))],
    chk: `pH + pOH = ${num(pH, dec2(pH))} + ${num(pOH, dec2(pOH))} = 14`,
  };
}
