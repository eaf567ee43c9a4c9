// The titration curve as SVG: pH against added volume, with the colour bands of the indicators present.
import { num } from './num.js';

/** Indicator colour-change ranges: id → [pH from, pH to, fill, name]. */
export const IR = {
  ph: [8.2, 10, '#f06bb4', 'Φαινολοφθαλεΐνη'],
  mo: [3.1, 4.4, '#f29a3a', 'Ηλιανθίνη'],
  li: [5, 8, '#a05ad6', 'Ηλιοτρόπιο'],
  bt: [6, 7.6, '#3aa6a0', 'Μπλε της βρωμοθυμόλης'],
};

const W = 360,
  H = 220,
  L = 34,
  R = 10,
  T = 10,
  B = 30;

/**
 * @param {Array<[number, number]>} pts [mL, pH]
 * @param {object} o {eqv: equivalence volumes, showEq: bool, ind: indicator id → drops, V: mL added}
 * @returns {string} SVG markup
 */
export function curveSVG(pts, o = {}) {
  const Vmax = (o.V || 0) > 25 || pts.some((p) => p[0] > 25) ? 50 : 25;
  const x = (v) => L + (v / Vmax) * (W - L - R);
  const y = (p) => T + (1 - Math.max(0, Math.min(14, p)) / 14) * (H - T - B);
  const out = [
    `<svg viewBox="0 0 ${W} ${H}" class="lab-curve" role="img" aria-label="Καμπύλη ογκομέτρησης: pH ως προς τα mL από την προχοΐδα">`,
  ];
  for (const id in o.ind || {}) {
    const b = IR[id];
    if (!b) continue;
    out.push(
      `<rect x="${L}" y="${y(b[1])}" width="${W - L - R}" height="${y(b[0]) - y(b[1])}" fill="${b[2]}" opacity="0.22"><title>${b[3]}: pH ${num(b[0], 1)}–${num(b[1], 1)}</title></rect>`,
    );
    out.push(`<text x="${W - R - 4}" y="${y(b[1]) + 10}" text-anchor="end" class="lab-band">${b[3]}</text>`);
  }
  for (let p = 0; p <= 14; p += 2) {
    out.push(`<line x1="${L}" x2="${W - R}" y1="${y(p)}" y2="${y(p)}" class="lab-grid"/>`);
    if (p % 4 === 0) out.push(`<text x="${L - 5}" y="${y(p) + 4}" text-anchor="end" class="lab-tick">${p}</text>`);
  }
  for (let v = 0; v <= Vmax; v += Vmax / 5) {
    out.push(`<line x1="${x(v)}" x2="${x(v)}" y1="${H - B}" y2="${H - B + 4}" class="lab-axis"/>`);
    out.push(`<text x="${x(v)}" y="${H - B + 15}" text-anchor="middle" class="lab-tick">${v}</text>`);
  }
  out.push(
    `<line x1="${L}" x2="${W - R}" y1="${H - B}" y2="${H - B}" class="lab-axis"/><line x1="${L}" x2="${L}" y1="${T}" y2="${H - B}" class="lab-axis"/>`,
  );
  out.push(`<text x="${(L + W - R) / 2}" y="${H - 3}" text-anchor="middle" class="lab-lab">mL από την προχοΐδα</text>`);
  out.push(`<text x="10" y="${T + 8}" class="lab-lab">pH</text>`);
  if (o.showEq) {
    for (const v of o.eqv || []) {
      out.push(
        `<line x1="${x(v)}" x2="${x(v)}" y1="${T}" y2="${H - B}" class="lab-eqv"><title>Ισοδύναμο σημείο: ${num(v, 1)} mL</title></line>`,
      );
    }
  }
  if (pts.length) {
    out.push(
      `<polyline class="lab-line" points="${pts.map((p) => x(p[0]).toFixed(1) + ',' + y(p[1]).toFixed(1)).join(' ')}"/>`,
    );
    const l = pts[pts.length - 1];
    out.push(`<circle class="lab-dot" cx="${x(l[0]).toFixed(1)}" cy="${y(l[1]).toFixed(1)}" r="3.5"/>`);
  }
  out.push('</svg>');
  return out.join('');
}
