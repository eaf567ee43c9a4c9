// @ts-check
// The failure that the solver and the atom engine throw for the user: an Error whose message is
// the Greek text to show in place (small HTML: formulas with sub- and superscripts).
export class Fail extends Error {
  /** @param {string} message */
  constructor(message) {
    super(message);
    this.name = 'Fail';
  }
}
