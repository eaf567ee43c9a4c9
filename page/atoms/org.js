// @ts-check
// The organic engine: molecule graph, groups and series, isomers and Greek IUPAC names.
// Pure data in, data out; no DOM.
import { VAL, add, bond, copy, count, deg, del, formula, key, nb, nH, parse, path, same } from './org/graph.js';
import { groups, series, stable } from './org/groups.js';
import { isomers, name, trivial } from './org/namer.js';
import { balance } from './org/balance.js';
import { cond } from './org/cond.js';

export const Org = {
  VAL,
  parse,
  copy,
  add,
  del,
  bond,
  nb,
  nH,
  deg,
  path,
  key,
  same,
  count,
  formula,
  groups,
  stable,
  series,
  isomers,
  name,
  trivial,
  balance,
  cond,
};
