// Small drawing helpers shared by the two electrochemistry benches.

/** Escapes a text for HTML. @param {unknown} s */
const esc = (s) =>
  String(s ?? '').replace(
    /[&<>"']/g,
    (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c] || c,
  );

/** An equation for HTML: a coefficient stays on the line of what it counts. @param {string} s */
export const eqHtml = (s) => esc(s).replace(/(\d) /g, '$1&nbsp;');

/** CSS colour of an [r, g, b] triple. @param {number[]} c */
export const rgb = (c) => `rgb(${c.map((x) => Math.round(Math.min(255, Math.max(0, x)))).join(',')})`;

/** Replaces an SVG element's content with markup built by the bench. @param {Element} el @param {string} body */
export function svg(el, body) {
  el.innerHTML = body;
}
