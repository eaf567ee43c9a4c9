// @ts-check
// The beaker engine: one object of plain data and pure operations, assembled from its parts.
import { AW, parse, molar, fmt } from './engine/formula.js';
import { SP, COMP, SHELF, CAT, ANI, HALF } from './engine/data.js';
import { make } from './engine/data-make.js';
import { equil } from './engine/solver.js';
import { PAIR } from './engine/redox.js';
import { settle } from './engine/settle.js';
import { empty, portion, pour, heatTo } from './engine/ops.js';
import { clone } from '../lib/clone.js';
import { eqText, h3o } from './engine/equations.js';
import { limits } from './engine/limits.js';
import { color } from './engine/color.js';

export const Vintrix = {
  settle,
  SP,
  COMP,
  HALF,
  PAIR,
  SHELF,
  CAT,
  ANI,
  AW,
  parse,
  equil,
  empty,
  portion,
  pour,
  heatTo,
  limits,
  color,
  make,
  fmt,
  eqText,
  h3o,
  molar,
  _clone: clone,
};
