// Styles of the solver bench, injected once with the view; colours follow the page's variables.
export const css = `
#v-solvo .sv{display:flex;flex-direction:column;gap:12px}
#v-solvo .sv-row{display:flex;flex-wrap:wrap;gap:6px;align-items:center}
#v-solvo .sv button{font:inherit;border:2px solid var(--line,#1b1f2e);background:var(--card,#fff);color:var(--fg,#1b1f2e);border-radius:10px;padding:6px 12px;cursor:pointer}
#v-solvo .sv button[aria-pressed=true]{background:var(--ac2,#8ec5ff);color:var(--acfg,#1b1f2e);box-shadow:var(--sh)}
#v-solvo .sv button:focus-visible,#v-solvo .sv input:focus-visible,#v-solvo .sv select:focus-visible{outline:3px solid var(--ac2,#8ec5ff);outline-offset:1px}
#v-solvo .sv .sv-go{font-weight:700;background:var(--ac,#f2c14e);color:var(--acfg,#1b1f2e)}
#v-solvo .sv input,#v-solvo .sv select{font:inherit;padding:4px 7px;border-radius:8px;border:2px solid var(--line,#1b1f2e);background:var(--card,#fff);color:var(--fg,#1b1f2e)}
#v-solvo .sv input.sv-num{width:7.5em}
#v-solvo .sv input.sv-eq{flex:1 1 22em;min-width:12em}
#v-solvo .sv-form{display:flex;flex-direction:column;gap:8px;border:2px dashed var(--line,#1b1f2e);border-radius:12px;padding:10px 12px}
#v-solvo .sv-tab{border-collapse:collapse}
#v-solvo .sv-tab th,#v-solvo .sv-tab td{padding:3px 6px;text-align:left;vertical-align:middle}
#v-solvo .sv-tab th{font-weight:600;font-size:.92em;color:var(--mut,#545b70)}
#v-solvo .sv-q{background:var(--soft,#fdeec2);border-radius:10px;padding:8px 12px;margin:0}
#v-solvo .sv-out{min-height:2em}
#v-solvo .sv-fail{color:#b3261e;font-weight:600;margin:0}
#v-solvo .sv-steps{margin:0;padding-left:1.6em;display:flex;flex-direction:column;gap:6px}
#v-solvo .sv-steps b{display:block}
#v-solvo .sv-steps div{margin-left:.6em}
#v-solvo .sv-ans{font-weight:700;font-size:1.06em;margin:.4em 0 0}
#v-solvo .sv-chk{color:var(--mut,#545b70);margin:.2em 0 0}
#v-solvo .fr{display:inline-flex;flex-direction:column;vertical-align:middle;text-align:center;font-size:.92em;line-height:1.15;margin:0 .15em}
#v-solvo .fr>span:first-child{border-bottom:1px solid currentColor;padding:0 .2em}
#v-solvo .sv-hint{color:var(--mut,#545b70);font-size:.92em;margin:0}
`;
