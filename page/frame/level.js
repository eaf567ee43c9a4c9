// The current grade, its listeners and the deep-link parser.
import { CFG } from './grades.js';

const KEY = 'pexaLevel';
const DEEP = /^#\/(b|g|l1|l2|l3)(?:\/([a-z]+))?$/;

let current = 'g';

function store(id) {
  try {
    localStorage.setItem(KEY, id);
  } catch {
    /* the grade then lasts for this page only */
  }
}

export const Level = {
  CFG,
  fn: [],
  get id() {
    return current;
  },
  get c() {
    return CFG[current];
  },

  /** Makes a grade current and runs every listener, also when the grade is unchanged. */
  set(id) {
    if (!Object.hasOwn(CFG, id)) return;
    current = id;
    store(id);
    for (const f of Level.fn) f(id);
  },

  /** "#/l3/thermo" -> ['l3', 'thermo']; a bench the grade lacks gives the grade's first bench. */
  parseHash(text) {
    const m = DEEP.exec(text ?? '');
    if (!m) return null;
    const bench = CFG[m[1]].bench;
    return [m[1], m[2] && bench.includes(m[2]) ? m[2] : bench[0]];
  },
};

// The grade at load, settled before any bench module reads it.
function atLoad() {
  if (typeof window === 'undefined') return;
  try {
    const saved = localStorage.getItem(KEY);
    if (saved && Object.hasOwn(CFG, saved)) current = saved;
  } catch {
    /* unreadable storage: keep the default */
  }
  const deep = Level.parseHash(location.hash);
  if (!deep) return;
  current = deep[0];
  store(current);
  try {
    history.replaceState(history.state, '', '#' + deep[1]);
  } catch {
    /* keep the fragment */
  }
}
atLoad();
