// The battery bench's markup and drawing: two half-cells joined by a salt bridge, a voltmeter and
// a lamp's run buttons. It reads the bench's record G and calls back for every choice.
import { Electro } from '../electro.js';
import { Vintrix } from '../../beaker/vintrix.js';
import { num, volts, duration, mass, ARTICLE, cap } from './texts.js';
import { svg, eqHtml, rgb } from './svg.js';

export const CONCS = [0.001, 0.01, 0.1, 1, 2];
export const RUNS = [
  [3600, 'Λαμπάκι 1 ώρα'],
  [36000, '10 ώρες'],
  [360000, '100 ώρες'],
];
const SIDE = { a: 'Α', b: 'Β' };

const MARKUP = `
<div class="el el-g">
  <div class="el-col">
    <div class="el-sides">
      ${['a', 'b']
        .map(
          (s) => `<fieldset class="el-side">
        <legend id="elg-h${s}"></legend>
        <label>Μέταλλο <select id="elg-m${s}" data-side="${s}" data-k="m"></select></label>
        <label>Συγκέντρωση <select id="elg-c${s}" data-side="${s}" data-k="c"></select></label>
      </fieldset>`,
        )
        .join('')}
    </div>
    <div class="el-stage"><svg id="elg-svg" class="el-svg" viewBox="0 0 400 300" width="400" height="300" role="img" aria-label="Το γαλβανικό στοιχείο"></svg></div>
  </div>
  <div class="el-col">
    <section class="el-ex" id="elg-ex" aria-live="polite"></section>
    <p class="el-res" id="elg-res" role="status"></p>
    <div class="el-acts">
      ${RUNS.map(([s, t]) => `<button type="button" class="el-go" data-run="${s}">${t}</button>`).join('')}
      <button type="button" id="elg-reset">Από την αρχή</button>
    </div>
  </div>
</div>`;

/** Solution colours by metal and concentration: each one is a pour on the beaker engine. */
const COLOURS = new Map();

/** The colour of 100 mL of the metal's salt at c mol/L, as the beaker engine mixes it. */
function solutionColour(/** @type {string} */ m, /** @type {number} */ c) {
  const C = Math.max(c, 1e-6);
  const key = m + '|' + C.toPrecision(4);
  if (!COLOURS.has(key)) {
    const ion = Electro.ionOf(m);
    const anion = Electro.METALS[m][2];
    const comp = { [ion]: 1, [anion]: Vintrix.SP[ion].q / -Vintrix.SP[anion].q };
    const st = Vintrix.pour(Vintrix.empty(), [
      Vintrix.portion({ kind: 'l', f: Electro.METALS[m][1], c: comp, M: C }, 100),
    ]).st;
    COLOURS.set(key, rgb(Vintrix.color(st)));
  }
  return COLOURS.get(key);
}

/** Electrode bar width, px: 22 px for 10 g, within 7..40. */
const barWidth = (/** @type {number} */ grams) => Math.min(40, Math.max(7, (22 * grams) / 10));
const grams = (/** @type {import('../electro.js').HalfCell} */ h) => h.w * Vintrix.SP['@' + h.m].M;

/** @param {any} G the bench record */
function picture(G) {
  const c = Electro.cell(G.A, G.B);
  const sides = [
    [G.A, 100],
    [G.B, 300],
  ];
  const parts = [];
  // Wire and voltmeter
  parts.push('<path class="el-wire" d="M100 58 V40 H174 M226 40 H300 V58"/>');
  parts.push('<circle class="el-vm" cx="200" cy="40" r="27"/>');
  parts.push(`<text class="el-vmt" x="200" y="46" text-anchor="middle">${volts(c.E)}</text>`);
  if (!c.dead) {
    const right = c.left; // electrons leave the anode
    const arrow = right ? 'e⁻ →' : '← e⁻';
    parts.push(`<text class="el-e" x="137" y="32" text-anchor="middle">${arrow}</text>`);
    parts.push(`<text class="el-e" x="263" y="32" text-anchor="middle">${arrow}</text>`);
  }
  for (const [h, x] of sides) {
    parts.push(
      `<rect class="el-liq" x="${x - 58}" y="140" width="116" height="108" fill="${solutionColour(h.m, Electro.conc(h))}"/>`,
    );
  }
  // The salt bridge dips into both solutions.
  parts.push('<path class="el-bridge" d="M138 200 V104 H262 V200"/>');
  parts.push('<text class="el-small" x="200" y="96" text-anchor="middle">γέφυρα άλατος</text>');
  sides.forEach(([h, x]) => {
    parts.push(`<path class="el-glass" d="M${x - 60} 120 V250 H${x + 60} V120"/>`);
    const w = barWidth(grams(h));
    parts.push(
      `<rect class="el-rod" x="${x - w / 2}" y="58" width="${w}" height="170" rx="2" fill="${Vintrix.SP['@' + h.m].col}"/>`,
    );
    const ion = Vintrix.fmt(Vintrix.SP[Electro.ionOf(h.m)].f);
    parts.push(
      `<text class="el-t" x="${x}" y="270" text-anchor="middle">[${ion}] = ${num(Electro.conc(h), 4)} M</text>`,
    );
    const pole = c.dead ? h.m : h === c.an ? 'Άνοδος (−)' : 'Κάθοδος (+)';
    parts.push(`<text class="el-pole" x="${x}" y="291" text-anchor="middle">${pole}</text>`);
  });
  return { c, body: parts.join('') };
}

/** A standard potential with its sign, as tables print it. @param {number} E V */
const signed = (E) => (E > 0 ? '+' : '') + num(E, 2);

/** Below this, mol/L or mol, a side is used up: the potential no longer follows the amount. */
const USED_UP = 1e-12;

/**
 * A live cell that a lamp can no longer run: its cathode ions or its anode metal are used up.
 * The voltmeter still reads the Nernst voltage, but no step of a run moves any charge.
 * @param {import('../electro.js').Cell} c
 */
export const spent = (c) => !c.dead && (Electro.conc(c.ca) <= USED_UP || c.an.w <= USED_UP);

/** The explanation of the cell. @param {any} G @param {import('../electro.js').Cell} c */
function explanation(G, c) {
  if (spent(c)) {
    const what =
      c.an.w <= USED_UP
        ? `Το ηλεκτρόδιο ${c.an.m} της ανόδου διαλύθηκε όλο`
        : `Τα ιόντα ${Vintrix.fmt(Vintrix.SP[Electro.ionOf(c.ca.m)].f)} της καθόδου τελείωσαν`;
    return `<p>${what}: το στοιχείο <b>εξαντλήθηκε</b> και το λαμπάκι δεν ανάβει πια. Το βολτόμετρο, που δεν αφήνει να περάσει ρεύμα, δείχνει ακόμα τάση.</p>`;
  }
  if (c.dead) {
    return G.q > 0
      ? '<p>Το στοιχείο <b>εξαντλήθηκε</b>: τα δύο ημιστοιχεία έφτασαν στο ίδιο δυναμικό και δεν δίνουν πια ρεύμα.</p>'
      : '<p>Δύο ίδια ημιστοιχεία έχουν το ίδιο δυναμικό: <b>δεν υπάρχει τάση</b> και δεν περνά ρεύμα. Άλλαξε το μέταλλο ή τη συγκέντρωση της μιας πλευράς.</p>';
  }
  const same = c.an.m === c.ca.m;
  const lines = [
    `<p class="el-eq">${eqHtml(c.tot)}</p>`,
    `<p>Στην <b>άνοδο</b> γίνεται οξείδωση: ${eqHtml(c.ox)}</p>`,
    `<p>Στην <b>κάθοδο</b> γίνεται αναγωγή: ${eqHtml(c.red)}</p>`,
  ];
  const why = same
    ? 'Ίδιο μέταλλο, διαφορετική συγκέντρωση: το ρεύμα υπάρχει μόνο επειδή τα δύο διαλύματα τείνουν να εξισωθούν.'
    : `${cap(ARTICLE[c.an.m][0])} (E° = ${signed(Vintrix.HALF[c.an.m].E)} V) έχει μικρότερο κανονικό δυναμικό αναγωγής από ${ARTICLE[c.ca.m][1]} (E° = ${signed(Vintrix.HALF[c.ca.m].E)} V): δίνει ευκολότερα ηλεκτρόνια, γι’ αυτό είναι η άνοδος.`;
  lines.push(
    `<p class="el-why">${why} Τα ηλεκτρόνια πάνε από την άνοδο στην κάθοδο μέσα από το σύρμα, και τα ιόντα της γέφυρας κρατούν τα διαλύματα ουδέτερα.</p>`,
  );
  if (Math.abs(c.E - c.E0) > 0.0049) lines.push(`<p class="el-note">Με 1 M παντού θα ήταν ${volts(c.E0)}.</p>`);
  if (!same && [c.an.m, c.ca.m].some((m) => m === 'Al' || m === 'Mg')) {
    lines.push('<p class="el-note">Στην πράξη Mg και Al δίνουν μικρότερη τάση, γιατί καλύπτονται από οξείδιο.</p>');
  }
  return lines.join('');
}

/**
 * Builds the bench in its view once.
 * @param {HTMLElement} root
 * @param {{ choose: (side: string, k: string, v: string) => void, run: (s: number) => void, reset: () => void }} on
 */
export function mountGal(root, on) {
  const box = document.createElement('div');
  box.innerHTML = MARKUP;
  root.appendChild(box.firstElementChild);
  for (const s of ['a', 'b']) {
    const m = /** @type {HTMLSelectElement} */ (root.querySelector('#elg-m' + s));
    m.innerHTML = Object.entries(Electro.METALS)
      .map(([k, [name]]) => `<option value="${k}">${k}: ${name}</option>`)
      .join('');
    const c = /** @type {HTMLSelectElement} */ (root.querySelector('#elg-c' + s));
    c.innerHTML = CONCS.map((x) => `<option value="${x}">${num(x, 3)} M</option>`).join('');
  }
  root.addEventListener('change', (ev) => {
    const t = /** @type {HTMLSelectElement} */ (ev.target);
    if (t.dataset && t.dataset.side) on.choose(t.dataset.side, t.dataset.k || '', t.value);
  });
  root.addEventListener('click', (ev) => {
    const b = /** @type {HTMLElement} */ (ev.target).closest('button');
    if (!b || /** @type {HTMLButtonElement} */ (b).disabled) return;
    if (b.dataset.run) on.run(Number(b.dataset.run));
    else if (b.id === 'elg-reset') on.reset();
  });
}

/** Draws the battery bench from the record G. @param {HTMLElement} root @param {any} G */
export function drawGal(root, G) {
  const $ = (/** @type {string} */ id) => /** @type {HTMLElement} */ (root.querySelector('#' + id));
  for (const s of ['a', 'b']) {
    const side = G[s];
    /** @type {HTMLSelectElement} */ ($('elg-m' + s)).value = side.m;
    /** @type {HTMLSelectElement} */ ($('elg-c' + s)).value = String(side.c);
    $('elg-h' + s).innerHTML =
      `Πλευρά ${SIDE[/** @type {'a'|'b'} */ (s)]}: ${Electro.METALS[side.m][0]} σε διάλυμα ${Vintrix.fmt(Electro.METALS[side.m][1])}`;
  }
  const { c, body } = picture(G);
  svg($('elg-svg'), body);
  $('elg-svg').setAttribute('aria-label', `Το γαλβανικό στοιχείο ${G.A.m}–${G.B.m}: ${volts(c.E)}`);
  $('elg-ex').innerHTML = explanation(G, c);
  $('elg-res').textContent =
    G.t > 0
      ? `Δούλεψε ${duration(G.t)}. Ηλεκτρόδια: Α (${G.A.m}) ${mass(grams(G.A))}, Β (${G.B.m}) ${mass(grams(G.B))}.`
      : 'Σύνδεσε ένα λαμπάκι και δες πώς αλλάζουν ηλεκτρόδια, διαλύματα και τάση.';
  for (const b of root.querySelectorAll('button[data-run]'))
    /** @type {HTMLButtonElement} */ (b).disabled = c.dead || spent(c);
  /** @type {HTMLButtonElement} */ ($('elg-reset')).disabled = G.q === 0;
}
