// @ts-check
// The problem solver: reads and balances equations (completing products through a virtual beaker),
// and works stoichiometry, substance, solution and pH exercises step by step; it also sets random
// practice problems. Pure: no DOM, no clock; randomness is passed in.
import { Fail } from './fail.js';
import { num, norm, readFormula, chem } from './text.js';
import { equation, eqHtml, skel, fromRecord, readSides } from './equation.js';
import { rx } from './rx.js';
import { sub } from './sub.js';
import { sol } from './sol.js';
import { ph } from './ph.js';
import { quiz } from './quiz.js';
import { Vintrix } from '../beaker/vintrix.js';

/**
 * The worked balancing of an equation: the atoms of every element on each side.
 * @param {any} q {E} or {t: equation text}
 */
function eq(q) {
  if (!q || typeof q !== 'object') throw new Fail('Λείπουν τα δεδομένα της άσκησης (q).');
  const E = typeof q.t === 'string' ? equation(q.t) : fromRecord({ L: q.E?.L, R: q.E?.R });
  const S = [...E.L, ...E.R];
  const steps = [{ t: 'Η εξίσωση χωρίς συντελεστές', m: [skel(E)] }];
  if (E.auto) steps[0].m.push('Τα προϊόντα τα βρήκε η μηχανή του ποτηριού (ρίχνοντας τα αντιδρώντα σε νερό).');
  /** @type {Record<string, [number, number]>} */
  const count = {};
  S.forEach((f, i) => {
    const p = Vintrix.parse(f);
    for (const e in p.el) {
      count[e] = count[e] || [0, 0];
      count[e][i < E.L.length ? 0 : 1] += E.k[i] * p.el[e];
    }
    if (p.q) {
      count['φορτίο'] = count['φορτίο'] || [0, 0];
      count['φορτίο'][i < E.L.length ? 0 : 1] += E.k[i] * p.q;
    }
  });
  steps.push({
    t: 'Συντελεστές που διατηρούν κάθε στοιχείο' + (count['φορτίο'] ? ' και το φορτίο' : ''),
    m: [eqHtml(E), ...Object.entries(count).map(([e, [a, b]]) => `${e}: αριστερά ${num(a)}, δεξιά ${num(b)}`)],
  });
  return {
    steps,
    ans: [eqHtml(E)],
    chk: 'Συντελεστές: ' + S.map((f, i) => `${chem(f)} ${E.k[i]}`).join(', '),
  };
}

/**
 * Solves one request.
 * @param {{ m: string, sb?: string, q: any }} req
 * @returns {{ steps: { t: string, m: string[] }[], ans: any[], chk: string }}
 */
function run(req) {
  if (!req || typeof req !== 'object') throw new Fail('Λείπει η άσκηση.');
  const m = String(req.m ?? '');
  if (m === 'rx') return rx(req.q);
  if (m === 'sub') return sub(req.q);
  if (m === 'sol') return sol(req.q, req.sb);
  if (m === 'ph') return ph(req.q);
  if (m === 'eq') return eq(req.q);
  throw new Fail(`Άγνωστο είδος άσκησης «${String(m).replace(/[<>&"]/g, '')}»: eq, rx, sub, sol ή ph.`);
}

export const Solve = {
  Fail,
  num,
  norm,
  formula: (/** @type {string} */ t) => readFormula(norm(t)),
  sides: readSides,
  equation,
  html: eqHtml,
  skel,
  run,
  quiz,
};
