// Styles of the beaker bench, injected once with the view. Colours follow the page's variables where
// the frame defines them and fall back to the notebook look.
export const css = `
#v-potiri .lab{display:grid;grid-template-columns:1fr;gap:16px;align-items:start;--lab-ink:var(--fg,#1b1f2e);--lab-mute:var(--mut,#545b70);--lab-card:var(--card,#fff);--lab-line:var(--line,#1b1f2e);--lab-acc:var(--ac2,#8ec5ff);--lab-accfg:var(--acfg,#1b1f2e);--lab-warm:var(--ac,#f2c14e);--lab-soft:var(--soft,#fdeec2);color:var(--lab-ink)}
@media (min-width:860px){#v-potiri .lab{grid-template-columns:minmax(0,1.05fr) minmax(0,1fr)}}
#v-potiri .lab-col{display:flex;flex-direction:column;gap:10px;min-width:0}
#v-potiri .lab button{font:inherit;border:2px solid var(--lab-line);background:var(--lab-card);color:var(--lab-ink);border-radius:10px;padding:6px 11px;cursor:pointer;line-height:1.25}
#v-potiri .lab button:hover:not(:disabled){border-color:var(--lab-acc)}
#v-potiri .lab button:focus-visible{outline:3px solid var(--lab-ink);outline-offset:2px}
#v-potiri .lab button:disabled{opacity:.45;cursor:default}
#v-potiri .lab button.on,#v-potiri .lab button[aria-pressed=true]{background:var(--ac,#f2c14e);border-color:var(--ac,#1b1f2e);color:var(--acfg,#1b1f2e)}
#v-potiri .lab-tabs{display:flex;flex-wrap:wrap;gap:6px}
#v-potiri .lab-tabs button{white-space:nowrap;border-radius:999px;font-weight:600}
#v-potiri .lab-items{display:flex;flex-wrap:wrap;gap:6px}
#v-potiri .lab-r{display:flex;flex-direction:column;align-items:flex-start;text-align:left;min-width:112px}
#v-potiri .lab-rn{font-size:.86em}
#v-potiri .lab-rf{font-weight:700;font-size:1.02em}
#v-potiri .lab-maker{display:flex;flex-wrap:wrap;gap:8px 14px;align-items:center;background:var(--lab-card);border:2px dashed var(--lab-line);border-radius:12px;padding:10px}
#v-potiri .lab-maker select{font:inherit;padding:3px 6px;border-radius:8px;border:2px solid var(--lab-line);background:var(--lab-card);color:var(--lab-ink)}
#v-potiri .lab-mkmsg{flex-basis:100%;font-size:.92em}
#v-potiri .lab .err{color:#b3261e}
#v-potiri .lab .ok{color:#1e7a34;font-weight:700}
#v-potiri .lab .near{color:#9a5b00}
#v-potiri .lab-sel{min-height:1.4em;font-size:.97em}
#v-potiri .lab-sel.err{color:#b3261e;font-weight:600}
#v-potiri .lab-amts,#v-potiri .lab-acts,#v-potiri .lab-burbtn,#v-potiri .lab-ideas,#v-potiri .lab-exa{display:flex;flex-wrap:wrap;gap:6px}
#v-potiri .lab .lab-go{font-weight:700;font-size:1.05em;padding:7px 16px;background:var(--ac,#f2c14e);border-color:var(--ac,#1b1f2e);color:var(--acfg,#1b1f2e)}
#v-potiri .lab-stage{display:flex;gap:12px;align-items:stretch;background:linear-gradient(#f3f7fb,#dde7f0);border:2px solid var(--lab-line);border-radius:14px;padding:8px}
#v-potiri .lab-cv{flex:1 1 auto;min-width:0;width:100%;height:260px;display:block}
#v-potiri .lab-meters{display:flex;flex-direction:column;gap:8px;justify-content:center;min-width:112px}
#v-potiri .lab-meter{background:#1f2430;color:#e9f3ff;border-radius:10px;padding:6px 10px;display:flex;flex-direction:column}
#v-potiri .lab-meter b{font-size:1.35em;font-variant-numeric:tabular-nums;white-space:nowrap}
#v-potiri .lab-mk{font-size:.78em;opacity:.85;letter-spacing:.02em}
#v-potiri .lab-phn{font-size:.85em;color:#ffd98a}
#v-potiri .lab-bur,#v-potiri .lab-ex{background:var(--lab-card);border:2px solid var(--lab-line);border-radius:14px;padding:10px 12px;display:flex;flex-direction:column;gap:8px}
#v-potiri .lab-ex{background:var(--lab-soft)}
#v-potiri .lab-ex h3,#v-potiri .lab-h{margin:0;font-size:1.08em}
#v-potiri .lab-burhd{display:flex;justify-content:space-between;align-items:center;gap:8px}
#v-potiri .lab-x{padding:0 9px!important;font-size:1.2em}
#v-potiri .lab-bure{min-height:1.3em;font-weight:600}
#v-potiri .lab-curve{width:100%;max-width:560px;height:auto;background:#fff;border-radius:8px}
#v-potiri .lab-curve .lab-grid{stroke:#e3e6ea;stroke-width:1}
#v-potiri .lab-curve .lab-axis{stroke:#55606e;stroke-width:1.2}
#v-potiri .lab-curve .lab-tick,#v-potiri .lab-curve .lab-lab{font-size:10px;fill:#3b4350}
#v-potiri .lab-curve .lab-band{font-size:9px;fill:#3b4350;opacity:.85}
#v-potiri .lab-curve .lab-line{fill:none;stroke:#2a55c9;stroke-width:2.2;stroke-linejoin:round}
#v-potiri .lab-curve .lab-dot{fill:#c2511a}
#v-potiri .lab-curve .lab-eqv{stroke:#c2511a;stroke-width:1.5;stroke-dasharray:4 3}
#v-potiri .lab-now{font-size:1.02em}
#v-potiri .lab-inside{display:flex;flex-direction:column;gap:6px}
#v-potiri .lab-ions{display:flex;flex-wrap:wrap;gap:5px}
#v-potiri .lab-chip{background:var(--lab-card);border:1px solid var(--lab-line);border-radius:999px;padding:1px 9px;font-weight:600}
#v-potiri .lab-tab{border-collapse:collapse;font-size:.9em;font-variant-numeric:tabular-nums;background:var(--lab-card);border-radius:8px}
#v-potiri .lab-tab th,#v-potiri .lab-tab td{padding:2px 10px;border-bottom:1px solid var(--lab-line);text-align:left}
#v-potiri .lab-solids{list-style:none;margin:0;padding:0;display:flex;flex-direction:column;gap:3px}
#v-potiri .lab-solids span{color:var(--lab-mute)}
#v-potiri .lab-sw{display:inline-block;width:13px;height:13px;border-radius:4px;border:1px solid #8a8f98;vertical-align:-2px;margin-right:6px}
#v-potiri .lab-drop{background:#c45ad8;border-radius:50% 50% 50% 0}
#v-potiri .lab-log{display:flex;flex-direction:column;gap:8px}
#v-potiri .lab-e{background:var(--lab-card);border:2px solid var(--lab-line);border-radius:12px;padding:8px 12px}
#v-potiri .lab-e.fresh{background:var(--lab-soft);box-shadow:3px 3px 0 var(--lab-line)}
#v-potiri .lab-e h4{margin:0 0 4px;font-size:.95em;color:var(--lab-mute);font-weight:600}
#v-potiri .lab-ev{margin:6px 0;padding-left:8px;border-left:3px solid var(--lab-warm)}
#v-potiri .lab-eq{font-weight:700;font-size:1.06em;overflow-wrap:anywhere}
#v-potiri .lab-ion{font-size:.92em;color:var(--lab-mute);overflow-wrap:anywhere}
#v-potiri .lab-what{margin-top:2px}
#v-potiri .lab-why{font-size:.93em;color:var(--lab-mute)}
#v-potiri .lab-txt{margin:2px 0}
#v-potiri .lab-note{margin:4px 0 0;font-size:.92em;color:#2f4f86}
#v-potiri .lab-bad{margin:4px 0 0;font-size:.92em;color:#8f1d14;font-weight:600}
#v-potiri .lab-hint{margin:0;color:var(--lab-mute)}
#v-potiri .lab-sol{margin:4px 0;padding-left:20px}
#v-potiri .lab-end{align-self:flex-start;margin-top:4px}
#v-potiri .lab-exa input{font:inherit;padding:4px 8px;border-radius:8px;border:2px solid var(--lab-line);background:var(--lab-card);color:var(--lab-ink);width:7em}
@media (max-width:559px){#v-potiri .lab-stage{flex-direction:column}#v-potiri .lab-cv{height:220px}#v-potiri .lab-meters{flex-direction:row}#v-potiri .lab-meter{flex:1 1 0;min-width:0}#v-potiri .lab-meter b{font-size:1.15em}#v-potiri .lab-r{min-width:96px}}
@media (prefers-color-scheme:dark){:root:not([data-theme=light]) #v-potiri .lab-note{color:#a9c4ff}:root:not([data-theme=light]) #v-potiri .lab-bad,:root:not([data-theme=light]) #v-potiri .lab .err,:root:not([data-theme=light]) #v-potiri .lab-sel.err{color:#ff9d92}:root:not([data-theme=light]) #v-potiri .lab .ok{color:#7fd89a}:root:not([data-theme=light]) #v-potiri .lab .near{color:#ffc56b}}
:root[data-theme=dark] #v-potiri .lab-note{color:#a9c4ff}:root[data-theme=dark] #v-potiri .lab-bad,:root[data-theme=dark] #v-potiri .lab .err,:root[data-theme=dark] #v-potiri .lab-sel.err{color:#ff9d92}:root[data-theme=dark] #v-potiri .lab .ok{color:#7fd89a}:root[data-theme=dark] #v-potiri .lab .near{color:#ffc56b}
@media (prefers-color-scheme:dark){:root:not([data-theme=light]) #v-potiri .lab-stage{background:linear-gradient(#2a3142,#1d2230)}}
:root[data-theme=dark] #v-potiri .lab-stage{background:linear-gradient(#2a3142,#1d2230)}
@media (min-width:860px){#v-potiri .lab-now,#v-potiri .lab-inside{order:5}}
@media (prefers-reduced-motion:reduce){#v-potiri .lab *{transition:none!important;animation:none!important}}
`;
