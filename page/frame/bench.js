// The bench registry: any bench's state by bench id, for sharing, documents and worksheets.
// A bench reached through its interface global reads null and ignores a set until that global exists;
// the two benches without an interface object register their accessors with Bench.reg.

const ui = (name) => (typeof window !== 'undefined' ? window[name] : undefined);

function via(name, get = 'get', set = 'set') {
  return {
    get: () => ui(name)?.[get]?.() ?? null,
    set: (r) => {
      ui(name)?.[set]?.(r);
    },
    has: () => !!ui(name),
  };
}

const none = () => ({ get: () => null, set: () => {}, has: () => false });

const GS = {
  potiri: via('Lab'),
  mpataria: via('ElUI', 'getG', 'setG'),
  ilektrolysi: via('ElUI', 'getY', 'setY'),
  taxytita: via('KinUI'),
  isorropia: none(),
  meigma: via('MixUI'),
  aeria: via('GasUI'),
  thermo: via('HeatUI'),
  organiki: via('OrgUI'),
  atomo: via('AtomUI'),
  kafsi: none(),
  solvo: via('SolveUI'),
};

function entry(id) {
  if (!Object.hasOwn(GS, id)) throw new Error('Bench: no bench with state named ' + id);
  return GS[id];
}

export const Bench = {
  GS,
  get(id) {
    return entry(id).get();
  },
  set(id, record) {
    entry(id).set(record);
  },
  /** For benches without an interface object (isorropia, kafsi): how the registry reads and writes them. */
  reg(id, get, set) {
    Object.assign(entry(id), { get, set, has: () => true });
  },
  /** Whether this build has the bench: its interface object exists, or it registered itself. */
  has(id) {
    return Object.hasOwn(GS, id) && GS[id].has();
  },
};
