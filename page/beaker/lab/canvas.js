// The animated drawing of the beaker: liquid colour and level ease towards the state, short cues
// (a drop, bubbles, falling solid, a flame) fade out, and solids sit at the bottom.
// It only reads the state it is given; redrawing from the same state gives the same picture.

const MAXML = 250;
const FILL = 0.84; // share of the glass that the 250 mL fill
const DECAY = { drop: 2, bub: 0.14, fall: 0.3, flame: 0.5 }; // per second

function lum([r, g, b]) {
  return 0.3 * r + 0.59 * g + 0.11 * b;
}
const rgb = (c, a = 1) => `rgba(${c[0] | 0},${c[1] | 0},${c[2] | 0},${a})`;
function hex(h, dflt = [244, 244, 240]) {
  const m = /^#?([0-9a-f]{6})$/i.exec(h || '');
  if (!m) return dflt;
  const n = parseInt(m[1], 16);
  return [n >> 16, (n >> 8) & 255, n & 255];
}
// A fixed pseudo-random sequence, so that chunks and bubbles do not jump between frames.
const jit = (i, s = 1) => {
  const x = Math.sin(i * 12.9898 + s * 78.233) * 43758.5453;
  return x - Math.floor(x);
};

/**
 * @param {HTMLCanvasElement} cv
 * @param {object} o {V: the beaker engine, reduced: () => boolean}
 */
export function createBeaker(cv, o) {
  const V = o.V;
  const reduced = o.reduced || (() => false);
  const darkStage = o.dark || (() => false);
  const cur = { col: [190, 228, 252], lvl: 0 };
  const tgt = { col: [190, 228, 252], lvl: 0 };
  const cue = { drop: 0, bub: 0, fall: 0, flame: 0 };
  let fallCol = [240, 240, 240];
  let scene = { sed: [], chunks: [], heaps: [], empty: true };
  let raf = 0,
    last = null,
    t = 0;

  /**
   * Takes a new state; anim tells what just happened ({res, pour, heat}).
   * @param {object} st BeakerState
   * @param {object|null} anim
   */
  function show(st, anim) {
    tgt.col = st.V > 0 && st.eq ? V.color(st) : [190, 228, 252];
    tgt.lvl = Math.min(1, (st.V * 1000) / MAXML);
    const sed = [];
    for (const id in (st.eq && st.eq.s) || {}) {
      const sp = V.SP[id];
      const g = st.eq.s[id] * (sp ? sp.M : 100);
      if (g > 1e-4) sed.push({ col: hex(sp && sp.col), g });
    }
    const chunks = [];
    const heaps = [];
    for (const id in st.in || {}) {
      const sp = V.SP[id] || {};
      const g = st.in[id] * (sp.M || 50);
      if (g <= 1e-4) continue;
      if (sp.metal) chunks.push({ col: hex(sp.col, [170, 170, 175]), n: Math.max(1, Math.min(9, Math.round(g * 4))) });
      else sed.push({ col: hex(sp.col, [60, 55, 50]), g });
    }
    for (const p of st.dry || []) {
      const h = p.hs;
      const sp = h && h.ph ? V.SP[h.ph] : null;
      heaps.push({ col: hex(sp && sp.col, [245, 245, 245]) });
      for (const id in p.in || {}) {
        const s2 = V.SP[id] || {};
        if (s2.metal)
          chunks.push({
            col: hex(s2.col, [170, 170, 175]),
            n: Math.max(1, Math.min(9, Math.round(p.in[id] * (s2.M || 50) * 4))),
          });
      }
    }
    scene = { sed, chunks: chunks.slice(0, 9), heaps, empty: !(st.V > 0) };
    // An emptied beaker keeps nothing of the last experiment: no bubbles, flame or falling solid.
    if (!(st.V > 0) && !(st.dry && st.dry.length)) for (const k in cue) cue[k] = 0;
    if (anim && anim.res) {
      const rep = anim.res.rep;
      if (anim.pour) cue.drop = 1;
      if (rep && (rep.ev || []).some((e) => e.type === 'ppt')) {
        cue.fall = 1;
        const e = rep.ev.find((x) => x.type === 'ppt');
        fallCol = hex(V.SP[e.id] && V.SP[e.id].col);
      }
      const gas = rep ? Object.values(rep.gas || {}).reduce((a, b) => a + b, 0) : 0;
      if (gas > 0) cue.bub = Math.min(1, 0.25 + 60 * gas);
      if (anim.heat && st.t > 25.05) cue.flame = 1;
    }
    if (reduced()) {
      cur.col = tgt.col.slice();
      cur.lvl = tgt.lvl;
      for (const k in cue) cue[k] = 0;
    }
    kick();
  }

  function moving() {
    return (
      Math.abs(cur.lvl - tgt.lvl) > 1e-3 ||
      cur.col.some((c, i) => Math.abs(c - tgt.col[i]) > 0.5) ||
      Object.values(cue).some((c) => c > 0)
    );
  }

  function kick() {
    if (raf) return;
    last = null;
    const loop = (now) => {
      raf = 0;
      step(now);
      if (moving()) raf = requestAnimationFrame(loop);
    };
    if (typeof requestAnimationFrame === 'function') raf = requestAnimationFrame(loop);
    else step(0);
  }

  /** Advances the animation to a time (ms) and draws one frame. */
  function step(now) {
    const dt = last === null ? 0 : Math.min(0.05, Math.max(0, (now - last) / 1000));
    last = now;
    t += dt;
    if (reduced()) {
      cur.col = tgt.col.slice();
      cur.lvl = tgt.lvl;
      for (const k in cue) cue[k] = 0;
    } else {
      const k = 1 - Math.exp(-4 * dt);
      cur.lvl += (tgt.lvl - cur.lvl) * k;
      for (let i = 0; i < 3; i++) cur.col[i] += (tgt.col[i] - cur.col[i]) * k;
      for (const c in cue) cue[c] = Math.max(0, cue[c] - DECAY[c] * dt);
    }
    draw();
  }

  function draw() {
    const dpr = Math.min(3, (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1);
    const cw = cv.clientWidth || 300,
      ch = cv.clientHeight || 260;
    if (cv.width !== Math.round(cw * dpr) || cv.height !== Math.round(ch * dpr)) {
      cv.width = Math.round(cw * dpr);
      cv.height = Math.round(ch * dpr);
    }
    const g = cv.getContext('2d');
    if (!g) return;
    g.setTransform(dpr, 0, 0, dpr, 0, 0);
    g.clearRect(0, 0, cw, ch);
    const bw = Math.min(cw * 0.72, ch * 0.8);
    const x0 = (cw - bw) / 2,
      x1 = x0 + bw;
    const top = ch * 0.06,
      bot = ch * 0.82;
    const inner = bot - top;

    // flame under the beaker
    if (cue.flame > 0) {
      const f = cue.flame;
      const cx = cw / 2,
        fy = bot + 6;
      const fh = (ch - fy - 4) * (0.5 + 0.5 * f);
      g.fillStyle = `rgba(60,110,255,${0.75 * f})`;
      g.beginPath();
      g.moveTo(cx - 16, ch - 4);
      g.quadraticCurveTo(cx - 10, ch - 4 - fh * 0.6, cx, ch - 4 - fh);
      g.quadraticCurveTo(cx + 10, ch - 4 - fh * 0.6, cx + 16, ch - 4);
      g.fill();
      g.fillStyle = `rgba(255,170,40,${0.8 * f})`;
      g.beginPath();
      g.moveTo(cx - 7, ch - 4);
      g.quadraticCurveTo(cx, ch - 4 - fh * 0.9, cx + 7, ch - 4);
      g.fill();
    }

    // the glass is clear: white behind it, so that a nearly colourless liquid still shows
    g.fillStyle = 'rgba(255,255,255,0.85)';
    g.fillRect(x0, top, bw, inner);

    // liquid
    const lh = cur.lvl * FILL * inner;
    const ly = bot - lh;
    if (lh > 0.5) {
      const grd = g.createLinearGradient(0, ly, 0, bot);
      grd.addColorStop(0, rgb(cur.col.map((c) => c * 0.94)));
      grd.addColorStop(1, rgb(cur.col.map((c) => c * 0.82)));
      g.fillStyle = grd;
      g.fillRect(x0 + 2, ly, bw - 4, lh - 2);
      g.strokeStyle = 'rgba(40,90,160,0.55)';
      g.lineWidth = 1.5;
      g.beginPath();
      g.moveTo(x0 + 2, ly);
      g.lineTo(x1 - 2, ly);
      g.stroke();
    }

    // sediment: layers proportional to mass
    const mass = scene.sed.reduce((a, s) => a + s.g, 0);
    if (mass > 0) {
      const total = Math.min(lh > 0 ? lh / 2 : 14, 7 + 17 * Math.sqrt(mass));
      let y = bot - 2;
      for (const s of scene.sed) {
        const h = (total * s.g) / mass;
        g.fillStyle = rgb(s.col);
        g.beginPath();
        g.moveTo(x0 + 2, y);
        g.lineTo(x0 + 2, y - h);
        g.quadraticCurveTo(cw / 2, y - h - 3, x1 - 2, y - h);
        g.lineTo(x1 - 2, y);
        g.closePath();
        g.fill();
        // an edge, so that a white solid still shows on a pale liquid
        g.strokeStyle = 'rgba(70,75,85,0.7)';
        g.lineWidth = 1;
        g.beginPath();
        g.moveTo(x0 + 2, y - h);
        g.quadraticCurveTo(cw / 2, y - h - 3, x1 - 2, y - h);
        g.stroke();
        y -= h;
      }
    }

    // metal chunks
    let ci = 0;
    for (const m of scene.chunks) {
      for (let i = 0; i < m.n && ci < 9; i++, ci++) {
        const cx = x0 + 14 + jit(ci) * (bw - 28),
          s = 5 + jit(ci, 2) * 5;
        g.fillStyle = rgb(m.col);
        g.strokeStyle = 'rgba(40,40,50,0.55)';
        g.beginPath();
        g.moveTo(cx - s, bot - 2);
        g.lineTo(cx - s * 0.6, bot - 2 - s * 1.1);
        g.lineTo(cx + s * 0.7, bot - 2 - s * 0.9);
        g.lineTo(cx + s, bot - 2);
        g.closePath();
        g.fill();
        g.stroke();
      }
    }

    // dry portions as heaps
    scene.heaps.forEach((hp, i) => {
      const cx = x0 + bw * (0.3 + 0.4 * ((i * 0.37) % 1)),
        w = bw * 0.22;
      g.fillStyle = rgb(hp.col);
      g.strokeStyle = 'rgba(90,90,90,0.5)';
      g.beginPath();
      g.moveTo(cx - w / 2, bot - 2);
      g.quadraticCurveTo(cx, bot - 2 - w * 0.7, cx + w / 2, bot - 2);
      g.closePath();
      g.fill();
      g.stroke();
    });

    // falling solid
    if (cue.fall > 0 && lh > 4) {
      g.fillStyle = rgb(fallCol, Math.min(1, cue.fall * 1.2));
      for (let i = 0; i < 26; i++) {
        const px = x0 + 6 + jit(i, 3) * (bw - 12);
        const py = ly + ((jit(i, 4) + (1 - cue.fall) * 1.5) % 1) * (lh - 4);
        g.fillRect(px, py, 2.2, 2.2);
      }
    }

    // bubbles
    if (cue.bub > 0 && lh > 4) {
      g.strokeStyle = `rgba(255,255,255,${Math.min(1, cue.bub + 0.2)})`;
      const n = Math.round(4 + 22 * cue.bub);
      for (let i = 0; i < n; i++) {
        const px = x0 + 8 + jit(i, 5) * (bw - 16);
        const py = bot - 4 - ((jit(i, 6) + t * (0.5 + jit(i, 7))) % 1) * (lh - 6);
        g.beginPath();
        g.arc(px, py, 1.5 + jit(i, 8) * 2.5, 0, Math.PI * 2);
        g.stroke();
      }
    }

    // a drop falling in
    if (cue.drop > 0) {
      const dy = top - 18 + (1 - cue.drop) * (ly - top + 18);
      g.fillStyle = 'rgba(120,170,230,0.85)';
      g.beginPath();
      g.arc(cw / 2, dy, 4, 0, Math.PI * 2);
      g.fill();
    }

    // glass and graduation
    // On the dark stage the glass and its marks are drawn light, or they would vanish into it.
    const night = darkStage();
    g.strokeStyle = night ? 'rgba(205,215,230,0.9)' : 'rgba(70,80,95,0.85)';
    g.lineWidth = 2;
    g.beginPath();
    g.moveTo(x0 - 6, top);
    g.quadraticCurveTo(x0, top, x0, top + 8);
    g.lineTo(x0, bot - 6);
    g.quadraticCurveTo(x0, bot, x0 + 6, bot);
    g.lineTo(x1 - 6, bot);
    g.quadraticCurveTo(x1, bot, x1, bot - 6);
    g.lineTo(x1, top);
    g.stroke();
    g.fillStyle = 'rgba(255,255,255,0.18)';
    g.fillRect(x0 + 6, top + 10, 6, inner - 22);
    const dark = lum(cur.col) < 120;
    g.lineWidth = 1;
    g.font = '10px sans-serif';
    g.textAlign = 'left';
    for (const ml of [50, 100, 150, 200]) {
      const y = bot - (ml / MAXML) * FILL * inner;
      const under = y > ly && lh > 0.5;
      const c = (under && dark) || (!under && night) ? 'rgba(255,255,255,0.9)' : 'rgba(60,70,85,0.85)';
      g.strokeStyle = c;
      g.fillStyle = c;
      g.beginPath();
      g.moveTo(x0 + 1, y);
      g.lineTo(x0 + 12, y);
      g.stroke();
      g.fillText(String(ml), x0 + 15, y + 3.5);
    }
  }

  return {
    show,
    step,
    draw,
    moving,
    get cue() {
      return cue;
    },
    get cur() {
      return cur;
    },
  };
}
