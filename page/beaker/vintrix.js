// @ts-check
// The beaker engine: one object of plain data and pure operations, assembled from its parts.
import { AW, parse, molar, fmt } from './engine/formula.js';
import { SP, COMP, SHELF, CAT, ANI } from './engine/data.js';
import { make } from './engine/data-make.js';
import { equil } from './engine/solver.js';
import { HALF, PAIR } from './engine/redox.js';
import { empty, portion, pour, settle, heatTo, _clone } from './engine/ops.js';
import { eqText, h3o, limits } from './engine/explain.js';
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
  _clone,
};
