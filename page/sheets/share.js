// @ts-check
// Bench snapshots as they travel in links and documents: packed text both ways, and the cleaning of
// a snapshot that came from outside. Everything from outside the page passes through here: a snapshot
// comes out of Share.state holding only values of the bench's own form, or Share.Bad is thrown.
// No DOM: the page's router and document part call this; Node's tests import it directly.
import { Vintrix } from '../beaker/vintrix.js';
import { CFG } from '../frame/grades.js';
import { Bench } from '../frame/bench.js';
import { Electro } from '../physchem/electro.js';
import { Equilibrium } from '../physchem/equilibrium.js';
import { CONCS } from '../physchem/el/gal.js';
import { ANODES, VOLTS } from '../physchem/el/ely.js';

// Bounds on what outside text may cost before it is refused: the packed text, the JSON it unpacks to,
// and the beaker steps replayed (each one an equilibrium solve).
const MAX_PACKED = 8 * 1024 * 1024; // characters
const MAX_JSON = 8 * 1024 * 1024; // bytes of UTF-8
const MAX_STEPS = 2000;
const MAX_ID = 40; // characters of a reagent id or a made-reagent text
const MAX_MADE_M = 10; // mol/L of a made solution

const MSG = {
  packed: 'Ο σύνδεσμος ή το αρχείο είναι κατεστραμμένο ή ελλιπές.',
  big: 'Ο σύνδεσμος ή το αρχείο είναι πολύ μεγάλο.',
  snap: 'Δεν περιέχει κατάσταση πάγκου.',
  version: 'Είναι από άλλη έκδοση της εφαρμογής και δεν διαβάζεται.',
  grade: 'Η τάξη του δεν υπάρχει.',
  bench: 'Ο πάγκος του δεν υπάρχει.',
  notInGrade: 'Ο πάγκος του δεν υπάρχει σε αυτή την τάξη.',
  noForm: 'Αυτός ο πάγκος δεν ανοίγει ακόμα από σύνδεσμο ή αρχείο.',
  state: 'Η κατάσταση του πάγκου δεν είναι σωστή.',
  steps: 'Έχει περισσότερα από ' + MAX_STEPS + ' βήματα.',
  step: (/** @type {number} */ n) => 'Το βήμα ' + n + ' του ποτηριού δεν είναι σωστό.',
  reagent: (/** @type {number} */ n) => 'Το βήμα ' + n + ' ρίχνει αντιδραστήριο που δεν υπάρχει.',
  app: 'Δεν είναι αρχείο πειράματος αυτής της εφαρμογής.',
  missing: 'Λείπει ο πάγκος ή η κατάστασή του.',
};

/** A snapshot, link or document that cannot be opened; its message is Greek, for the user. */
class Bad extends Error {
  /** @param {string} message */
  constructor(message) {
    super(message);
    this.name = 'Share.Bad';
  }
}

/**
 * @param {unknown} x
 * @returns {x is Record<string, any>}
 */
const isRecord = (x) => x !== null && typeof x === 'object' && !Array.isArray(x);

// --- base64url ------------------------------------------------------------------------------------

/** @param {Uint8Array} bytes */
function toB64url(bytes) {
  let bin = '';
  const CHUNK = 0x8000;
  for (let i = 0; i < bytes.length; i += CHUNK) bin += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  return btoa(bin).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

/** @param {string} text */
function fromB64url(text) {
  // A length of 1 modulo 4 is no base64 at all; atob would refuse it too, less clearly.
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) throw new Bad(MSG.packed);
  const bin = atob(text.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - (text.length % 4)) % 4));
  const out = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i++) out[i] = bin.charCodeAt(i);
  return out;
}

// --- compression ------------------------------------------------------------------------------------

const FORMAT = 'deflate-raw';
const canCompress = () => typeof CompressionStream === 'function' && typeof DecompressionStream === 'function';

/** @param {Uint8Array} bytes */
async function deflate(bytes) {
  const stream = new Blob([/** @type {BlobPart} */ (bytes)]).stream().pipeThrough(new CompressionStream(FORMAT));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

/**
 * Inflates at most MAX_JSON bytes: a small text that unpacks to gigabytes is refused on the way.
 * @param {Uint8Array} bytes
 */
async function inflate(bytes) {
  const reader = new Blob([/** @type {BlobPart} */ (bytes)])
    .stream()
    .pipeThrough(new DecompressionStream(FORMAT))
    .getReader();
  const parts = [];
  let size = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > MAX_JSON) {
        reader.cancel().catch(() => {});
        throw new Bad(MSG.big);
      }
      parts.push(value);
    }
  } catch (e) {
    if (e instanceof Bad) throw e;
    throw new Bad(MSG.packed);
  }
  const out = new Uint8Array(size);
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

// --- packed text ---------------------------------------------------------------------------------

/**
 * A record as packed text: "d." + base64url of its compressed UTF-8 JSON, or "j." + base64url of
 * the JSON itself ("=" padding left out in both).
 * @param {unknown} rec
 * @param {{ plain?: boolean }} [o] plain: the "j." form even where the page can compress
 * @returns {Promise<string>}
 */
async function pack(rec, o = {}) {
  const json = new TextEncoder().encode(JSON.stringify(rec));
  if (o.plain || !canCompress()) return 'j.' + toB64url(json);
  return 'd.' + toB64url(await deflate(json));
}

/**
 * The record of packed text; Share.Bad for text that is not packed, damaged or too large.
 * @param {unknown} text
 * @returns {Promise<unknown>}
 */
async function unpack(text) {
  if (typeof text !== 'string') throw new Bad(MSG.packed);
  if (text.length > MAX_PACKED) throw new Bad(MSG.big);
  const kind = text.slice(0, 2);
  if (kind !== 'd.' && kind !== 'j.') throw new Bad(MSG.packed);
  let bytes = fromB64url(text.slice(2));
  if (kind === 'd.') {
    if (!canCompress()) throw new Bad(MSG.packed);
    bytes = await inflate(bytes);
  } else if (bytes.length > MAX_JSON) throw new Bad(MSG.big);
  let json;
  try {
    json = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    return JSON.parse(json);
  } catch {
    throw new Bad(MSG.packed);
  }
}

// --- reagents ---------------------------------------------------------------------------------------

const MADE = /^([A-Za-z0-9]+)\/([A-Za-z0-9]+)\/([0-9]+(?:\.[0-9]+)?)$/;

/**
 * The reagent a beaker step names: a shelf id, or a made solution or solid by its text
 * cation/anion/molarity. Null for anything else (also for a pair that the maker cannot make).
 * @param {unknown} id
 */
function reag(id) {
  if (typeof id !== 'string' || id.length > MAX_ID) return null;
  const shelf = Vintrix.SHELF.find((r) => r.id === id);
  if (shelf) return shelf;
  const m = MADE.exec(id);
  if (!m || !Object.hasOwn(Vintrix.CAT, m[1]) || !Object.hasOwn(Vintrix.ANI, m[2])) return null;
  const M = Number(m[3]);
  if (!(M > 0) || M > MAX_MADE_M) return null;
  const r = Vintrix.make(m[1], m[2], M);
  return r ? { ...r, mk: id } : null;
}

// --- bench state forms ------------------------------------------------------------------------------

/** @param {unknown} x @returns {x is number} */
const finite = (x) => typeof x === 'number' && Number.isFinite(x);

/**
 * BeakerSteps {s: [["t", °C] | [reagent id, amount]]}: temperatures 0 to 100 °C, amounts positive,
 * reagents that the shelf or the maker gives.
 * @param {unknown} s
 */
function beakerSteps(s) {
  if (!isRecord(s) || !Array.isArray(s.s)) throw new Bad(MSG.state);
  if (s.s.length > MAX_STEPS) throw new Bad(MSG.steps);
  const out = s.s.map((/** @type {unknown} */ step, /** @type {number} */ i) => {
    const n = i + 1;
    if (!Array.isArray(step) || step.length !== 2) throw new Bad(MSG.step(n));
    const [what, x] = step;
    if (what === 't') {
      if (!finite(x) || x < 0 || x > 100) throw new Bad(MSG.step(n));
      return ['t', x];
    }
    if (!finite(x) || !(x > 0)) throw new Bad(MSG.step(n));
    if (!reag(what)) throw new Bad(MSG.reagent(n));
    return [what, x];
  });
  return { s: out };
}

/**
 * CellState {a: [metal, mol/L], b: [metal, mol/L]}: metals and concentrations that the battery
 * bench offers.
 * @param {unknown} s
 */
function cellState(s) {
  if (!isRecord(s)) throw new Bad(MSG.state);
  /** @param {unknown} side */
  const half = (side) => {
    if (!Array.isArray(side) || side.length !== 2) throw new Bad(MSG.state);
    const [m, c] = side;
    if (typeof m !== 'string' || !Object.hasOwn(Electro.METALS, m) || !CONCS.includes(c)) throw new Bad(MSG.state);
    return [m, c];
  };
  return { a: half(s.a), b: half(s.b) };
}

/**
 * BathState {i, an, U, ind}: a bath, anode and voltage that the electrolysis bench offers, and in a
 * grade with its own list of baths only one of those, with the graphite anode.
 * @param {unknown} s
 * @param {string} grade
 */
function bathState(s, grade) {
  if (!isRecord(s)) throw new Bad(MSG.state);
  const { i, an, U, ind } = s;
  if (!Number.isInteger(i) || !Electro.BATHS[i]) throw new Bad(MSG.state);
  if (!ANODES.some((a) => a[0] === an) || !VOLTS.includes(U) || typeof ind !== 'boolean') throw new Bad(MSG.state);
  const allowed = /** @type {Record<string, { baths?: string[] }>} */ (CFG)[grade].baths;
  if (allowed && (!allowed.includes(Electro.BATHS[i][0]) || an !== 'C')) throw new Bad(MSG.state);
  return { i, an, U, ind };
}

/**
 * The equilibrium bench's {id}: one of its systems.
 * @param {unknown} s
 */
function systemId(s) {
  if (!isRecord(s) || typeof s.id !== 'string' || !Object.hasOwn(Equilibrium.SYS, s.id)) throw new Bad(MSG.state);
  return { id: s.id };
}

/**
 * Each bench's state form: the cleaner takes the outside record and returns a fresh one holding only
 * what the bench reads, or throws Share.Bad. A bench of the registry without an entry here has no
 * form that could be checked, so its snapshots are refused.
 * @type {Record<string, (s: unknown, grade: string) => unknown>}
 */
const FORMS = {
  potiri: beakerSteps,
  mpataria: cellState,
  ilektrolysi: bathState,
  isorropia: systemId,
};

// --- snapshots ---------------------------------------------------------------------------------------

/**
 * A cleaned BenchSnapshot {v: 1, l, b, s} from an outside record; Share.Bad when it is not one of a
 * grade, a bench of that grade with a state, and a state of that bench's form.
 * @param {unknown} snap
 */
function state(snap) {
  if (!isRecord(snap)) throw new Bad(MSG.snap);
  if (snap.v !== 1) throw new Bad(MSG.version);
  const { l, b } = snap;
  if (typeof l !== 'string' || !Object.hasOwn(CFG, l)) throw new Bad(MSG.grade);
  if (typeof b !== 'string' || !Object.hasOwn(Bench.GS, b)) throw new Bad(MSG.bench);
  if (!(/** @type {Record<string, { bench: string[] }>} */ (CFG)[l].bench.includes(b))) throw new Bad(MSG.notInGrade);
  if (!Object.hasOwn(FORMS, b)) throw new Bad(MSG.noForm);
  return { v: 1, l, b, s: FORMS[b](snap.s, l) };
}

/**
 * A PexaDocument {app, v, l, b, s} as a cleaned snapshot: refused when its app is not `app` or it
 * lacks `b` or `s`, then cleaned as any snapshot.
 * @param {unknown} data the parsed document
 * @param {string} app the product's slug
 */
function doc(data, app) {
  if (!isRecord(data) || data.app !== app) throw new Bad(MSG.app);
  if (!Object.hasOwn(data, 'b') || !Object.hasOwn(data, 's')) throw new Bad(MSG.missing);
  return state(data);
}

export const Share = { Bad, pack, unpack, state, doc, reag, FORMS, MSG };
