// @ts-check
// The beaker engine: one object of plain data and pure operations, assembled from its parts.
import { AW, parse, molar, fmt } from './engine/formula.js';
import { SP, COMP, SHELF, CAT, ANI } from './engine/data.js';
import { make } from './engine/data-make.js';
import { equil } from './engine/solver.js';

export const Vintrix = {
  SP,
  COMP,
  SHELF,
  CAT,
  ANI,
  AW,
  parse,
  equil,
  make,
  fmt,
  molar,
};
