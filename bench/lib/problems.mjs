// Requests to the problem solver that the benchmarks time, as `Solve.run` takes them: the heaviest
// of each mode (a limiting reagent with purity and yield, a buffer, a mixture of acid and base).
export const PROBLEMS = {
  rx: {
    m: 'rx',
    q: {
      E: { L: ['CaCO3', 'HCl'], R: ['CaCl2', 'H2O', 'CO2'] },
      given: [
        { i: 0, u: 'g', v: 25 },
        { i: 1, u: 'sol', v: 100, v2: 2 },
      ],
      pur: { i: 0, p: 80 },
      yld: 90,
      want: [{ i: 4, u: 'gas' }],
    },
  },
  sub: { m: 'sub', q: { f: 'CO2', given: { V: 11.2 }, want: ['m', 'N', 'w'], stp: true } },
  solSol: { m: 'sol', sb: 'sol', q: { f: 'HCl', u: 'ww', given: { C: 36.5, V: 1000, d: 1.2 }, want: ['M'] } },
  solDil: { m: 'sol', sb: 'dil', q: { u: 'M', given: { C1: 2, V1: 200, C2: 0.5 }, want: ['Vw'] } },
  solMix: { m: 'sol', sb: 'mix', q: { u: 'M', given: { C1: 1, V1: 200, C2: 0.5, V2: 300 }, want: ['C3'] } },
  phOne: { m: 'ph', q: { mode: 'one', s: [{ f: 'CH3COONa', C: 0.1 }] } },
  phSame: {
    m: 'ph',
    q: {
      mode: 'same',
      s: [
        { f: 'NH3', C: 0.2 },
        { f: 'NH4Cl', C: 0.1 },
      ],
    },
  },
  phMix: {
    m: 'ph',
    q: {
      mode: 'mix',
      K: 1e-5,
      s: [
        { f: 'CH3COOH', C: 0.1, V: 50 },
        { f: 'NaOH', C: 0.1, V: 25 },
      ],
    },
  },
};
