// Gas equilibria for the Le Chatelier bench: five equilibria, their K from the thermodynamic table,
// and what happens to the amounts when a student disturbs one. Pure: states in, new states out.

const R = 8.314; // J/(mol·K)
const RL = 0.0831446; // L·bar/(mol·K), for Kc and the pressure

// Standard enthalpy of formation (kJ/mol) and standard entropy (J/(mol·K)) at 298 K.
const THERMO = {
  N2: [0, 191.6],
  H2: [0, 130.7],
  NH3: [-45.9, 192.8],
  N2O4: [9.16, 304.4],
  NO2: [33.2, 240.1],
  I2: [62.4, 260.7],
  HI: [26.5, 206.6],
  CO: [-110.5, 197.7],
  H2O: [-241.8, 188.8],
  CO2: [-393.5, 213.8],
};

const SYS = {
  nh3: {
    name: 'Σύνθεση αμμωνίας',
    L: { N2: 1, H2: 3 },
    R: { NH3: 2 },
    T: [300, 400, 500, 600],
    t: 400,
    V: 10,
    n: { N2: 10, H2: 30, NH3: 0 },
    add: 10,
  },
  no2: {
    name: 'Διάσπαση του τετροξειδίου του αζώτου',
    L: { N2O4: 1 },
    R: { NO2: 2 },
    T: [0, 25, 60, 90],
    t: 25,
    V: 1,
    n: { N2O4: 0.05, NO2: 0 },
    add: 0.03,
  },
  hi: {
    name: 'Σύνθεση υδροϊωδίου',
    L: { H2: 1, I2: 1 },
    R: { HI: 2 },
    T: [300, 400, 450, 600],
    t: 450,
    V: 10,
    n: { H2: 1, I2: 1, HI: 0 },
    add: 1,
  },
  co: {
    name: 'Αντίδραση μετατόπισης του υδραερίου',
    L: { CO: 1, H2O: 1 },
    R: { CO2: 1, H2: 1 },
    T: [300, 500, 700, 900],
    t: 500,
    V: 10,
    n: { CO: 1, H2O: 1, CO2: 0, H2: 0 },
    add: 1,
  },
  scn: {
    name: 'Σχηματισμός θειοκυανιούχου σιδήρου(III) σε διάλυμα',
    L: { Fe: 1, SCN: 1 },
    R: { FeSCN: 1 },
    T: [25],
    t: 25,
    V: 0.1,
    n: { Fe: 1e-4, SCN: 1e-4, FeSCN: 0 },
    add: 1e-4,
    aq: true,
    K: 890,
  },
};

const row = (sys) => (typeof sys === 'string' ? SYS[sys] : sys);

/** Stoichiometric numbers: reactants negative, products positive. */
function nu(sys) {
  const s = row(sys);
  const out = {};
  for (const [k, c] of Object.entries(s.L)) out[k] = -c;
  for (const [k, c] of Object.entries(s.R)) out[k] = c;
  return out;
}

function sum(sys, f) {
  let a = 0;
  for (const [k, v] of Object.entries(nu(sys))) a += v * f(k);
  return a;
}

/** Change in moles of gas, Σν. */
const dn = (sys) => sum(sys, () => 1);

/** Standard reaction enthalpy in kJ (0 for the solution row, whose K is fixed). */
const dH = (sys) => (row(sys).aq ? 0 : sum(sys, (k) => THERMO[k][0]));

const dS = (sys) => sum(sys, (k) => THERMO[k][1]);

/** Kc at t °C: ΔG° = ΔH° − TΔS°, Kp = e^(−ΔG°/RT), Kc = Kp·(RT)^(−Δn). */
function K(sys, t) {
  const s = row(sys);
  if (s.aq) return s.K;
  const T = t + 273.15;
  const G = 1000 * dH(s) - T * dS(s);
  return Math.exp(-G / (R * T)) * (RL * T) ** -dn(s);
}

/** ln of the concentration quotient; an absent species counts as 1e-300 mol so the log stays finite. */
function lnQ(sys, n, V) {
  return sum(sys, (k) => Math.log(Math.max(n[k] ?? 0, 1e-300) / V));
}

function at(v, n, x) {
  const out = { ...n };
  for (const [k, c] of Object.entries(v)) out[k] = Math.max(0, (n[k] ?? 0) + c * x);
  return out;
}

/** The equilibrium amounts from n at volume V and t °C: bisection on the extent, 200 halvings. */
function solve(sys, n, V, t) {
  const s = row(sys);
  const v = nu(s);
  let lo = -Infinity;
  let hi = Infinity;
  for (const [k, c] of Object.entries(v)) {
    const a = n[k] ?? 0;
    if (c > 0) lo = Math.max(lo, -a / c);
    else hi = Math.min(hi, a / -c);
  }
  const lk = Math.log(K(s, t));
  for (let i = 0; i < 200; i++) {
    const mid = (lo + hi) / 2;
    if (lnQ(s, at(v, n, mid), V) < lk) lo = mid;
    else hi = mid;
  }
  const x = (lo + hi) / 2;
  return { n: at(v, n, x), x };
}

const copy = (st) => ({ id: st.id, n: { ...st.n }, V: st.V, T: st.T });

/** The vessel of a system at equilibrium from its starting amounts, volume and default temperature. */
function start(id) {
  const s = SYS[id];
  return { id, n: solve(s, s.n, s.V, s.t).n, V: s.V, T: s.t };
}

/**
 * One disturbance and where it leads: `now` the disturbed vessel, `eq` its new equilibrium, Q and K
 * at the moment of the disturbance, `dir` +1 (to the right), −1 or 0 (no shift).
 */
function act(state, action) {
  const s = SYS[state.id];
  const now = copy(state);
  const a = action || {};
  if (a.k === 'add' && a.sp in now.n) now.n[a.sp] += s.add;
  else if (a.k === 'rem' && a.sp in now.n) now.n[a.sp] *= 0.4;
  else if (a.k === 'V' && a.f > 0) now.V *= a.f;
  else if (a.k === 'T' && Number.isFinite(a.t)) now.T = a.t;
  const k = K(s, now.T);
  const q = Math.exp(lnQ(s, now.n, now.V));
  const r = solve(s, now.n, now.V, now.T);
  const eq = { ...copy(now), n: r.n };
  const total = Object.values(now.n).reduce((a, b) => a + b, 0);
  const still = Math.abs(lnQ(s, now.n, now.V) - Math.log(k)) < 1e-6 || Math.abs(r.x) < 1e-7 * total;
  return { now, eq, Q: q, K: k, dir: still ? 0 : Math.sign(r.x), x: r.x };
}

/** Total pressure in bar. */
function P(state) {
  const total = Object.values(state.n).reduce((a, b) => a + b, 0);
  return (total * RL * (state.T + 273.15)) / state.V;
}

export const Equilibrium = { R, RL, THERMO, SYS, nu, dn, dH, dS, K, lnQ, solve, start, act, P };
