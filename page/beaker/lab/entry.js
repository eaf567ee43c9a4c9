// The log entry of one change of the beaker: the explained reactions at the depth of the grade,
// what happened when nothing reacted, the notes on heat, pH and the model's limits, and the safety notes.
// Pure: reads the engine's report and tables, never the document.
import { num, fixed, sci, grams } from './num.js';
import { Ident } from '../ident.js';

export { MINOR_SET as MINOR } from '../engine/species.js';

const GAS = {
  CO2g: 'διοξείδιο του άνθρακα',
  SO2g: 'διοξείδιο του θείου',
  NH3g: 'αμμωνία',
  Cl2g: 'χλώριο',
  '!H2': 'υδρογόνο',
  '!O2': 'οξυγόνο',
  '!NO': 'μονοξείδιο του αζώτου',
};

// Why each gas leaves, for the full explanation.
const GAS_WHY = {
  CO2g: 'Το ανθρακικό οξύ που σχηματίζεται διασπάται σε CO₂ και νερό· το CO₂ ξεπερνά τη διαλυτότητά του (περίπου 0,034 mol/L) και φεύγει.',
  SO2g: 'Το θειώδες οξύ διασπάται σε SO₂ και νερό· το SO₂ ξεπερνά τη διαλυτότητά του και φεύγει.',
  NH3g: 'Τα ιόντα αμμωνίου γίνονται αμμωνία· όταν το διάλυμα ζεσταθεί ή κορεστεί, η αμμωνία φεύγει ως αέριο.',
  Cl2g: 'Το χλώριο ξεπερνά τη διαλυτότητά του στο νερό και φεύγει ως αέριο.',
};

// Complex ions: what binds to what.
const CX = {
  CuN4: 'Η αμμωνία δένει τα ιόντα χαλκού σε βαθύ μπλε σύμπλοκο.',
  AgN2: 'Η αμμωνία δένει τα ιόντα αργύρου σε ευδιάλυτο σύμπλοκο.',
  ZnN4: 'Η αμμωνία δένει τα ιόντα ψευδαργύρου σε ευδιάλυτο σύμπλοκο.',
  FeSCN: 'Τα θειοκυανικά ιόντα δένονται με τον σίδηρο(III) σε κόκκινο σύμπλοκο.',
  I3: 'Το ιώδιο δένεται με ιωδιούχα και διαλύεται.',
  Cr2O7: 'Σε όξινο διάλυμα δύο χρωμικά ιόντα ενώνονται σε ένα πορτοκαλί διχρωμικό.',
  AlOH4: 'Το υδροξείδιο του αργιλίου είναι επαμφοτερίζον: με περίσσεια βάσης δίνει ευδιάλυτο σύμπλοκο.',
  ZnOH4: 'Το υδροξείδιο του ψευδαργύρου είναι επαμφοτερίζον: με περίσσεια βάσης δίνει ευδιάλυτο σύμπλοκο.',
  CrOH4: 'Το υδροξείδιο του χρωμίου(III) είναι επαμφοτερίζον: με περίσσεια βάσης δίνει πράσινο σύμπλοκο.',
  PbOH3: 'Το υδροξείδιο του μολύβδου είναι επαμφοτερίζον: με περίσσεια βάσης δίνει ευδιάλυτο σύμπλοκο.',
};

const NOBLE = { Cu: 'Ο χαλκός', Ag: 'Ο άργυρος' };
/** The acid-base indicators, as a sentence names them. */
const INDICATOR = { ph: 'η φαινολοφθαλεΐνη', li: 'το ηλιοτρόπιο', bt: 'το μπλε της βρωμοθυμόλης', mo: 'η ηλιανθίνη' };
const METAL_NAME = {
  Na: 'Το νάτριο',
  Ca: 'Το ασβέστιο',
  Mg: 'Το μαγνήσιο',
  Al: 'Το αργίλιο',
  Zn: 'Ο ψευδάργυρος',
  Fe: 'Ο σίδηρος',
  Pb: 'Ο μόλυβδος',
  Cu: 'Ο χαλκός',
  Ag: 'Ο άργυρος',
};

export const TXT = {
  dry: 'Στεγνό στερεό στο ποτήρι. Ρίξε κάποιο υγρό για να αντιδράσει.',
  dilution: 'Αραίωση: οι συγκεντρώσεις μικραίνουν.',
  water: 'Μόνο νερό στο ποτήρι: δεν υπάρχει κάτι να αντιδράσει.',
  none: 'Καμία ορατή αντίδραση: τα ιόντα μένουν διαλυμένα μαζί.',
  insoluble: 'Το στερεό διαλύεται ελάχιστα στο νερό και μένει στον πάτο του ποτηριού.',
  first: 'Ένα διάλυμα μόνο του δεν αντιδρά: ρίξε κάτι ακόμη.',
  limit: 'Όριο της μηχανής: ',
  hot: 'Εξώθερμη μεταβολή: η θερμοκρασία ανέβηκε κατά ',
  cold: 'Ενδόθερμη μεταβολή: η θερμοκρασία έπεσε κατά ',
  hotHidden:
    'Εξώθερμη μεταβολή: η αντίδραση ελευθέρωσε θερμότητα που μόνη της θα ανέβαζε τη θερμοκρασία κατά {x} °C, αλλά η ανάμειξη με το κρυότερο υγρό τη συγκράτησε.',
  coldHidden:
    'Ενδόθερμη μεταβολή: η αντίδραση απορρόφησε θερμότητα που μόνη της θα κατέβαζε τη θερμοκρασία κατά {x} °C, αλλά η ανάμειξη με το θερμότερο υγρό τη συγκράτησε.',
  boil: 'Το διάλυμα βράζει. Η εξάτμιση νερού δεν υπολογίζεται.',
  na: 'Το νάτριο με νερό αντιδρά πολύ βίαια και το υδρογόνο μπορεί να αναφλεγεί.',
  so2: 'Το SO₂ είναι τοξικό και πνιγηρό.',
  no: 'Το NO γίνεται στον αέρα καστανό NO₂, τοξικό αέριο: μόνο σε απαγωγό.',
  cl2: 'Το χλώριο είναι τοξικό αέριο: μόνο σε απαγωγό και σε μικρές ποσότητες.',
  h2: 'Το υδρογόνο με τον αέρα σχηματίζει εκρηκτικό μείγμα: μακριά από φλόγες.',
  agn: 'Αμμωνιακό διάλυμα αργύρου δεν φυλάσσεται: με τον καιρό σχηματίζει εκρηκτικές ενώσεις. Πέτα το αμέσως.',
  pb: 'Οι ενώσεις του μολύβδου είναι τοξικές: γάντια, και τα απόβλητα σε ειδικό δοχείο.',
  cr: 'Οι ενώσεις του εξασθενούς χρωμίου είναι τοξικές και καρκινογόνες: γάντια, και τα απόβλητα σε ειδικό δοχείο.',
};

/** The Greek text of one reagent for titles: its name and amount ("Υδροχλωρικό οξύ 1 M, 25 mL"). */
export function label(V, r, amount) {
  const unit = r.kind === 'l' ? 'mL' : r.kind === 's' ? 'g' : 'σταγόνες';
  const f = r.sh || r.f;
  // The bench writes a molarity one way everywhere: mol/L.
  const molar = r.kind === 'l' && r.M > 0 ? ' ' + num(r.M, 3) + '\u00a0mol/L' : '';
  return `${r.name}${f ? ' (' + V.fmt(f) + ')' : ''}${molar}, ${num(amount, 2)} ${unit}`;
}

/** Formula text of a species id, for display. */
function sf(V, id) {
  const s = V.SP[id];
  return s ? V.fmt(s.f) : id;
}

/** log10 Ksp at 25 °C: the table's log K is written against H⁺, so a hydroxide adds 14 per OH⁻ (Kw). */
export function logKsp(sp) {
  const h = sp.c && sp.c.H < 0 ? sp.c.H : 0;
  return sp.lk + 14 * h;
}

/** The main species of one side of a half-reaction: not the protons beside it, but H⁺ when alone. */
function main(side) {
  for (const k in side) if (k !== 'H') return k;
  return 'H' in side ? 'H' : null;
}

/**
 * The form of a half-reaction's species that the event's own equation writes (Cr₂O₇²⁻ for the chromate
 * of the table in acid, SO₂ for sulfite): the one on that side sharing its characteristic element.
 */
function asWritten(V, id, side) {
  if (!id || !side || id in side) return id;
  const key = (x) => Object.keys((V.SP[x] && V.SP[x].el) || {}).filter((el) => el !== 'H' && el !== 'O');
  const want = key(id);
  if (!want.length) return id;
  return Object.keys(side).find((k) => key(k).some((el) => want.includes(el))) || id;
}

function redoxTexts(V, e, st, deep) {
  const H = V.HALF || {};
  const ho = H[e.o],
    hr = H[e.r];
  const L = (e.eq && e.eq.L) || null,
    R = (e.eq && e.eq.R) || null;
  const oOx = ho ? asWritten(V, main(ho.ox), L) : null,
    oRed = ho ? asWritten(V, main(ho.red), R) : null;
  const rOx = hr ? asWritten(V, main(hr.ox), R) : null,
    rRed = hr ? asWritten(V, main(hr.red), L) : null;
  const f = (id) => (id ? sf(V, id) : 'H₂O');
  const metalR = rRed && rRed.startsWith('@') ? rRed.slice(1) : null;
  const metalO = oRed && oRed.startsWith('@') ? oRed.slice(1) : null;
  const waterReacts = e.eq && e.eq.L && 'H2O' in e.eq.L && !('H' in e.eq.L);
  let what;
  if (metalR && e.o === 'H') {
    what = waterReacts
      ? `${METAL_NAME[metalR] || f(rRed)} αντιδρά με το νερό και ελευθερώνεται υδρογόνο.`
      : `${METAL_NAME[metalR] || f(rRed)} διαλύεται στο οξύ και ελευθερώνεται υδρογόνο.`;
  } else if (metalR && metalO) {
    what = `${METAL_NAME[metalR] || f(rRed)} διαλύεται και αποτίθεται μεταλλικός ${metalO === 'Ag' ? 'άργυρος' : metalO === 'Cu' ? 'χαλκός' : f(oRed)}.`;
  } else if (e.cat) {
    what = 'Το υπεροξείδιο του υδρογόνου διασπάται: βγαίνει οξυγόνο.';
  } else {
    what = `Οξειδοαναγωγή: το ${f(oOx)} ανάγεται σε ${f(oRed)} και το ${f(rRed)} οξειδώνεται σε ${f(rOx)}.`;
  }
  let why;
  if (e.o === 'P' && e.r === 'O2') {
    why =
      deep >= 2
        ? `Το H₂O₂ είναι ταυτόχρονα οξειδωτικό (E° = ${num(e.Eo, 2)} V) και αναγωγικό (E° = ${num(e.Er, 2)} V): ένα μόριο παίρνει ηλεκτρόνια από ένα άλλο.`
        : 'Το H₂O₂ οξειδώνει και ανάγει τον εαυτό του.';
    if (e.cat) why += ` Καταλύτης είναι το ${V.fmt(e.cat)}.`;
  } else if (deep >= 2) {
    if (waterReacts && metalR) {
      why =
        'Το νερό τραβά ηλεκτρόνια πιο δυνατά: E° = −0,83 V σε βασικό διάλυμα, έναντι ' +
        `${num(e.Er, 2)} V για το ${f(rOx)}/${f(rRed)}.`;
    } else {
      why =
        `Το ζεύγος ${f(oOx)}/${f(oRed)} (E° = ${num(e.Eo, 2)} V) έχει μεγαλύτερο δυναμικό από το ${f(rOx)}/${f(rRed)} ` +
        `(E° = ${num(e.Er, 2)} V): το οξειδωτικό παίρνει ηλεκτρόνια από το αναγωγικό.`;
    }
    if (e.cat) why += ` Καταλύτης είναι το ${V.fmt(e.cat)}.`;
  } else {
    why =
      waterReacts && metalR
        ? 'Το μέταλλο είναι πολύ δραστικό: δίνει ηλεκτρόνια ακόμη και στο νερό.'
        : metalR && e.o === 'H'
          ? 'Το μέταλλο είναι δραστικότερο από το υδρογόνο.'
          : metalR && metalO
            ? 'Το δραστικότερο μέταλλο δίνει ηλεκτρόνια στα ιόντα του λιγότερο δραστικού.'
            : 'Μεταφέρονται ηλεκτρόνια από το αναγωγικό στο οξειδωτικό.';
    if (e.cat) why += ` Καταλύτης: ${V.fmt(e.cat)}.`;
  }
  return [what, why];
}

/** [what happens, why] for one event at a grade depth. */
export function explain(V, e, st, deep, hydronium = false) {
  const full = deep >= 2;
  switch (e.type) {
    case 'raw':
      return [
        `Το ${V.fmt(e.f)} διαλύεται στο νερό.`,
        full
          ? 'Το στερεό διίσταται στα ιόντα του, που σκορπίζουν ανάμεσα στα μόρια του νερού.'
          : 'Το στερεό χωρίζεται σε ιόντα.',
      ];
    case 'ppt': {
      const sp = V.SP[e.id] || {};
      const cn = sp.cname || 'λευκό';
      let what = `Σχηματίζεται ${cn} ίζημα ${sf(V, e.id)}`;
      const mol = st && st.eq && st.eq.s ? st.eq.s[e.id] : 0;
      if (full && mol > 0 && sp.M) what += ` (${grams(mol * sp.M)})`;
      what += '.';
      const why =
        full && Number.isFinite(sp.lk)
          ? `Το ${sf(V, e.id)} είναι δυσδιάλυτο (Ksp = ${sci(10 ** logKsp(sp))} στους 25 °C): τα ιόντα του ξεπερνούν το γινόμενο διαλυτότητας και ενώνονται σε στερεό.`
          : `Το ${sf(V, e.id)} δεν διαλύεται στο νερό, γι’ αυτό καθιζάνει.`;
      return [what, why];
    }
    case 'gas': {
      const n = GAS[e.id] || sf(V, e.id);
      const what = `Βγαίνει αέριο: ${n} (${sf(V, e.id)}).`;
      return [
        what,
        full
          ? GAS_WHY[e.id] || 'Το αέριο ξεπερνά τη διαλυτότητά του και φεύγει.'
          : 'Το αέριο δεν χωρά στο διάλυμα και φεύγει.',
      ];
    }
    case 'cplx':
      // An equation that takes the complex apart (its ammonia to ammonium) is no complex forming.
      if (e.eq && e.eq.L && e.id in e.eq.L) {
        return [
          `Το σύμπλοκο ιόν ${sf(V, e.id)} διασπάται.`,
          full
            ? 'Τα ιόντα που το δένουν δεσμεύονται αλλού, οπότε το μεταλλικό ιόν ελευθερώνεται.'
            : 'Το σύμπλοκο χαλάει.',
        ];
      }
      return [`Σχηματίζεται το σύμπλοκο ιόν ${sf(V, e.id)}.`, CX[e.id] || 'Τα ιόντα δένονται σε ευδιάλυτο σύμπλοκο.'];
    case 'ab': {
      const strong = e.a === 'H' || e.b === 'OH';
      const what = strong ? 'Εξουδετέρωση.' : 'Αντίδραση οξέος με βάση.';
      let why = 'Μεταφορά πρωτονίου από οξύ σε βάση.';
      // Named as the equation beside it writes them: H₃O⁺ where hydronium is written.
      const giver = hydronium && e.a === 'H' ? 'H3O' : e.a;
      if (full && e.a && e.b) why += ` Το ${sf(V, giver)} δίνει πρωτόνιο στο ${sf(V, e.b)}.`;
      return [what, why];
    }
    case 'redox':
      return redoxTexts(V, e, st, deep);
    default: {
      // Dissolving solids and the dichromate/chromate shift carry the engine's own tags; tell them by shape.
      if (e.id === 'CrO4' && e.eq && e.eq.L && 'Cr2O7' in e.eq.L) {
        return [
          'Τα πορτοκαλί διχρωμικά γίνονται κίτρινα χρωμικά.',
          full
            ? 'Σε βασικό διάλυμα η ισορροπία Cr₂O₇²⁻ + H₂O ⇌ 2CrO₄²⁻ + 2H⁺ πάει προς τα δεξιά: οι βάσεις παίρνουν τα H⁺.'
            : 'Στη βάση τα διχρωμικά γίνονται χρωμικά.',
        ];
      }
      if (e.id && V.SP[e.id] && V.SP[e.id].kind === 's') return dissolve(V, e, full);
      return ['Αντίδραση.', ''];
    }
  }
}

function dissolve(V, e, full) {
  const L = (e.eq && e.eq.L) || {};
  const R = (e.eq && e.eq.R) || {};
  const f = sf(V, e.id);
  const cx = Object.keys(R).find((k) => CX[k]);
  const newSolid = Object.keys(R).find((k) => V.SP[k] && V.SP[k].kind === 's');
  if (newSolid && !('H' in L) && !('NH3' in L)) {
    const ns = V.SP[newSolid];
    const to = `${ns.cname ? ns.cname + ' ' : ''}${sf(V, newSolid)}`;
    const heat = newSolid === 'CuO';
    return [
      `Το ίζημα ${f} μετατρέπεται σε ${to}.`,
      heat
        ? full
          ? 'Με τη θέρμανση το υδροξείδιο του χαλκού χάνει νερό και γίνεται οξείδιο του χαλκού(II).'
          : 'Με τη θέρμανση χάνει νερό.'
        : full
          ? `Το ${sf(V, newSolid)} είναι πιο δυσδιάλυτο από το ${f}, οπότε τα ιόντα περνούν σε αυτό.`
          : 'Γίνεται άλλο, πιο δυσδιάλυτο στερεό.',
    ];
  }
  const what = `Το ίζημα ${f} διαλύεται${e.left > 1e-8 ? ' εν μέρει' : ''}${cx ? ` και σχηματίζεται το σύμπλοκο ιόν ${sf(V, cx)}` : ''}.`;
  let why;
  if ('H' in L || 'H3O' in L)
    why = full
      ? `Τα H⁺ του οξέος δεσμεύουν τα ανιόντα του ${f} (σε νερό ή ασθενές οξύ), οπότε το στερεό διαλύεται.`
      : 'Το οξύ το διαλύει.';
  else if ('NH3' in L)
    why = full
      ? `Η αμμωνία δένει το μεταλλικό ιόν σε σύμπλοκο και το ${f} διαλύεται.`
      : 'Η αμμωνία σχηματίζει σύμπλοκο και το διαλύει.';
  else if ('OH' in L)
    why = full
      ? `Το ${f} είναι επαμφοτερίζον: με περίσσεια OH⁻ γίνεται ευδιάλυτο σύμπλοκο ανιόν.`
      : 'Η περίσσεια βάσης το διαλύει.';
  else
    why = full
      ? 'Με περισσότερο νερό ή λιγότερα κοινά ιόντα, το γινόμενο των ιόντων πέφτει κάτω από το Ksp.'
      : 'Το διάλυμα το διαλύει.';
  return [what, why];
}

/** Whether an event has an equation that counts as an explained reaction. */
export function hasEquation(e) {
  return !!(e.mol || (e.eq && e.eq.L && Object.keys(e.eq.L).length));
}

/**
 * One event as [equation text, what, why, ionic equation or ""].
 * @param {object} V the beaker engine
 * @param {object} e a ReactionEvent
 * @param {object} st the state after
 * @param {object} cfg the grade's GradeConfig
 * @param {string} grade the grade id (hydronium is written at l3)
 */
export function eventRow(V, e, st, cfg, grade) {
  const hyd = grade === 'l3' && e.type === 'ab' && !!V.h3o;
  const [what, why] = explain(V, e, st, cfg.deep ?? 0, hyd);
  if (e.type === 'raw') return ['', what, why, ''];
  // A gas leaving the solution it was dissolved in (NH₃ → NH₃↑) is told in words, not as a reaction.
  if (e.type === 'gas' && e.eq && !e.mol && sameSubstance(V, e.eq)) return ['', what, why, ''];
  let ionic = '';
  if (e.eq) ionic = V.eqText(hyd ? V.h3o(e.eq) : e.eq);
  const mol = e.mol && !e.same ? e.mol : '';
  if (mol) return [mol, what, why, cfg.ion ? ionic : ''];
  return [ionic, what, why, ''];
}

/** Whether an equation only moves one substance from one side to the other (NH₃ → NH₃↑). */
function sameSubstance(V, eq) {
  const l = Object.keys(eq.L || {});
  const r = Object.keys(eq.R || {});
  const f = (id) => (V.SP[id] ? V.SP[id].f : id);
  return l.length === 1 && r.length === 1 && f(l[0]) === f(r[0]);
}

/** pKw at a temperature from the water ion product's formation data (van 't Hoff). */
export function pKw(V, t) {
  const oh = V.SP && V.SP.OH;
  const lb = oh && Number.isFinite(oh.lb) ? oh.lb : -14;
  const dH = oh && Number.isFinite(oh.dH) ? oh.dH : 55.83;
  const tau = (1 / (t + 273.15) - 1 / 298.15) / 0.008314;
  return -(lb * Math.LN10 - dH * tau) / Math.LN10;
}

/** Whether the solution holds ions of a metal (not only H⁺ and ammonium). */
function metalIons(V, st) {
  const aq = (st.eq && st.eq.aq) || {};
  return Object.keys(aq).some((id) => {
    const sp = V.SP[id];
    return (
      sp && sp.q > 0 && aq[id] > 1e-7 && Object.keys(sp.el || {}).some((e) => !['H', 'N', 'O', 'C', 'S'].includes(e))
    );
  });
}

/**
 * The sentence for an indicator that changed colour with this change, at the grade's depth, or ''.
 * The words are those of the indicator alone, so another coloured ion does not hide the change.
 */
export function indicatorChange(before, st, deep) {
  if (!st.eq || !before || !before.eq || !(st.V > 0)) return '';
  for (const id of Object.keys(INDICATOR)) {
    const drops = (st.ind || {})[id];
    if (!(drops > 0) || !((before.ind || {})[id] > 0)) continue;
    const word = (/** @type {any} */ b) =>
      Ident.hue({ V: b.V, ind: { [id]: drops }, eq: { aq: {}, s: {}, pH: b.eq.pH } });
    const w0 = word(before);
    const w1 = word(st);
    if (w0 === w1) continue;
    const name = INDICATOR[id];
    let t = `Ο δείκτης (${name.replace(/^(η|το) /, '')}) άλλαξε χρώμα: το διάλυμα από ${w0} έγινε ${w1}.`;
    if (deep >= 1) {
      const pH = st.eq.pH;
      const kind = pH < 6.5 ? 'όξινο' : pH > 7.5 ? 'βασικό' : 'σχεδόν ουδέτερο';
      t += ` Τώρα το διάλυμα είναι ${kind} (pH ${fixed(pH, 1)}).`;
    }
    return t;
  }
  return '';
}

/** Why nothing happened, when a change gave no events. */
function quiet(V, ctx) {
  const { r, before, st } = ctx;
  const pH = st.eq ? st.eq.pH : 7;
  if (r && r.inn && r.inn.startsWith('@')) {
    const m = r.inn.slice(1);
    if (NOBLE[m]) {
      return (
        `${NOBLE[m]} δεν αντιδρά: είναι λιγότερο δραστικός από το υδρογόνο` +
        (metalIons(V, st) ? ' και από τα μεταλλικά ιόντα του διαλύματος.' : '.')
      );
    }
    if (m === 'Al')
      return 'Το αργίλιο καλύπτεται από ένα λεπτό, συμπαγές στρώμα οξειδίου που το προστατεύει: δεν φαίνεται αντίδραση.';
    if (pH > 5 && pH < 9)
      return `${METAL_NAME[m] || m} αντιδρά με το νερό τόσο αργά που σε ουδέτερο διάλυμα δεν φαίνεται τίποτα.`;
    return `${METAL_NAME[m] || m} δεν βρίσκει εδώ κάτι να αναγάγει.`;
  }
  const onlyWater =
    !Object.keys(st.T || {}).some((k) => k !== 'H' && st.T[k] > 1e-9) && Math.abs((st.T || {}).H || 0) < 1e-9;
  if (onlyWater && !Object.keys(st.in || {}).length) return TXT.water;
  if (r && r.id === 'water' && before && before.V > 0) return TXT.dilution;
  if (before && !(before.V > 0) && !Object.keys(before.in || {}).length) return TXT.first;
  // A solid that stays a solid: nothing dissolved, so saying the ions stay dissolved would be wrong.
  if (r && r.kind === 's' && r.f && Object.keys((st.eq && st.eq.s) || {}).some((id) => V.SP[id] && V.SP[id].f === r.f))
    return TXT.insoluble;
  return TXT.none;
}

/**
 * Builds the LogEntry of one committed change.
 * @param {object} V the beaker engine
 * @param {object} o {title, res: PourResult, r: the poured reagent or null, before: state before,
 *   cfg, grade, heat: true for heating or cooling, poured: Set of the formulas of solids poured from the
 *   shelf so far, sodium: bool}
 */
export function buildEntry(V, o) {
  const { res, cfg } = o;
  const st = res.st;
  const rep = res.rep;
  const deep = cfg.deep ?? 0;
  const entry = { title: o.title, ev: [], notes: [], bad: [], txt: '', lz: null, fresh: true };
  if (res.dry) {
    entry.txt = TXT.dry;
    return entry;
  }
  if (!rep) {
    if (o.r && o.r.kind === 'i')
      entry.txt = st.V > 0 ? 'Ο δείκτης ανακατεύεται με το διάλυμα.' : 'Ο δείκτης περιμένει κάποιο υγρό στο ποτήρι.';
    return entry;
  }
  for (const e of rep.ev || []) {
    const row = eventRow(V, e, st, cfg, o.grade);
    // Marble from the shelf is no precipitate, whatever becomes of it.
    if (o.poured && e.id && V.SP[e.id] && o.poured.has(V.SP[e.id].f))
      row[1] = row[1].replace(/^Το ίζημα /, 'Το στερεό ');
    // The engine may report one reaction as two events (a solid dissolving, a complex forming): write it once.
    if (row[0] && entry.ev.some((r) => r[0] === row[0])) continue;
    entry.ev.push(row);
  }
  const ind = indicatorChange(o.before, st, deep);
  if (!entry.ev.length && !o.heat) entry.txt = ind || quiet(V, { r: o.r, before: o.before, st });
  else if (ind) entry.notes.push(ind);
  if (o.heat && !entry.ev.length)
    entry.txt = o.cool ? 'Το διάλυμα κρύωσε· καμία αντίδραση.' : 'Το διάλυμα ζεστάθηκε· καμία αντίδραση.';

  // Heat of the change, told in the thermometer's own tenths: mixing with a liquid at another
  // temperature can hide part of the reaction's heat, and then the note says so instead of a rise or
  // fall that the student never saw.
  if (Math.abs(rep.dT || 0) > 0.4) {
    const tenths = (/** @type {number} */ t) => Math.round(t * 10);
    const seen = (tenths(st.t) - tenths(o.before?.t ?? 25)) / 10;
    if (Math.sign(seen) === Math.sign(rep.dT))
      entry.notes.push((rep.dT > 0 ? TXT.hot : TXT.cold) + num(Math.abs(seen), 1) + ' °C.');
    else entry.notes.push((rep.dT > 0 ? TXT.hotHidden : TXT.coldHidden).replace('{x}', num(Math.abs(rep.dT), 1)));
  }
  // Neutral is pH 7 only at 25 °C
  if (cfg.pH && st.eq && Math.abs(st.t - 25) >= 3) {
    const half = pKw(V, st.t) / 2;
    if (Math.abs(st.eq.pH - half) < 0.06 && Math.abs(half - 7) > 0.04) {
      entry.notes.push(
        `Στους ${num(st.t, 1)} °C το ουδέτερο διάλυμα έχει pH ${num(half, 2)}, όχι 7: η ιοντική ισορροπία του νερού αλλάζει με τη θερμοκρασία.`,
      );
    }
  }
  if (!o.heat && st.t >= 99.9) entry.notes.push(TXT.boil);
  const lim = V.limits ? V.limits(st) : [];
  for (const n of lim) {
    // The youngest grades that read explanations are spared the ionic-strength caveat.
    if (deep === 1 && /ενεργότητ/.test(n)) continue;
    entry.notes.push(TXT.limit + n);
  }
  entry.bad = safety(V, o, st, rep);
  return entry;
}

/** Safety notes of one change. */
export function safety(V, o, st, rep) {
  const gas = rep.gas || {};
  const bad = [];
  if (o.sodium) bad.push(TXT.na);
  if ((gas['!NO'] || 0) > 1e-5) bad.push(TXT.no);
  if ((gas.SO2g || 0) > 0) bad.push(TXT.so2);
  if ((gas.Cl2g || 0) > 0) bad.push(TXT.cl2);
  if ((gas['!H2'] || 0) > 1e-4) bad.push(TXT.h2);
  const aq = (st.eq && st.eq.aq) || {};
  if ((st.T.Ag || 0) > 1e-9 && (st.T.NH3 || 0) > 1e-9 && (aq.AgN2 || 0) > 1e-4) bad.push(TXT.agn);
  if (
    (st.T.Pb || 0) > 1e-9 ||
    Object.keys((st.eq && st.eq.s) || {}).some((k) => /Pb/.test(k)) ||
    (st.in || {})['@Pb'] > 0
  )
    bad.push(TXT.pb);
  if ((st.T.CrO4 || 0) > 1e-9) bad.push(TXT.cr);
  return bad;
}
