// Suggested experiments, offered on an empty log by their titles in the grade table.
import { TITLES } from '../../frame/grades.js';

/** title → pours in order ([reagent id, amount]; ["t", °C] heats). */
export const IDEAS = {
  'Χρυσή βροχή': [
    ['pbno3', 25],
    ['ki', 25],
  ],
  'Ηφαίστειο σόδας': [
    ['hac', 50],
    ['nahco3', 2],
  ],
  [TITLES.T1]: [
    ['cuso4', 50],
    ['mFe', 1],
  ],
  'Χαλκός και άργυρος': [
    ['agno3', 50],
    ['mCu', 1],
  ],
  'Βαθύ μπλε': [
    ['cuso4', 10],
    ['nh3', 5],
    ['nh3', 50],
  ],
  'Το μοβ που χάνεται': [
    ['feso4', 25],
    ['h2so4', 25],
    ['kmno4', 5],
  ],
  [TITLES.T2]: [
    ['hcl', 25],
    ['ph', 3],
    ['naoh', 25],
    ['naoh', 1],
  ],
  [TITLES.T3]: [
    ['hcl', 50],
    ['mZn', 1],
  ],
  [TITLES.T4]: [
    ['fecl3', 25],
    ['kscn', 5],
  ],
};
