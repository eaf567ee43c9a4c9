// The road of a bench snapshot into the page: a share link's "#s=" fragment, and every opened
// document, which the document part hands over as packed text. Registered on import, after the
// navigation's fragment listener (main.js imports this after frame/routes.js), so that the route of
// the fragment is settled when a snapshot is applied over it.
import { Share } from './share.js';
import { Level } from '../frame/level.js';
import { Bench } from '../frame/bench.js';
import { Nav } from '../frame/nav.js';

const SNAP = '#s=';

function replaceHash(hash) {
  try {
    history.replaceState(history.state, '', hash);
  } catch {
    /* keep the fragment */
  }
}

function apply(snap) {
  if (snap.l !== Level.id) Level.set(snap.l);
  Bench.set(snap.b, snap.s);
  replaceHash('#' + snap.b);
  Nav();
}

// Snapshots apply one after the other, in the order they came, whatever each waits for, and none
// before the page has drawn itself once (a document can arrive while the benches still mount).
let started;
let queue = new Promise((resolve) => {
  started = resolve;
});

export const Route = {
  /**
   * Opens packed text as a bench snapshot: the grade, the bench's state, and the bench shown.
   * Rejects with Share.Bad, and changes nothing, when the text is not a snapshot that can open.
   * @param {string} text packed text, without "#s="
   */
  go(text) {
    const run = queue.then(async () => apply(Share.state(await Share.unpack(text))));
    queue = run.catch(() => {});
    return run;
  },
};

function showBad(message) {
  const box = document.getElementById('shM');
  if (!box) return;
  box.textContent = message;
  box.hidden = false;
}

async function fromHash(before) {
  const hash = location.hash;
  if (!hash.startsWith(SNAP)) return;
  try {
    await Route.go(hash.slice(SNAP.length));
  } catch (e) {
    if (!(e instanceof Share.Bad)) throw e;
    // A link that cannot open leaves the page on the bench it showed before.
    replaceHash(before && !before.startsWith(SNAP) ? before : '#' + Nav.v);
    Nav();
    showBad(e.message);
  }
}

function hashOf(url) {
  const at = typeof url === 'string' ? url.indexOf('#') : -1;
  return at < 0 ? '' : url.slice(at);
}

if (typeof window !== 'undefined') {
  addEventListener('hashchange', (e) => {
    fromHash(hashOf(e.oldURL));
  });
}

/** Once, after the start-up routing: a page opened on a share link. */
export function startShare() {
  started();
  return fromHash('');
}
