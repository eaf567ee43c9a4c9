// Edge fades on rows that scroll sideways: a fade shows on each side where more content lies.
export const SX = '.tabs,.items,.bnav,#oL,.srow,.ptw';
const SLACK = 2; // px of overflow or scroll that do not count (sub-pixel layout and rounding)

/** Puts sxl/sxr on one row from its scroll geometry. */
export function fade(row) {
  const over = row.scrollWidth - row.clientWidth;
  const on = over > SLACK;
  row.classList.toggle('sxl', on && row.scrollLeft > SLACK);
  row.classList.toggle('sxr', on && over - row.scrollLeft > SLACK);
}

let queued = false;
function all() {
  if (queued) return;
  queued = true;
  requestAnimationFrame(() => {
    queued = false;
    for (const row of document.querySelectorAll(SX)) fade(row);
  });
}

export function setupFades() {
  addEventListener('resize', all);
  addEventListener('load', all);
  addEventListener('hashchange', all);
  // A panel that slides open changes which rows overflow once its transition ends.
  document.addEventListener('transitionend', all);
  // Class changes are left out: the fades themselves change classes.
  new MutationObserver(all).observe(document.body, {
    childList: true,
    subtree: true,
    characterData: true,
    attributes: true,
    attributeFilter: ['hidden', 'style'],
  });
  document.addEventListener(
    'scroll',
    (e) => {
      const row = e.target;
      if (row instanceof Element && row.matches(SX)) fade(row);
    },
    { capture: true, passive: true },
  );
  all();
}

/** The web version's offline cache; the desktop bridge script takes service workers away first. */
export function registerWorker() {
  if (!document.querySelector('meta[name="kx-sw"]')) return;
  if (!('serviceWorker' in navigator)) return;
  if (location.protocol !== 'https:' && location.hostname !== 'localhost') return;
  addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  });
}
