// @ts-check
// One substance: amount n, mass m, number of molecules N, gas volume V at STP, molar mass and
// composition by mass.
import { Fail } from './fail.js';
import { Vintrix } from '../beaker/vintrix.js';
import { num, chem, mr, fr, isGas, VM, NA, pos, ans, q as qty, norm, readFormula, ar, esc } from './text.js';

const KEYS = ['n', 'm', 'N', 'V'];

/** @param {any} q {f, given: {n|m|N|V}, want: [...], stp} */
export function sub(q) {
  if (!q || typeof q !== 'object') throw new Fail('Λείπουν τα δεδομένα της άσκησης (q).');
  if (!q.f) throw new Fail('Λείπει ο χημικός τύπος της ουσίας (f).');
  const f = readFormula(norm(String(q.f)));
  const F = chem(f);
  const given = q.given && typeof q.given === 'object' ? q.given : {};
  const keys = KEYS.filter((k) => given[k] !== undefined && given[k] !== null && given[k] !== '');
  for (const k of Object.keys(given))
    if (!KEYS.includes(k)) throw new Fail(`Άγνωστο δεδομένο «${esc(k)}»: δίνονται n, m, N ή V.`);
  if (!keys.length) throw new Fail('Δώσε μία ποσότητα της ουσίας (given): n, m, N ή V.');
  const want = (Array.isArray(q.want) ? q.want : [q.want]).filter(
    (/** @type {unknown} */ w) => w !== undefined && w !== null,
  );
  if (!want.length) throw new Fail('Τι ζητείται; (want: n, m, N, V, Mr ή w)');
  const needsV = keys.includes('V') || want.includes('V');
  if (needsV && !q.stp) throw new Fail('Ο όγκος αερίου υπολογίζεται εδώ σε STP (0 °C, 1 atm): δώσε stp true.');
  if (needsV && !isGas(f))
    throw new Fail(`Το ${F} δεν είναι αέριο σε STP: ο όγκος του δεν δίνεται από τον γραμμομοριακό όγκο.`);

  const M = mr(f);
  const steps = [
    { t: `Σχετική μοριακή μάζα του ${F}`, m: [`M<sub>r</sub> = ${M.t}`, `1 mol ${F} ζυγίζει ${qty(M.v, 'g')}.`] },
  ];
  /** @type {number[]} */
  const ns = [];
  const from = [];
  for (const k of keys) {
    const v = pos(given[k], `η ποσότητα ${k} του ${F}`);
    let n;
    if (k === 'n') n = v;
    else if (k === 'm') {
      n = v / M.v;
      from.push(`n = ${fr('m', 'M<sub>r</sub>')} = ${fr(num(v), num(M.v))} = ${qty(n, 'mol')}`);
    } else if (k === 'N') {
      n = v / NA;
      from.push(`n = ${fr('N', 'N<sub>A</sub>')} = ${fr(num(v), num(NA))} = ${qty(n, 'mol')}`);
    } else {
      n = v / VM;
      from.push(`n = ${fr('V', 'V<sub>m</sub>')} = ${fr(num(v), num(VM))} = ${qty(n, 'mol')} (STP)`);
    }
    ns.push(n);
  }
  for (let j = 1; j < ns.length; j++) {
    if (Math.abs(ns[j] - ns[0]) > 0.01 * ns[0]) {
      throw new Fail(
        `Τα δεδομένα δεν συμφωνούν: από το ${keys[0]} βγαίνουν ${qty(ns[0], 'mol')}, από το ${keys[j]} ${qty(ns[j], 'mol')}.`,
      );
    }
  }
  const n = ns[0];
  if (from.length) steps.push({ t: 'Τα mol της ουσίας', m: from });

  const answers = [];
  for (const w of want) {
    if (w === 'n') answers.push(ans(`n(${F})`, n, 'mol'));
    else if (w === 'm') {
      const m = n * M.v;
      steps.push({ t: `Μάζα: m(${F})`, m: [`m = n·M<sub>r</sub> = ${num(n)}·${num(M.v)} = ${qty(m, 'g')}`] });
      answers.push(ans(`m(${F})`, m, 'g'));
    } else if (w === 'N') {
      const N = n * NA;
      steps.push({ t: `Αριθμός μορίων: N(${F})`, m: [`N = n·N<sub>A</sub> = ${num(n)}·${num(NA)} = ${num(N)} μόρια`] });
      answers.push(ans(`N(${F})`, N, 'μόρια'));
    } else if (w === 'V') {
      const V = n * VM;
      steps.push({ t: `Όγκος σε STP: V(${F})`, m: [`V = n·V<sub>m</sub> = ${num(n)}·${num(VM)} = ${qty(V, 'L')}`] });
      answers.push(ans(`V(${F})`, V, 'L'));
    } else if (w === 'Mr') {
      answers.push(ans(`M<sub>r</sub>(${F})`, M.v, '', 4));
    } else if (w === 'w') {
      const { el } = Vintrix.parse(f);
      const m = [];
      for (const e in el) {
        const p = ((el[e] * ar(e)) / M.v) * 100;
        m.push(`${e}: ${fr((el[e] > 1 ? el[e] + '·' : '') + num(ar(e)), num(M.v))}·100 = ${qty(p, '%')}`);
        answers.push(ans(`w(${e})`, p, '%'));
      }
      steps.push({ t: `Σύσταση κατά μάζα του ${F}`, m });
    } else throw new Fail(`Άγνωστο ζητούμενο «${esc(String(w))}»: n, m, N, V, Mr ή w.`);
  }
  const chk =
    `${fr('m', 'M<sub>r</sub>')} = ${fr('N', 'N<sub>A</sub>')}` +
    (q.stp && isGas(f) ? ` = ${fr('V', '22,4')}` : '') +
    ` = ${qty(n, 'mol')}`;
  return { steps, ans: answers, chk };
}
