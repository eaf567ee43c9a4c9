// @ts-check
// A bench's style sheet, put in the head once however often the bench mounts.

/**
 * Adds a style element with this id and text to the head, unless one with the id is there.
 * @param {string} id @param {string} css
 */
export function addStyle(id, css) {
  if (document.getElementById(id)) return;
  const s = document.createElement('style');
  s.id = id;
  s.textContent = css;
  document.head.appendChild(s);
}
