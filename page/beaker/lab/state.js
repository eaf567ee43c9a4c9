// The beaker bench's limits, messages and the small record helpers that its parts share.
import { clone } from '../../lib/clone.js';

export const MAXV = 0.25; // L
export const BMAX = 50; // mL in the burette
export const HIST = 60;
export const LOGN = 12;
export const RUN_MS = 90;
export const RUN_ML = 0.25;
export const AM = { l: [1, 5, 10, 25, 50], s: [0.1, 0.5, 1, 2, 5], i: [1, 2, 3, 5, 10] };

export const MSG = {
  full: 'Το ποτήρι δεν χωράει τόσο υγρό (έως 250 mL).',
  noconv: 'Η μηχανή δεν βρήκε ισορροπία για αυτό το μείγμα· το ποτήρι έμεινε όπως ήταν.',
  noliquid: 'Ρίξε πρώτα ένα υγρό στο ποτήρι.',
  burEmpty: 'Η προχοΐδα άδειασε (50 mL).',
  burFull: 'Το ποτήρι γέμισε.',
  nomake: 'Αυτό το ζεύγος ιόντων δεν δίνει ένωση που να φτιάχνεται στο εργαστήριο. Διάλεξε άλλο.',
  burFrom: 'Από την προχοΐδα: ',
};

/** An empty trace: reagents poured, gases that left, events, the amounts and the steps that replay them. */
export const emptyTrace = () => ({ p: [], gas: {}, evs: 0, a: [], s: [] });

/** Keeps a beaker, its log and its trace for undo; the oldest go beyond HIST. */
export function pushHistory(b, st, log, tr) {
  b.hist.push([st, log.slice(), clone(tr)]);
  if (b.hist.length > HIST) b.hist.shift();
}

// Observations as one sentence: "Σχηματίζεται λευκό ίζημα· βγαίνουν φυσαλίδες."
function sentence(obs) {
  if (!obs.length) return 'Καμία ορατή αλλαγή.';
  const t = obs.join('· ');
  return t[0].toUpperCase() + t.slice(1) + '.';
}

/** The log entry of a step in the ion exercise: what is seen, in words, and no equation. */
export function observedEntry(I, title, before, res) {
  return { title, ev: [], notes: [], bad: [], txt: sentence(I.observe(before, res)), lz: null, fresh: true };
}
