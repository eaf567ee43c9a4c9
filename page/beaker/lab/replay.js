// The bench as steps: what it holds as a BeakerSteps record, and replaying one (or a suggested
// experiment) through the bench's own pour and heat.
import { clone } from '../../lib/clone.js';

/**
 * @param {object} b the bench state
 * @param {object} o the bench's options (see createCore)
 * @param {object} k the bench's actions, read when called
 */
export function createReplay(b, o, k) {
  const V = o.V;

  function reagOf(id) {
    if (o.reag) {
      const r = o.reag(id);
      // a made reagent keeps travelling as its text, whoever rebuilt it
      if (r) return r.g === 'x' && !r.mk && String(id).includes('/') ? { ...r, mk: id } : r;
    }
    const s = V.SHELF.find((r) => r.id === id);
    if (s) return s;
    const m = /^([A-Za-z0-9]+)\/([A-Za-z0-9]+)\/([0-9.]+)$/.exec(String(id));
    if (m && m[1] in V.CAT && m[2] in V.ANI) {
      const r = V.make(m[1], m[2], Number(m[3]));
      if (r) return { ...r, mk: id };
    }
    return null;
  }

  function get() {
    if (b.ex) return null;
    if (!b.tr.s.length) return null;
    return { s: clone(b.tr.s) };
  }

  /** Replays a BeakerSteps record; steps that cannot be replayed (unknown reagent, heat on nothing) are skipped. */
  function set(rec) {
    k.reset();
    const steps = rec && Array.isArray(rec.s) ? rec.s : [];
    for (const s of steps) {
      if (!Array.isArray(s) || s.length < 2) continue;
      if (s[0] === 't') {
        const T = Number(s[1]);
        if (b.st.eq && Number.isFinite(T)) k.heatTo(Math.max(0, Math.min(100, T)));
        continue;
      }
      const amount = Number(s[1]);
      if (!(amount > 0) || !Number.isFinite(amount)) continue;
      const r = reagOf(s[0]);
      if (r) k.pour(r, amount);
    }
    k.setMsg(null);
  }

  /** Runs a suggested experiment: its pours in order, each through the bench's pour. */
  function runIdea(steps) {
    for (const [id, a] of steps) {
      if (id === 't') {
        k.heatTo(a);
        continue;
      }
      const r = reagOf(id);
      if (!r || !k.pour(r, a)) return false;
    }
    return true;
  }

  return { reagOf, get, set, runIdea };
}
