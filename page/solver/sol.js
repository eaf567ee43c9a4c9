// @ts-check
// Solutions: one solution (molarity, % w/v, % w/w), dilution and mixing of two solutions of one
// solute. Each sub-mode is a set of relations between its quantities; the solver applies, in
// order, every relation with exactly one unknown, so that any well-posed choice of data and wanted
// quantities is solved and written out as a school book does.
import { Fail } from './fail.js';
import { num, chem, mr, fr, pos, ans, q as qty, norm, readFormula, esc } from './text.js';

/**
 * @typedef {{ s: string, u: string, d: string }} Quantity symbol, unit, Greek description
 * @typedef {{ p: [string, string, string], K: number, kt: string, sc: Record<string, [number, string]> }} Prod c = K·a·b
 * @typedef {{ s: [string, string[]] }} Sum c = a + b + …
 * @typedef {Prod | Sum} Rule
 */

/** @param {string} c @param {string} a @param {string} b @param {number} [K] @param {string} [kt] @param {Record<string, [number, string]>} [sc] @returns {Rule} */
const P = (c, a, b, K = 1, kt = '', sc = {}) => ({ p: [c, a, b], K, kt, sc });
/** @param {string} c @param {string[]} parts @returns {Rule} */
const S = (c, parts) => ({ s: [c, parts] });
/** @param {Rule} r */
const varsOf = (r) => ('p' in r ? r.p : [r.s[0], ...r.s[1]]);

/**
 * Applies the relations until nothing more can be computed.
 * @param {Rule[]} rules
 * @param {Record<string, number>} val known values (changed)
 * @param {Record<string, Quantity>} Q
 * @param {any[]} steps
 */
function run(rules, val, Q, steps) {
  const known = (/** @type {string} */ v) => val[v] !== undefined;
  const sym = (/** @type {string} */ v) => Q[v].s;
  for (let changed = true; changed;) {
    changed = false;
    for (const r of rules) {
      const unk = varsOf(r).filter((v) => !known(v));
      if (unk.length !== 1) continue;
      const t = unk[0];
      const m = [];
      if ('p' in r) {
        const [c, a, b] = r.p;
        // Display values: each operand in its shown unit (a volume in L for a molarity).
        const dv = (/** @type {string} */ v) => (r.sc[v] ? val[v] * r.sc[v][0] : val[v]);
        const du = (/** @type {string} */ v) => (r.sc[v] ? r.sc[v][1] : Q[v].u);
        const sc = (/** @type {string} */ v) => (r.sc[v] ? r.sc[v][0] : 1);
        const k = r.kt ? r.kt + '·' : '';
        let x;
        if (t === c) {
          x = (r.K * dv(a) * dv(b)) / sc(c);
          m.push(`${sym(c)} = ${k}${sym(a)}·${sym(b)} = ${k}${num(dv(a))}·${num(dv(b))} = ${qty(x * sc(c), du(c))}`);
        } else {
          const o = t === a ? b : a;
          x = dv(c) / (r.K * dv(o)) / sc(t);
          m.push(
            `${sym(t)} = ${fr(sym(c), k + sym(o))} = ${fr(num(dv(c)), k + num(dv(o)))} = ${qty(x * sc(t), du(t))}`,
          );
        }
        if (sc(t) !== 1) m.push(`${sym(t)} = ${qty(x, Q[t].u)}`);
        val[t] = x;
      } else {
        const [c, parts] = r.s;
        let x;
        if (t === c) {
          x = parts.reduce((s, v) => s + val[v], 0);
          m.push(
            `${sym(c)} = ${parts.map(sym).join(' + ')} = ${parts.map((v) => num(val[v])).join(' + ')} = ${qty(x, Q[c].u)}`,
          );
        } else {
          const rest = parts.filter((v) => v !== t);
          x = val[c] - rest.reduce((s, v) => s + val[v], 0);
          m.push(
            `${sym(t)} = ${[c, ...rest].map(sym).join(' − ')} = ${[c, ...rest].map((v) => num(val[v])).join(' − ')} = ${qty(x, Q[t].u)}`,
          );
          if (x < 0) throw new Fail(`Τα δεδομένα δεν συμφωνούν: βγαίνει αρνητικό ${sym(t)} (${qty(x, Q[t].u)}).`);
        }
        val[t] = x;
      }
      steps.push({ t: Q[t].d[0].toUpperCase() + Q[t].d.slice(1), m });
      changed = true;
    }
  }
  // A relation whose quantities were all given must hold for them.
  for (const r of rules) {
    const vs = varsOf(r);
    if (vs.some((v) => !known(v))) continue;
    let lhs;
    let rhs;
    if ('p' in r) {
      lhs = val[r.p[0]];
      rhs =
        (r.K * val[r.p[1]] * val[r.p[2]] * ((r.sc[r.p[1]]?.[0] ?? 1) * (r.sc[r.p[2]]?.[0] ?? 1))) /
        (r.sc[r.p[0]]?.[0] ?? 1);
    } else {
      lhs = val[r.s[0]];
      rhs = r.s[1].reduce((s, v) => s + val[v], 0);
    }
    if (Math.abs(lhs - rhs) > 0.01 * Math.max(Math.abs(lhs), Math.abs(rhs))) {
      throw new Fail(`Τα δεδομένα δεν συμφωνούν μεταξύ τους (${vs.map(sym).join(', ')}).`);
    }
  }
}

/**
 * Reads given and wanted quantities, solves, and writes the answers.
 * @param {any} q
 * @param {Record<string, Quantity>} Q
 * @param {Rule[]} rules
 * @param {Record<string, string>} alias names the user may give for a quantity
 * @param {Record<string, number>} fixed values known before any datum (Mr, a zero water volume)
 * @param {any[]} steps
 */
function solveSet(q, Q, rules, alias, fixed, steps) {
  const given = q.given && typeof q.given === 'object' ? q.given : null;
  if (!given || !Object.keys(given).length) throw new Fail('Δεν δόθηκαν δεδομένα (given).');
  const want = (Array.isArray(q.want) ? q.want : [q.want])
    .filter((/** @type {unknown} */ w) => w !== undefined && w !== null)
    .map(String);
  if (!want.length) throw new Fail('Τι ζητείται; (want)');
  const key = (/** @type {string} */ k) => alias[k] || k;
  /** @type {Record<string, number>} */
  const val = {};
  for (const k of Object.keys(given)) {
    const v = key(k);
    if (!Q[v] || v === 'Mr')
      throw new Fail(
        `Άγνωστο δεδομένο «${esc(k)}»: ${Object.keys(Q)
          .filter((x) => x !== 'Mr' && !/^n\d$/.test(x))
          .join(', ')}.`,
      );
    if (val[v] !== undefined) throw new Fail(`Το ${Q[v].s} δόθηκε δύο φορές.`);
    val[v] = pos(given[k], `${Q[v].d} (${esc(k)})`);
  }
  for (const w of want) if (!Q[key(w)]) throw new Fail(`Άγνωστο ζητούμενο «${esc(w)}».`);
  for (const [v, x] of Object.entries(fixed)) if (val[v] === undefined && !want.map(key).includes(v)) val[v] = x;
  run(rules, val, Q, steps);
  const answers = [];
  for (const w of want) {
    const v = key(w);
    if (val[v] === undefined) {
      const need = new Set();
      for (const r of rules)
        if (varsOf(r).includes(v)) for (const x of varsOf(r)) if (val[x] === undefined && x !== v) need.add(Q[x].s);
      throw new Fail(
        `Λείπει δεδομένο για το ${Q[v].s} (${Q[v].d})${need.size ? ': δώσε και ένα από ' + [...need].join(', ') : ''}.`,
      );
    }
    answers.push(ans(Q[v].s, val[v], Q[v].u));
  }
  return { val, answers };
}

/** @param {any} q @param {string} u */
function concUnit(q, u) {
  const x = String(q.u ?? u);
  if (!['M', 'wv', 'ww'].includes(x))
    throw new Fail(`Άγνωστη μονάδα συγκέντρωσης «${esc(x)}»: M, wv (% w/v) ή ww (% w/w).`);
  return x;
}
/** @type {Record<string, [string, string]>} */
const CU = { M: ['C', 'M'], wv: ['% w/v', '% w/v'], ww: ['% w/w', '% w/w'] };

/** One solution: n, m, V (mL), M, % w/v, % w/w, mass of solution, water, density. @param {any} q */
function one(q) {
  const u = concUnit(q, 'M');
  const f = q.f ? readFormula(norm(String(q.f))) : null;
  const F = f ? chem(f) : 'ουσίας';
  /** @type {Record<string, Quantity>} */
  const Q = {
    n: { s: 'n', u: 'mol', d: `ποσότητα της διαλυμένης ουσίας ${F}` },
    m: { s: 'm', u: 'g', d: `μάζα της διαλυμένης ουσίας ${F}` },
    V: { s: 'V', u: 'mL', d: 'όγκος του διαλύματος' },
    M: { s: 'C', u: 'M', d: 'συγκέντρωση (molarity)' },
    wv: { s: '% w/v', u: '% w/v', d: 'περιεκτικότητα % w/v' },
    ww: { s: '% w/w', u: '% w/w', d: 'περιεκτικότητα % w/w' },
    ms: { s: 'm<sub>διαλ.</sub>', u: 'g', d: 'μάζα του διαλύματος' },
    mw: { s: 'm<sub>νερού</sub>', u: 'g', d: 'μάζα του νερού' },
    d: { s: 'ρ', u: 'g/mL', d: 'πυκνότητα του διαλύματος' },
    Mr: { s: 'M<sub>r</sub>', u: '', d: 'σχετική μοριακή μάζα' },
  };
  const rules = [
    P('n', 'M', 'V', 1, '', { V: [0.001, 'L'] }),
    P('m', 'wv', 'V', 0.01, fr('1', '100')),
    P('ms', 'd', 'V'),
    P('m', 'ww', 'ms', 0.01, fr('1', '100')),
    S('ms', ['m', 'mw']),
  ];
  const steps = [];
  /** @type {Record<string, number>} */
  const fixed = {};
  if (f) {
    const M = mr(f);
    fixed.Mr = M.v;
    rules.unshift(P('m', 'n', 'Mr'));
    steps.push({ t: `Σχετική μοριακή μάζα του ${F}`, m: [`M<sub>r</sub> = ${M.t}`] });
  }
  const { val, answers } = solveSet(q, Q, rules, { C: u }, fixed, steps);
  if (val.ww !== undefined && val.ww > 100) throw new Fail('Η περιεκτικότητα % w/w δεν μπορεί να ξεπερνά το 100.');
  const chk =
    val.M !== undefined && val.n !== undefined && val.V !== undefined
      ? `C·V = ${num(val.M)}·${num(val.V / 1000)} = ${qty((val.M * val.V) / 1000, 'mol')} = n`
      : val.m !== undefined && val.ms !== undefined
        ? `${fr('m', 'm<sub>διαλ.</sub>')}·100 = ${num((val.m / val.ms) * 100)} % w/w`
        : val.m !== undefined && val.V !== undefined
          ? `${fr('m', 'V')}·100 = ${num((val.m / val.V) * 100)} % w/v`
          : '';
  return { steps, ans: answers, chk };
}

/** Amount of solute in one solution: n = C·V (mol for M, g for % w/v and % w/w). @param {string} u */
function amount(u) {
  return u === 'M'
    ? {
        K: 1,
        kt: '',
        sc: (/** @type {string} */ V) => ({ [V]: /** @type {[number, string]} */ ([0.001, 'L']) }),
        nu: 'mol',
        vu: 'mL',
        ns: 'n',
        what: 'ποσότητα της διαλυμένης ουσίας',
      }
    : {
        K: 0.01,
        kt: fr('1', '100'),
        sc: () => ({}),
        nu: 'g',
        vu: u === 'ww' ? 'g' : 'mL',
        ns: 'm',
        what: 'μάζα της διαλυμένης ουσίας',
      };
}

/** Dilution with water: C1·V1 = C2·V2, V2 = V1 + Vw. @param {any} q */
function dil(q) {
  const u = concUnit(q, 'M');
  const A = amount(u);
  const [cs, cu] = CU[u];
  const vname =
    u === 'ww'
      ? ['m<sub>1</sub>', 'm<sub>2</sub>', 'm<sub>νερού</sub>']
      : ['V<sub>1</sub>', 'V<sub>2</sub>', 'V<sub>νερού</sub>'];
  /** @type {Record<string, Quantity>} */
  const Q = {
    C1: { s: `${cs}<sub>1</sub>`, u: cu, d: 'αρχική συγκέντρωση' },
    V1: { s: vname[0], u: A.vu, d: u === 'ww' ? 'αρχική μάζα διαλύματος' : 'αρχικός όγκος' },
    C2: { s: `${cs}<sub>2</sub>`, u: cu, d: 'τελική συγκέντρωση' },
    V2: { s: vname[1], u: A.vu, d: u === 'ww' ? 'τελική μάζα διαλύματος' : 'τελικός όγκος' },
    Vw: { s: vname[2], u: A.vu, d: 'νερό που προστίθεται' },
    n: { s: A.ns, u: A.nu, d: `${A.what} (ίδια πριν και μετά την αραίωση)` },
  };
  const rules = [
    P('n', 'C1', 'V1', A.K, A.kt, A.sc('V1')),
    P('n', 'C2', 'V2', A.K, A.kt, A.sc('V2')),
    S('V2', ['V1', 'Vw']),
  ];
  const steps = [
    {
      t: 'Αραίωση',
      m: ['Με την προσθήκη νερού η διαλυμένη ουσία δεν αλλάζει: ' + `${Q.C1.s}·${Q.V1.s} = ${Q.C2.s}·${Q.V2.s}`],
    },
  ];
  const g = q.given || {};
  if (Number(g.C2) > Number(g.C1) || Number(g.V2) < Number(g.V1)) {
    throw new Fail(
      'Με την προσθήκη νερού η συγκέντρωση μικραίνει και ο όγκος μεγαλώνει: τα δεδομένα λένε το αντίθετο.',
    );
  }
  const { val, answers } = solveSet(q, Q, rules, {}, {}, steps);
  const chk = `${Q.C1.s}·${Q.V1.s} = ${num(val.C1 * val.V1)}, ${Q.C2.s}·${Q.V2.s} = ${num(val.C2 * val.V2)}`;
  return { steps, ans: answers, chk };
}

/** Mixing two solutions of one solute (and water): n3 = n1 + n2, V3 = V1 + V2 + Vw. @param {any} q */
function mix(q) {
  const u = concUnit(q, 'M');
  if (u === 'ww') throw new Fail('Η ανάμειξη λύνεται εδώ με M ή % w/v.');
  const A = amount(u);
  const [cs, cu] = CU[u];
  /** @type {Record<string, Quantity>} */
  const Q = {};
  for (const i of ['1', '2', '3']) {
    const which = i === '3' ? 'του τελικού διαλύματος' : `του διαλύματος ${i}`;
    Q['C' + i] = { s: `${cs}<sub>${i}</sub>`, u: cu, d: `συγκέντρωση ${which}` };
    Q['V' + i] = { s: `V<sub>${i}</sub>`, u: 'mL', d: `όγκος ${which}` };
    Q['n' + i] = { s: `${A.ns}<sub>${i}</sub>`, u: A.nu, d: `${A.what} ${which}` };
  }
  Q.Vw = { s: 'V<sub>νερού</sub>', u: 'mL', d: 'νερό που προστίθεται' };
  const rules = [
    P('n1', 'C1', 'V1', A.K, A.kt, A.sc('V1')),
    P('n2', 'C2', 'V2', A.K, A.kt, A.sc('V2')),
    S('n3', ['n1', 'n2']),
    S('V3', ['V1', 'V2', 'Vw']),
    P('n3', 'C3', 'V3', A.K, A.kt, A.sc('V3')),
  ];
  const steps = [
    {
      t: 'Ανάμειξη διαλυμάτων της ίδιας ουσίας',
      m: [`Η διαλυμένη ουσία του τελικού διαλύματος είναι το άθροισμα: ${Q.n3.s} = ${Q.n1.s} + ${Q.n2.s}`],
    },
  ];
  const { val, answers } = solveSet(q, Q, rules, {}, { Vw: 0 }, steps);
  const chk = `${Q.n1.s} + ${Q.n2.s} = ${num(val.n1 + val.n2)} = ${Q.n3.s}`;
  return { steps, ans: answers, chk };
}

/** @param {any} q @param {string} [sb] */
export function sol(q, sb) {
  if (!q || typeof q !== 'object') throw new Fail('Λείπουν τα δεδομένα της άσκησης (q).');
  const s = sb || 'sol';
  if (s === 'sol') return one(q);
  if (s === 'dil') return dil(q);
  if (s === 'mix') return mix(q);
  throw new Fail(`Άγνωστο είδος άσκησης διαλυμάτων «${esc(String(s))}»: sol, dil ή mix.`);
}
