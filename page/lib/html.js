// @ts-check
// Text that goes into markup: names, formulas and captions may hold any character.

/** @type {Record<string, string>} */
const ENTITY = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

/**
 * The text as it reads in HTML, in element content and in quoted attributes alike.
 * @param {unknown} text null and undefined are empty
 */
export function escapeHtml(text) {
  return String(text ?? '').replace(/[&<>"']/g, (c) => ENTITY[c]);
}
