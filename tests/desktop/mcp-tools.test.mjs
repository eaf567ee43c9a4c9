// The laboratory's assistant tools in the real application, through the official MCP SDK client
// over both roads (HTTP with the key, and the stdio bridge), and the MCP settings dialog.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, realpathSync, rmSync } from 'node:fs';
import { test } from 'node:test';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StreamableHTTPClientTransport } from '@modelcontextprotocol/sdk/client/streamableHttp.js';
import { APP, TEST_APP, makeHome, startApp, waitFor } from './lib/app.mjs';
import { NOT_READY, bridgeClient, freePort, mcpRequest, removeHome, settingsFile, writeSettings } from './lib/mcp.mjs';

const KEY = '9e8d7c6b5a4f3e2d1c0b9a8f7e6d5c4b';
const TOOLS = [
  'list_reagents',
  'mix',
  'show_mix_in_app',
  'balance_equation',
  'chem_problem',
  'practice_problem',
  'element',
  'bond',
  'oxidation_numbers',
  'organic',
];

async function startWithServer(t, { waitLoad = true } = {}) {
  const home = makeHome();
  const port = await freePort();
  writeSettings(home, { enabled: true, key: KEY, port });
  const app = await startApp({ home, waitLoad });
  t.after(async () => {
    await app.quit();
    removeHome(home);
  });
  return { app, home, port };
}

async function httpClient(t, port, key = KEY) {
  const transport = new StreamableHTTPClientTransport(new URL(`http://127.0.0.1:${port}/mcp`), {
    requestInit: { headers: { Authorization: `Bearer ${key}` } },
  });
  const client = new Client({ name: 'desktop-test', version: '1.0.0' });
  t.after(() => client.close());
  await client.connect(transport);
  return client;
}

const text = (r) => {
  assert.equal(r.isError, false, JSON.stringify(r));
  assert.equal(r.content.length, 1);
  return r.content[0].text;
};

// What both roads must show of the laboratory.
async function exercise(client) {
  assert.deepEqual(client.getServerVersion(), { name: 'vintrelle', title: 'Vintrelle (Vintrelle)', version: '0.1.6' });
  assert.match(client.getInstructions(), /^Vintrelle: εργαστήριο χημείας Γυμνασίου–Λυκείου\. mix: /);
  const { tools } = await client.listTools();
  assert.deepEqual(
    tools.map((x) => x.name),
    [...TOOLS, 'export_pdf'],
  );

  const mixed = text(
    await client.callTool({
      name: 'mix',
      arguments: {
        steps: [
          { id: 'hcl', amount: 10 },
          { id: 'ph', amount: 3 },
          { id: 'naoh', amount: 12 },
        ],
      },
    }),
  );
  assert.match(
    mixed,
    /\n {3}Αντίδραση: HCl \+ NaOH → NaCl \+ H₂O\n {3}Ιοντική: H⁺ \+ OH⁻ → H₂O\n {3}Εξώθερμη: ΔT = 6,1 °C\n/,
  );
  assert.match(mixed, /\n- pH 12,8, θερμοκρασία 31,1 °C, όγκος 22 mL\n/);
  assert.match(mixed, /\n- Χρώμα του διαλύματος: #eb176a$/);

  assert.match(
    text(await client.callTool({ name: 'element', arguments: { element: 'fe' } })),
    /^Σίδηρος \(Fe\), Z = 26, Ar = 55,84\n/,
  );
  assert.match(
    text(await client.callTool({ name: 'organic', arguments: { smiles: 'CC(C)C' } })),
    /^Όνομα: μεθυλοπροπάνιο\n/,
  );
  for (const [smiles, start] of [
    ['C1CCCCC1', 'Δακτύλιοι δεν γράφονται εδώ'],
    ['CC(', 'Παρένθεση που δεν κλείνει'],
    ['C=', 'Δεσμός «=» χωρίς άτομο μετά'],
  ]) {
    const r = await client.callTool({ name: 'organic', arguments: { smiles } });
    assert.equal(r.isError, true, smiles);
    assert.ok(r.content[0].text.startsWith(start), r.content[0].text);
  }
  const failing = await client.callTool({ name: 'element', arguments: { element: 'Xq' } });
  assert.deepEqual(failing, { content: [{ type: 'text', text: 'Άγνωστο στοιχείο: Xq' }], isError: true });
  await assert.rejects(
    client.callTool({ name: 'no_such_tool', arguments: {} }),
    (e) => e.code === -32602 && /Unknown tool: no_such_tool/.test(e.message),
  );
}

test("over HTTP with the key, the SDK client uses the laboratory's tools", async (t) => {
  const { port } = await startWithServer(t);
  await exercise(await httpClient(t, port));
});

test('over the stdio bridge, the SDK client uses the same tools', async (t) => {
  const { home } = await startWithServer(t);
  const { client, stderr } = await bridgeClient(t, APP, home);
  await exercise(client);
  assert.equal(stderr(), '');
});

test("show_mix_in_app switches the window to the grade's beaker and replays the steps, answering others meanwhile", async (t) => {
  const { app, port } = await startWithServer(t);
  const client = await httpClient(t, port);
  const steps = [
    { id: 'hcl', amount: 10 },
    { id: 'naoh', amount: 5 },
  ];
  const [shown, other] = await Promise.all([
    client.callTool({ name: 'show_mix_in_app', arguments: { steps, level: 'l3' } }),
    client.callTool({ name: 'element', arguments: { element: '11' } }),
  ]);
  assert.match(text(other), /^Νάτριο \(Na\), Z = 11,/);
  const report = text(await client.callTool({ name: 'mix', arguments: { steps } }));
  assert.equal(text(shown), 'Άνοιξε στο παράθυρο (Γ΄ Λυκείου, Ποτήρι).\n\n' + report);
  assert.deepEqual(await app.eval('return [Level.id, Nav.v, Lab.get()]'), [
    'l3',
    'potiri',
    {
      s: [
        ['hcl', 10],
        ['naoh', 5],
      ],
    },
  ]);
  assert.equal(await app.eval('return localStorage.getItem("pexaLevel")'), 'l3');
});

/** One POST with this test's key; resolves with { status, body, ms }. */
const post = (port, body) => mcpRequest(port, body, { key: KEY, timeout: 30000 });

test('requests sent while the page loads are answered at once or once the tools register, never left to time out', async (t) => {
  const { app, port } = await startWithServer(t, { waitLoad: false });
  // Requests go out one after another from the start until the page lists the PDF export too.
  const answers = [];
  await waitFor(
    async () => {
      let r;
      try {
        r = await post(port, JSON.stringify({ jsonrpc: '2.0', id: answers.length, method: 'tools/list' }));
      } catch {
        return false; // the server is not listening yet
      }
      answers.push(r);
      const a = JSON.parse(r.body);
      return a.result && a.result.tools.some((x) => x.name === 'export_pdf');
    },
    { timeout: 60000, interval: 5, what: 'the laboratory to list its tools' },
  );
  // 0: the page has no answerer yet; 1: queued, and listed when the tools registered, before the
  // PDF export did; 2: the whole list.
  const stages = answers.map((r) => {
    assert.equal(r.status, 200);
    assert.ok(r.ms < 20000, `an answer took ${r.ms} ms`);
    const a = JSON.parse(r.body);
    if (a.error) {
      assert.deepEqual(a.error, { code: -32000, message: NOT_READY });
      return 0;
    }
    const names = a.result.tools.map((x) => x.name);
    assert.deepEqual(names.slice(0, 10), TOOLS);
    assert.deepEqual(names.slice(10), names.length > 10 ? ['export_pdf'] : []);
    return names.length > 10 ? 2 : 1;
  });
  // The page only moves forward through these stages.
  assert.deepEqual(
    stages,
    [...stages].sort((a, b) => a - b),
  );
  await app.waitForLoad('main');
});

test('the dialog opens from the menu and shows what the status holds', async (t) => {
  const { app, home } = await startWithServer(t);
  await app.menu('mcp');
  await waitFor(() => app.eval('return document.querySelector(".kxd h3")?.textContent === "Βοηθοί AI (MCP)"'), {
    what: 'the MCP dialog',
  });
  const status = (await app.invoke('mcp_settings')).value;
  assert.equal(status.exe, realpathSync(TEST_APP));
  const fields = () =>
    app.eval('return [...document.querySelectorAll(".kxd-copy textarea, .kxd-copy input")].map(f => f.value)');
  const [desktop, code, httpText, portField] = await fields();
  assert.deepEqual(JSON.parse(desktop), { mcpServers: { vintrelle: { command: status.exe, args: ['--mcp-bridge'] } } });
  assert.equal(code, `claude mcp add vintrelle -- "${status.exe}" --mcp-bridge`);
  assert.deepEqual(JSON.parse(httpText), {
    url: `http://127.0.0.1:${status.port}/mcp`,
    headers: { Authorization: `Bearer ${KEY}` },
  });
  assert.equal(portField, String(status.port));
  assert.equal(
    await app.eval('return document.querySelector(".kxd-st").textContent'),
    `Ακούει στο 127.0.0.1:${status.port}`,
  );

  // A new key is saved and shown.
  await app.eval(
    '[...document.querySelectorAll(".kxd button")].find(b => b.textContent === "Νέο κλειδί").click(); return true',
  );
  const renewed = await waitFor(
    () => {
      const saved = JSON.parse(readFileSync(settingsFile(home), 'utf8'));
      return saved.key !== KEY && saved;
    },
    { what: 'the new key in mcp.json' },
  );
  assert.match(renewed.key, /^[0-9a-f]{32}$/);
  await waitFor(async () => JSON.parse((await fields())[2]).headers.Authorization === `Bearer ${renewed.key}`, {
    what: 'the dialog to show the new key',
  });

  // A change that cannot be saved springs back, with the reason in red.
  rmSync(settingsFile(home));
  mkdirSync(settingsFile(home));
  await app.eval('document.querySelector(".kxd-sw input").click(); return true');
  await waitFor(() => app.eval('return document.querySelector(".kxd-st").classList.contains("bad")'), {
    what: 'the failure in the status line',
  });
  assert.equal(await app.eval('return document.querySelector(".kxd-sw input").checked'), true);
  const shown = await app.eval('return document.querySelector(".kxd-st").textContent');
  const direct = await app.invoke('mcp_configure', { enabled: false, port: status.port });
  assert.deepEqual(direct, { ok: false, error: shown });
  await app.eval('document.querySelector(".kxd-ok").click(); return true');
  assert.equal(await app.eval('return document.querySelectorAll(".kxd-wrap").length'), 0);
});
