// @ts-check
// Stoichiometry over a balanced equation: moles from the data, the limiting reagent, purity,
// yield, and any wanted quantity of any substance of the equation.
import { Fail } from './fail.js';
import { fromRecord, eqHtml } from './equation.js';
import { num, chem, mr, fr, isGas, VM, pos, ans, q as qty, esc } from './text.js';

const UNITS = ['g', 'mol', 'gas', 'sol'];
/** @type {Record<string, string>} */
const SYM = { g: 'm', mol: 'n', gas: 'V', sol: 'V<sub>διαλ.</sub>' };
/** @type {Record<string, string>} */
const UNIT = { g: 'g', mol: 'mol', gas: 'L', sol: 'mL' };

/**
 * A list of records, or one record alone.
 * @param {any} x @param {string} what the record's form, for the failure
 */
function list(x, what) {
  const xs = x === undefined || x === null ? [] : Array.isArray(x) ? x : [x];
  if (xs.some((r) => !r || typeof r !== 'object')) throw new Fail(`Κάθε στοιχείο πρέπει να είναι της μορφής ${what}.`);
  return xs;
}

/**
 * @param {any} q {E, given, want, pur, yld}
 * @returns {{ steps: import('./text.js').SolveStep[], ans: any[], chk: string }}
 */
export function rx(q) {
  if (!q || typeof q !== 'object') throw new Fail('Λείπουν τα δεδομένα της άσκησης (q).');
  const E = fromRecord(q.E);
  const S = [...E.L, ...E.R];
  const nL = E.L.length;
  const k = E.k;
  const name = (/** @type {number} */ i) => chem(S[i]);
  /** @param {any} x @param {string} what */
  const index = (x, what) => {
    const i = x === null || x === undefined || x === '' ? NaN : Number(x);
    if (!Number.isInteger(i) || i < 0 || i >= S.length) {
      throw new Fail(
        `Η θέση i = ${esc(String(x))} ${what} δεν είναι ουσία της εξίσωσης (από 0 έως ${S.length - 1}, πρώτα τα αντιδρώντα και μετά τα προϊόντα).`,
      );
    }
    return i;
  };
  /** @param {any} u @param {number} i */
  const unit = (u, i) => {
    const x = String(u ?? '');
    if (!UNITS.includes(x))
      throw new Fail(`Άγνωστη μονάδα «${esc(x)}» για το ${name(i)}: g, mol, gas (L σε STP) ή sol (mL διαλύματος).`);
    if (x === 'gas' && !isGas(S[i])) throw new Fail(`Το ${name(i)} δεν είναι αέριο σε STP: δώσε ή ζήτησε g ή mol.`);
    return x;
  };

  /** @type {Record<number, number>} */
  const pur = {};
  for (const p of list(q.pur, '{i, p}')) {
    const i = index(p && p.i, 'της καθαρότητας');
    const v = pos(p.p, `η καθαρότητα (%) του ${name(i)}`);
    if (v > 100) throw new Fail(`Η καθαρότητα του ${name(i)} δεν μπορεί να ξεπερνά το 100 %.`);
    pur[i] = v;
  }
  const yld = q.yld === undefined || q.yld === null ? 100 : pos(q.yld, 'η απόδοση (%)');
  if (yld > 100) throw new Fail('Η απόδοση δεν μπορεί να ξεπερνά το 100 %.');

  const given = list(q.given, '{i, u, v}');
  const want = list(q.want, '{i, u}');
  if (!given.length) throw new Fail('Δεν δόθηκε καμία ποσότητα (given).');
  if (!want.length) throw new Fail('Δεν ζητήθηκε καμία ποσότητα (want).');

  const steps = [];
  steps.push({
    t: 'Η ισοσταθμισμένη εξίσωση',
    m: [eqHtml(E), 'Αναλογία mol: ' + S.map((f, i) => `${k[i]} ${chem(f)}`).join(' : ')],
  });

  /** @type {Map<number, number>} */
  const n = new Map();
  for (const g of given) {
    const i = index(g && g.i, 'του δεδομένου');
    if (n.has(i)) throw new Fail(`Το ${name(i)} δόθηκε δύο φορές.`);
    const u = unit(g.u, i);
    const v = pos(g.v, `η ποσότητα (v) του ${name(i)}`);
    const m = [];
    let x;
    if (u === 'g') {
      let mass = v;
      if (pur[i] !== undefined) {
        mass = (v * pur[i]) / 100;
        m.push(
          `Καθαρότητα ${num(pur[i])} %: m<sub>καθαρό</sub> = ${fr(num(pur[i]), '100')}·${qty(v, 'g')} = ${qty(mass, 'g')}`,
        );
      }
      const M = mr(S[i]);
      m.push(`M<sub>r</sub>(${name(i)}) = ${M.t}`);
      x = mass / M.v;
      m.push(`n = ${fr('m', 'M<sub>r</sub>')} = ${fr(num(mass), num(M.v))} = ${qty(x, 'mol')}`);
    } else if (pur[i] !== undefined) {
      throw new Fail(`Η καθαρότητα αφορά τη μάζα δείγματος: δώσε το ${name(i)} σε g.`);
    } else if (u === 'mol') {
      x = v;
      m.push(`n = ${qty(x, 'mol')}`);
    } else if (u === 'gas') {
      x = v / VM;
      m.push(
        `Σε STP 1 mol αερίου έχει όγκο ${num(VM)} L: n = ${fr('V', 'V<sub>m</sub>')} = ${fr(num(v), num(VM))} = ${qty(x, 'mol')}`,
      );
    } else {
      const C = pos(g.v2, `η συγκέντρωση (v2, σε M) του διαλύματος του ${name(i)}`);
      x = (C * v) / 1000;
      m.push(`n = C·V = ${num(C)} M · ${num(v / 1000)} L = ${qty(x, 'mol')}`);
    }
    n.set(i, x);
    steps.push({ t: `Τα mol του ${name(i)} που δίνονται`, m });
  }

  const givenR = [...n.keys()].filter((i) => i < nL);
  const givenP = [...n.keys()].filter((i) => i >= nL);
  if (givenP.length && n.size > 1) {
    throw new Fail('Δόθηκαν μαζί ποσότητα προϊόντος και άλλη ποσότητα: δώσε είτε τα αντιδρώντα είτε ένα μόνο προϊόν.');
  }

  // The extent ξ: the limiting reactant's moles over its coefficient, or the product's over its
  // coefficient and the yield (the theoretical amount is more than what was obtained).
  let xi;
  /** @type {number} */
  let ref;
  if (givenP.length) {
    ref = givenP[0];
    const got = /** @type {number} */ (n.get(ref));
    xi = got / k[ref] / (yld / 100);
    if (yld < 100) {
      steps.push({
        t: 'Η απόδοση',
        m: [
          `Με απόδοση ${num(yld)} % τα ${qty(got, 'mol')} ${name(ref)} είναι το ${num(yld)} % της θεωρητικής ποσότητας:`,
          `n<sub>θεωρ.</sub> = ${fr(num(got), num(yld / 100))} = ${qty(got / (yld / 100), 'mol')}`,
        ],
      });
    }
  } else {
    ref = givenR[0];
    xi = /** @type {number} */ (n.get(ref)) / k[ref];
    for (const i of givenR) {
      const r = /** @type {number} */ (n.get(i)) / k[i];
      if (r < xi) {
        xi = r;
        ref = i;
      }
    }
    if (givenR.length > 1) {
      const m = givenR.map(
        (i) =>
          `${name(i)}: ${fr('n', 'συντελεστής')} = ${fr(num(/** @type {number} */ (n.get(i))), String(k[i]))} = ${num(/** @type {number} */ (n.get(i)) / k[i])}`,
      );
      m.push(`Το μικρότερο πηλίκο έχει το ${name(ref)}: είναι το περιοριστικό και αντιδρά όλο.`);
      for (const i of givenR) {
        if (i === ref) continue;
        const used = k[i] * xi;
        const left = /** @type {number} */ (n.get(i)) - used;
        m.push(
          left > 1e-12 * used
            ? `Από το ${name(i)} αντιδρούν ${fr(String(k[i]), String(k[ref]))}·${num(/** @type {number} */ (n.get(ref)))} = ${qty(used, 'mol')} και περισσεύουν ${qty(left, 'mol')}.`
            : `Το ${name(i)} αντιδρά κι αυτό όλο (στοιχειομετρική αναλογία).`,
        );
      }
      steps.push({ t: 'Περιοριστικό αντιδρών', m });
    }
  }

  const answers = [];
  for (const w of want) {
    const i = index(w && w.i, 'του ζητούμενου');
    const u = unit(w.u, i);
    const m = [];
    const product = i >= nL;
    let x = k[i] * xi;
    const fromRef = `${fr(String(k[i]), String(k[ref]))}·${num(k[ref] * xi)}`;
    if (i === ref) m.push(`n(${name(i)}) = ${qty(x, 'mol')}`);
    else
      m.push(
        `Από την αναλογία ${k[ref]} ${name(ref)} : ${k[i]} ${name(i)}: n(${name(i)}) = ${fromRef} = ${qty(x, 'mol')}`,
      );
    if (product && yld < 100) {
      const th = x;
      x = (th * yld) / 100;
      m.push(`Με απόδοση ${num(yld)} %: n = ${fr(num(yld), '100')}·${num(th)} = ${qty(x, 'mol')}`);
    }
    let v;
    if (u === 'g') {
      const M = mr(S[i]);
      m.push(`M<sub>r</sub>(${name(i)}) = ${M.t}`);
      v = x * M.v;
      m.push(`m = n·M<sub>r</sub> = ${num(x)}·${num(M.v)} = ${qty(v, 'g')}`);
      if (pur[i] !== undefined) {
        const pure = v;
        v = pure / (pur[i] / 100);
        m.push(
          `Το δείγμα έχει καθαρότητα ${num(pur[i])} %: m<sub>δείγματος</sub> = ${fr(num(pure), num(pur[i] / 100))} = ${qty(v, 'g')}`,
        );
      }
    } else if (pur[i] !== undefined) {
      throw new Fail(`Η καθαρότητα αφορά τη μάζα δείγματος: ζήτησε το ${name(i)} σε g.`);
    } else if (u === 'mol') {
      v = x;
    } else if (u === 'gas') {
      v = x * VM;
      m.push(`V = n·V<sub>m</sub> = ${num(x)}·${num(VM)} = ${qty(v, 'L')} (STP)`);
    } else {
      const C = pos(w.v2, `η συγκέντρωση (v2, σε M) του διαλύματος του ${name(i)}`);
      v = (x / C) * 1000;
      m.push(`V = ${fr('n', 'C')} = ${fr(num(x), num(C))} = ${num(x / C)} L = ${qty(v, 'mL')}`);
    }
    const label = `${SYM[u]}(${name(i)})`;
    steps.push({ t: `Ζητούμενο: ${label}`, m });
    answers.push(ans(label, v, UNIT[u]));
  }

  // Mass balance over what reacts in theory: Σ k·Mr over the reactants equals that over the products.
  const massL = E.L.reduce((s, f, i) => s + k[i] * xi * mr(f).v, 0);
  const massR = E.R.reduce((s, f, j) => s + k[nL + j] * xi * mr(f).v, 0);
  const chk =
    `Διατήρηση της μάζας: αντιδρούν ${qty(massL, 'g')} και σχηματίζονται ${qty(massR, 'g')}` +
    (Math.abs(massL - massR) <= 1e-6 * massL ? ' (ίσες).' : ' — ΔΕΝ είναι ίσες.');
  return { steps, ans: answers, chk };
}
