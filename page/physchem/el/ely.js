// The electrolysis bench's markup and drawing: the bath, the battery, the two electrodes with what
// forms on them, the meters, the explanation and the results. It reads the record Y and calls back.
import { Electro } from '../electro.js';
import { Vintrix } from '../../beaker/vintrix.js';
import { num, duration, mass, ARTICLE, cap, PRODUCT } from './texts.js';
import { svg, eqHtml, rgb } from './svg.js';

export const ANODES = [
  ['C', 'Γραφίτης (C)'],
  ['Cu', 'Χαλκός (Cu)'],
  ['Ag', 'Άργυρος (Ag)'],
];
export const VOLTS = [1.5, 3, 4.5, 9];
export const RUNS = [
  [60, '1 λεπτό'],
  [600, '10 λεπτά'],
  [3600, '1 ώρα'],
];
/** A current below this, A, is no current. */
export const FLOWS = 0.0001;

const GRAPHITE = '#3a3d44';
const BASE_GLOW = '#3E7BE0';
const ACID_GLOW = '#F2B630';
const ACTIVE = ['Na', 'K', 'Mg', 'Ca', 'Al'];

const MARKUP = `
<div class="el el-y">
  <div class="el-col">
    <div class="el-ctl">
      <div class="el-lbl">Διάλυμα, 150 mL</div>
      <div class="el-baths" id="ely-b" role="group" aria-label="Διάλυμα"></div>
      <div class="el-lbl" id="ely-al">Άνοδος</div>
      <div class="el-row" id="ely-a" role="group" aria-labelledby="ely-al">
        ${ANODES.map(([k, t]) => `<button type="button" data-an="${k}">${t}</button>`).join('')}
      </div>
      <div class="el-lbl" id="ely-ul">Τάση της μπαταρίας</div>
      <div class="el-row" id="ely-u" role="group" aria-labelledby="ely-ul">
        ${VOLTS.map((u) => `<button type="button" data-u="${u}">${num(u, 1)} V</button>`).join('')}
      </div>
      <div class="el-row" id="ely-i"><button type="button" id="ely-ind" aria-pressed="false">Δείκτης: μπλε της βρωμοθυμόλης</button></div>
    </div>
    <div class="el-stage el-stage-y">
      <svg id="ely-svg" class="el-svg" viewBox="0 0 400 290" width="400" height="290" role="img" aria-label="Η συσκευή της ηλεκτρόλυσης"></svg>
      <div class="el-meters">
        <div class="el-meter"><span class="el-mk">Ρεύμα</span><b id="ely-mi"></b><span class="el-mt" id="ely-mt"></span></div>
        <div class="el-meter"><span class="el-mk">pH (ανάμεικτο)</span><b id="ely-mp"></b></div>
      </div>
    </div>
  </div>
  <div class="el-col">
    <section class="el-ex" id="ely-ex" aria-live="polite"></section>
    <section class="el-out">
      <h3 class="el-h">Πόσο βγήκε</h3>
      <table class="el-tab"><tbody id="ely-t"></tbody></table>
      <p class="el-q" id="ely-q"></p>
      <p class="el-msg" id="ely-msg" role="status"></p>
    </section>
    <div class="el-acts">
      ${RUNS.map(([s, t]) => `<button type="button" class="el-go" data-run="${s}">${t}</button>`).join('')}
      <button type="button" id="ely-reset">Από την αρχή</button>
    </div>
  </div>
</div>`;

const show = (/** @type {string} */ id) => Vintrix.fmt(Vintrix.SP[id].f);

/** Grams of what deposited on the cathode, and the metal that deposited last. @param {Record<string, number>} out */
function deposit(out) {
  let g = 0;
  let last = '';
  for (const k in out) {
    if (k[0] !== '@') continue;
    g += out[k] * Vintrix.SP[k].M;
    last = k;
  }
  return { g, last };
}

/**
 * Bubbles rising along an electrode: side alternating, staggered start, offset and size by index.
 * @param {number} x electrode centre @param {number} n count @param {number} layer px of deposit
 */
function bubbles(x, n, layer) {
  const out = [];
  for (let i = 0; i < n; i++) {
    const side = i % 2 ? 1 : -1;
    const dx = side * (18 + layer / 2 + ((i * 13) % 14));
    const delay = (-((i * 37) % 100) / 100) * 2;
    out.push(`<circle class="el-bub" cx="${x + dx}" cy="236" r="${3 + (i % 3)}" style="animation-delay:${delay}s"/>`);
  }
  return out.join('');
}

/** @param {any} Y @param {any} cur @param {boolean} flows */
function picture(Y, cur, flows) {
  const parts = [];
  const CX = 140;
  const AX = 260;
  parts.push('<rect class="el-bat" x="160" y="12" width="80" height="32" rx="5"/>');
  parts.push(
    '<text class="el-batt" x="174" y="34" text-anchor="middle">−</text><text class="el-batt" x="226" y="34" text-anchor="middle">+</text>',
  );
  parts.push(`<text class="el-batt" x="200" y="34" text-anchor="middle">${num(Y.U, 1)} V</text>`);
  parts.push(`<path class="${flows ? 'el-wire el-on' : 'el-wire el-off'}" d="M160 28 H${CX} V70 M240 28 H${AX} V70"/>`);
  parts.push(`<rect class="el-liq" x="72" y="128" width="256" height="140" fill="${rgb(Vintrix.color(Y.st))}"/>`);
  const solid = Object.keys((Y.st.eq && Y.st.eq.s) || {})[0];
  if (solid)
    parts.push(
      `<ellipse class="el-solid" cx="200" cy="262" rx="100" ry="6" fill="${Vintrix.SP[solid].col || '#eee'}"/>`,
    );
  if (Y.ind && flows) {
    if (cur.c.k === 'H2')
      parts.push(`<ellipse class="el-glow" cx="${CX}" cy="190" rx="40" ry="58" fill="${BASE_GLOW}"/>`);
    if (cur.a.k === 'O2')
      parts.push(`<ellipse class="el-glow" cx="${AX}" cy="190" rx="40" ry="58" fill="${ACID_GLOW}"/>`);
  }
  parts.push('<path class="el-glass" d="M70 110 V270 H330 V110"/>');
  // Cathode: graphite, with what has plated on its wet part.
  const dep = deposit(Y.out);
  const layer = dep.g > 0 ? Math.min(16, 4 + 6 * dep.g) : 0;
  parts.push(`<rect class="el-rod" x="${CX - 11}" y="70" width="22" height="170" rx="2" fill="${GRAPHITE}"/>`);
  if (layer) {
    parts.push(
      `<rect class="el-dep" x="${CX - 11 - layer / 2}" y="138" width="${22 + layer}" height="104" rx="4" fill="${Vintrix.SP[dep.last].col}"/>`,
    );
  }
  const lost = (Y.out['-@' + Y.an] || 0) * (Y.an === 'C' ? 0 : Vintrix.SP['@' + Y.an].M);
  const aw = Math.max(8, 22 - 5 * lost);
  const acol = Y.an === 'C' ? GRAPHITE : Vintrix.SP['@' + Y.an].col;
  parts.push(`<rect class="el-rod" x="${AX - aw / 2}" y="70" width="${aw}" height="170" rx="2" fill="${acol}"/>`);
  if (flows) {
    if (cur.c.k === 'H2') parts.push(bubbles(CX, 10, layer));
    if (cur.a.k === 'O2') parts.push(bubbles(AX, 5, 0));
    if (cur.a.k === 'Cl') parts.push(bubbles(AX, 10, 0));
  }
  parts.push(`<text class="el-t" x="${CX}" y="284" text-anchor="middle">Κάθοδος (−)</text>`);
  parts.push(`<text class="el-t" x="${AX}" y="284" text-anchor="middle">Άνοδος (+)</text>`);
  return parts.join('');
}

/** Why the cathode does what it does. @param {any} st @param {string} k @param {number} pH */
function cathodeWhy(st, k, pH) {
  if (k === 'H2') {
    const active = ACTIVE.filter((x) => (st.T[x] || 0) > 1e-5);
    if (active.length) {
      const ions = active.map((x) => show(x)).join(', ');
      const metals = active.length > 1 ? 'δραστικών μετάλλων' : 'δραστικού μετάλλου';
      return `Τα ιόντα ${ions} είναι ιόντα ${metals} και δεν ανάγονται σε υδατικό διάλυμα: στην κάθοδο ελευθερώνεται υδρογόνο.`;
    }
    return pH < 5
      ? 'Στην κάθοδο ανάγονται τα H⁺.'
      : 'Στην κάθοδο ανάγεται το ίδιο το νερό: δίνει υδρογόνο και ιόντα OH⁻.';
  }
  if (k === 'Zn') {
    return 'Ο ψευδάργυρος είναι δραστικότερος από το υδρογόνο, αλλά πάνω του το υδρογόνο ελευθερώνεται πολύ δύσκολα (υπέρταση): έτσι στην κάθοδο αποτίθεται ψευδάργυρος.';
  }
  if (k === 'Fe32') return '';
  return `Τα ιόντα ${show(Electro.ionOf(k))} ανάγονται ευκολότερα από το νερό, οπότε στην κάθοδο αποτίθεται ${ARTICLE[/** @type {keyof typeof ARTICLE} */ (k)][0].replace(/^(ο|το) /, '')}.`;
}

/** Why the anode does what it does. @param {any} st @param {string} k @param {number} pH */
function anodeWhy(st, k, pH) {
  if (k[0] === '@')
    return `${cap(ARTICLE[/** @type {keyof typeof ARTICLE} */ (k.slice(1))][0])} της ανόδου οξειδώνεται ευκολότερα από το νερό, οπότε διαλύεται.`;
  if (k === 'O2') {
    if ((st.T.SO4 || 0) > 2e-6 || (st.T.NO3 || 0) > 2e-6)
      return 'Τα θειικά και τα νιτρικά δεν οξειδώνονται, οπότε στην άνοδο οξειδώνεται το νερό.';
    if ((st.T.Cl || 0) > 1e-6)
      return 'Τα χλωριούχα που έμειναν είναι πολύ αραιά για να οξειδωθούν: στην άνοδο οξειδώνεται πια το νερό και βγαίνει οξυγόνο.';
    return pH > 9
      ? 'Στην άνοδο οξειδώνονται τα ιόντα OH⁻ και βγαίνει οξυγόνο.'
      : 'Στην άνοδο οξειδώνεται το νερό και βγαίνει οξυγόνο.';
  }
  if (k === 'Cl')
    return 'Τα ιόντα Cl⁻ οξειδώνονται πριν από το νερό, γιατί το οξυγόνο θέλει μεγάλη υπέρταση στον γραφίτη: στην άνοδο βγαίνει χλώριο.';
  if (k === 'Br')
    return 'Τα ιόντα Br⁻ οξειδώνονται ευκολότερα από το νερό: σχηματίζεται βρώμιο, που μένει διαλυμένο και βάφει το διάλυμα πορτοκαλί.';
  if (k === 'I')
    return 'Τα ιόντα I⁻ οξειδώνονται πολύ εύκολα: σχηματίζεται ιώδιο, που μένει διαλυμένο και βάφει το διάλυμα καφέ.';
  return '';
}

const HYDROGEN_OXYGEN =
  'Το υδρογόνο με το οξυγόνο κάνουν εκρηκτικό μείγμα: γι’ αυτό τα δύο αέρια μαζεύονται σε χωριστούς σωλήνες.';

/** The explanation. @param {any} Y @param {any} cur @param {boolean} flows @param {boolean} young */
function explanation(Y, cur, flows, young) {
  if (!flows) {
    if (Y.r.id === 'water') {
      return '<p>Το καθαρό νερό δεν έχει σχεδόν καθόλου ιόντα, οπότε <b>δεν άγει το ρεύμα</b>. Για να γίνει ηλεκτρόλυση του νερού χρειάζεται λίγο οξύ ή άλας: διάλεξε H₂SO₄ ή Na₂SO₄.</p>';
    }
    return `<p>Η μπαταρία των ${num(Y.U, 1)} V <b>δεν φτάνει</b>: για αυτή την ηλεκτρόλυση χρειάζονται πάνω από ${num(cur.Emin, 1)} V.</p>`;
  }
  const eq = Electro.equations(cur);
  const unchanged =
    Y.an === 'C'
      ? 'Ό,τι ανάγεται στην κάθοδο ξαναοξειδώνεται στην άνοδο: συνολικά το διάλυμα μένει ίδιο.'
      : `${cap(ARTICLE[/** @type {keyof typeof ARTICLE} */ (Y.an)][0])} της ανόδου διαλύεται και αποτίθεται στην κάθοδο: το διάλυμα μένει ίδιο, σαν να μεταφέρεται το μέταλλο από τη μια ράβδο στην άλλη.`;
  const lines = [`<p class="el-eq">${eq.tot ? eqHtml(eq.tot) : unchanged}</p>`];
  const h2o2 = cur.c.k === 'H2' && cur.a.k === 'O2';
  if (young) {
    lines.push(
      '<p>Το ρεύμα διασπά το νερό: στον αρνητικό πόλο (κάθοδο) βγαίνει υδρογόνο και στον θετικό (άνοδο) οξυγόνο. Το οξύ ή το άλας δεν ξοδεύεται· βοηθά μόνο το νερό να άγει το ρεύμα.</p>',
    );
  } else {
    lines.push(`<p>Στην <b>κάθοδο</b> γίνεται αναγωγή: ${eqHtml(eq.red)}</p>`);
    lines.push(`<p>Στην <b>άνοδο</b> γίνεται οξείδωση: ${eqHtml(eq.ox)}</p>`);
    const why = [cathodeWhy(Y.st, cur.c.k, cur.pH), anodeWhy(Y.st, cur.a.k, cur.pH)].filter(Boolean).join(' ');
    if (why) lines.push(`<p class="el-why">${why}</p>`);
    if (cur.a.k === 'Cl') {
      lines.push(
        '<p class="el-note">Το χλώριο είναι τοξικό αέριο. Χωρίς διάφραγμα ένα μέρος του αντιδρά με το NaOH και δίνει χλωρίνη. Αυτό δεν υπολογίζεται.</p>',
      );
    }
  }
  if (h2o2) lines.push(`<p class="el-note">${HYDROGEN_OXYGEN}</p>`);
  return lines.join('');
}

/** Rows of the results table. @param {Record<string, number>} out */
function results(out) {
  const rows = [];
  for (const k in out) {
    const n = out[k];
    if (k[0] === '@') rows.push([`${show(k)} στην κάθοδο`, mass(n * Vintrix.SP[k].M)]);
    else if (k.startsWith('-@'))
      rows.push([`${show(k.slice(1))} που έφυγε από την άνοδο`, mass(n * Vintrix.SP[k.slice(1)].M)]);
    else if (k === 'I2' || k === 'Br2')
      rows.push([`Στο διάλυμα: ${PRODUCT[k]} ${show(k)}`, num(n * 1000, 2) + ' mmol']);
    else
      rows.push([
        `${PRODUCT[/** @type {keyof typeof PRODUCT} */ (k)]} ${Vintrix.fmt(k)}`,
        num(n * Electro.VM, 0) + ' mL',
      ]);
  }
  return rows;
}

/**
 * Builds the bench in its view once.
 * @param {HTMLElement} root
 * @param {{ bath: (i: number) => void, anode: (k: string) => void, volts: (u: number) => void,
 *   indicator: () => void, run: (s: number) => void, reset: () => void }} on
 */
export function mountEly(root, on) {
  const box = document.createElement('div');
  box.innerHTML = MARKUP;
  root.appendChild(box.firstElementChild);
  root.addEventListener('click', (ev) => {
    const b = /** @type {HTMLElement} */ (ev.target).closest('button');
    if (!b || /** @type {HTMLButtonElement} */ (b).disabled) return;
    const d = b.dataset;
    if (d.bath) on.bath(Number(d.bath));
    else if (d.an) on.anode(d.an);
    else if (d.u) on.volts(Number(d.u));
    else if (d.run) on.run(Number(d.run));
    else if (b.id === 'ely-ind') on.indicator();
    else if (b.id === 'ely-reset') on.reset();
  });
}

/**
 * Draws the electrolysis bench from the record Y.
 * @param {HTMLElement} root @param {any} Y @param {string[] | undefined} allowed the grade's baths
 */
export function drawEly(root, Y, allowed) {
  const $ = (/** @type {string} */ id) => /** @type {HTMLElement} */ (root.querySelector('#' + id));
  const young = !!allowed;
  const rows = Electro.BATHS.map((b, i) => [b, i]).filter(
    ([b]) => !allowed || allowed.includes(/** @type {any} */ (b)[0]),
  );
  $('ely-b').innerHTML = rows
    .map(([b, i]) => {
      const row = /** @type {any[]} */ (b);
      const f = Vintrix.fmt(row[2] || Vintrix.SHELF.find((r) => r.id === row[0])?.f || row[0]);
      const what =
        row[0] === 'water'
          ? '<small>καθαρό</small>'
          : young
            ? '<small>σε νερό</small>'
            : `<small>${num(row[1], 2)} M</small>`;
      return `<button type="button" data-bath="${i}" aria-pressed="${i === Y.i}">${f} ${what}</button>`;
    })
    .join('');
  for (const id of ['ely-al', 'ely-a', 'ely-ul', 'ely-u', 'ely-i']) $(id).hidden = young;
  for (const b of root.querySelectorAll('[data-an]'))
    b.setAttribute('aria-pressed', String(/** @type {HTMLElement} */ (b).dataset.an === Y.an));
  for (const b of root.querySelectorAll('[data-u]'))
    b.setAttribute('aria-pressed', String(Number(/** @type {HTMLElement} */ (b).dataset.u) === Y.U));
  $('ely-ind').setAttribute('aria-pressed', String(!!Y.ind));

  const cur = Electro.current(Y.st, Y.an, Y.U);
  const flows = (cur.I || 0) > FLOWS;
  svg($('ely-svg'), picture(Y, cur, flows));
  $('ely-svg').setAttribute('aria-label', `Ηλεκτρόλυση: ${Y.r.name}, άνοδος ${Y.an}, ${num(Y.U, 1)} V`);
  $('ely-mi').textContent = num(flows ? cur.I || 0 : 0, 2) + ' A';
  $('ely-mt').textContent = duration(Y.t);
  $('ely-mp').textContent = num(Y.st.eq.pH, 1);
  $('ely-ex').innerHTML = explanation(Y, cur, flows, young);

  const rows2 = results(Y.out);
  $('ely-t').innerHTML = rows2.length
    ? rows2.map(([a, b]) => `<tr><th scope="row">${a}</th><td>${b}</td></tr>`).join('')
    : '<tr><td colspan="2" class="el-none">Δεν πέρασε ακόμα ρεύμα.</td></tr>';
  const q = $('ely-q');
  q.hidden = Y.q <= 0;
  q.textContent = young
    ? 'Για κάθε όγκο οξυγόνου βγαίνει διπλάσιος όγκος υδρογόνου.'
    : `Φορτίο: ${num(Y.q, 0)} C, δηλαδή ${num((Y.q / Electro.F) * 1000, 2)} mmol ηλεκτρονίων.`;
  $('ely-msg').textContent = Y.msg || '';
  for (const b of root.querySelectorAll('button[data-run]')) /** @type {HTMLButtonElement} */ (b).disabled = !flows;
  /** @type {HTMLButtonElement} */ ($('ely-reset')).disabled = Y.t === 0;
}
