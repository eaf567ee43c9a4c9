// Styles of the battery and electrolysis benches, injected once. Colours follow the page's variables
// so that every look and the dark scheme apply.
export const css = `
.el{display:grid;grid-template-columns:1fr;gap:16px;align-items:start;color:var(--fg)}
@media (min-width:860px){.el{grid-template-columns:minmax(0,1fr) minmax(0,1fr)}}
.el-col{display:flex;flex-direction:column;gap:10px;min-width:0}
.el button{font:inherit;border:2px solid var(--line);background:var(--card);color:var(--fg);border-radius:10px;padding:6px 11px;cursor:pointer;line-height:1.25}
.el button:hover:not(:disabled){border-color:var(--ac2)}
.el button:focus-visible,.el select:focus-visible{outline:3px solid var(--ac2);outline-offset:1px}
.el button:disabled{opacity:.45;cursor:default}
.el button[aria-pressed=true]{background:var(--ac);border-color:var(--ac);color:var(--acfg)}
.el .el-go{font-weight:700}
.el-sides{display:grid;grid-template-columns:1fr 1fr;gap:10px}
.el-side{border:2px solid var(--line);border-radius:12px;padding:6px 10px 10px;margin:0;display:flex;flex-direction:column;gap:6px;min-width:0;background:var(--card)}
.el-side legend{font-weight:700;padding:0 4px;font-size:.95em}
.el-side label{display:flex;flex-direction:column;font-size:.88em;color:var(--mut);gap:2px}
.el select{font:inherit;font-size:1rem;padding:3px 6px;border-radius:8px;border:2px solid var(--line);background:var(--card);color:var(--fg);max-width:100%}
.el-stage{background:var(--soft);border:2px solid var(--line);border-radius:14px;padding:8px;display:flex;gap:10px;align-items:center}
.el-svg{display:block;width:100%;max-width:520px;height:auto;margin:0 auto;flex:1 1 auto;min-width:0}
.el-svg text{font-family:var(--font);fill:var(--fg)}
.el-svg .el-t{font-size:13px}
.el-svg .el-small{font-size:11px;fill:var(--mut)}
.el-svg .el-pole{font-size:14px;font-weight:700}
.el-svg .el-e{font-size:14px;font-weight:700}
.el-svg .el-vmt{font-size:13px;font-weight:700;fill:#e9f3ff}
.el-svg .el-batt{font-size:14px;font-weight:700;fill:#fff6d8}
.el-svg .el-vm{fill:#1f2430;stroke:var(--fg);stroke-width:2}
.el-svg .el-bat{fill:#1f2430;stroke:var(--fg);stroke-width:2}
.el-svg .el-wire{fill:none;stroke:var(--fg);stroke-width:3;stroke-linejoin:round}
.el-svg .el-wire.el-off{stroke:var(--mut);stroke-dasharray:6 5;stroke-width:2}
.el-svg .el-wire.el-on{stroke:#c2511a}
.el-svg .el-glass{fill:none;stroke:var(--fg);stroke-width:3;stroke-linejoin:round;opacity:.85}
.el-svg .el-liq{opacity:.9}
.el-svg .el-rod{stroke:rgba(0,0,0,.45);stroke-width:1}
.el-svg .el-dep{stroke:rgba(0,0,0,.35);stroke-width:1}
.el-svg .el-bridge{fill:none;stroke:#d8cb9c;stroke-width:16;stroke-linejoin:round;opacity:.92}
.el-svg .el-glow{opacity:.5;filter:blur(7px)}
.el-svg .el-solid{stroke:rgba(0,0,0,.2);stroke-width:1}
.el-svg .el-bub{fill:rgba(255,255,255,.75);stroke:rgba(40,60,90,.55);stroke-width:1;animation:el-rise 2s linear infinite;transform-box:fill-box}
@keyframes el-rise{from{transform:translateY(0);opacity:.95}to{transform:translateY(-104px);opacity:0}}
.el-svg .el-e{fill:#1f4fb8}
:root[data-theme=dark] .el-svg .el-e{fill:#9dbbff}
@media (prefers-color-scheme:dark){:root:not([data-theme=light]) .el-svg .el-e{fill:#9dbbff}}
.el-meters{display:flex;flex-direction:column;gap:8px;min-width:112px}
.el-meter{background:#1f2430;color:#e9f3ff;border-radius:10px;padding:6px 10px;display:flex;flex-direction:column}
.el-meter b{font-size:1.3em;font-variant-numeric:tabular-nums;white-space:nowrap}
.el-mk,.el-mt{font-size:.8em;opacity:.85}
.el-ex,.el-out{background:var(--card);border:2px solid var(--line);border-radius:14px;padding:10px 12px}
.el-ex{background:var(--soft)}
.el-ex p,.el-out p{margin:4px 0}
.el-eq{font-weight:700;font-size:1.08em;overflow-wrap:anywhere}
.el-why{color:var(--mut)}
.el-note{font-size:.93em;border-left:3px solid var(--ac);padding-left:8px}
.el-res{margin:0;min-height:1.4em}
.el-acts,.el-row,.el-baths{display:flex;flex-wrap:wrap;gap:6px}
.el-baths button small{font-weight:400;opacity:.85;margin-left:2px}
.el-ctl{display:flex;flex-direction:column;gap:6px}
.el-lbl{font-weight:700;font-size:.95em}
.el-h{margin:0 0 6px;font-size:1.05em}
.el-tab{border-collapse:collapse;width:100%;font-variant-numeric:tabular-nums}
.el-tab th,.el-tab td{padding:3px 8px;border-bottom:1px solid var(--line);text-align:left;font-weight:400}
.el-tab td{text-align:right;white-space:nowrap}
.el-tab td.el-none{text-align:left;color:var(--mut);white-space:normal}
.el-msg:empty{display:none}
.el-msg{font-weight:600;color:#9a5b00}
:root[data-theme=dark] .el-msg{color:#ffc56b}
@media (prefers-color-scheme:dark){:root:not([data-theme=light]) .el-msg{color:#ffc56b}}
@media (max-width:559px){.el-sides{grid-template-columns:1fr}.el-stage-y{flex-direction:column}.el-meters{flex-direction:row;width:100%}.el-meter{flex:1 1 0;min-width:0}}
@media (prefers-reduced-motion:reduce){.el-svg .el-bub{animation:none}}
`;
