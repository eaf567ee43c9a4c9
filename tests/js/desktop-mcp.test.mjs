// The page's MCP answerer and the laboratory's assistant tools, loaded in Node with a stand-in for
// the shell's channel: what each JSON-RPC message is answered, and what each tool tells.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { desktopPage, textOf } from './desktop-page-fixture.mjs';

const INSTRUCTIONS =
  'Vintrelle: εργαστήριο χημείας Γυμνασίου–Λυκείου. mix: ό,τι θέλεις σε ένα ποτήρι, με τις αντιδράσεις, το pH, τα ιζήματα και τα αέρια, από μηχανή ισορροπίας (όχι έτοιμα πειράματα)· show_mix_in_app: το ίδιο στο παράθυρο, για τον μαθητή. balance_equation, chem_problem, practice_problem: λύτης ασκήσεων βήμα βήμα (στοιχειομετρία, διαλύματα, pH). element, bond, oxidation_numbers: στοιχεία, δεσμοί, αριθμοί οξείδωσης. organic: όνομα και τύπος οργανικής ένωσης. Γράφε στον μαθητή στα ελληνικά.';

const TOOLS = [
  ['list_reagents', 'Αντιδραστήρια του ραφιού'],
  ['mix', 'Ανάμειξη σε ποτήρι'],
  ['show_mix_in_app', 'Ανάμειξη στο παράθυρο'],
  ['balance_equation', 'Ισοστάθμιση εξίσωσης'],
  ['chem_problem', 'Άσκηση χημείας βήμα βήμα'],
  ['practice_problem', 'Άσκηση για εξάσκηση'],
  ['element', 'Στοιχείο του περιοδικού πίνακα'],
  ['bond', 'Δεσμός δύο στοιχείων'],
  ['oxidation_numbers', 'Αριθμοί οξείδωσης'],
  ['organic', 'Οργανική ένωση'],
];

test('every message gets its answer text, members in order, or none for a notification', async () => {
  const page = desktopPage();
  const cases = [
    ['not json', '{"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}}'],
    ['[]', '{"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Batches are not supported"}}'],
    [
      '[{"jsonrpc":"2.0","id":1,"method":"ping"}]',
      '{"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Batches are not supported"}}',
    ],
    ['{}', null],
    ['{"jsonrpc":"2.0","method":"notifications/initialized"}', null],
    ['5', null],
    ['"ping"', null],
    ['true', null],
    ['{"jsonrpc":"2.0","id":null,"method":"ping"}', '{"jsonrpc":"2.0","id":null,"result":{}}'],
    ['{"id":"a","method":"ping"}', '{"jsonrpc":"2.0","id":"a","result":{}}'],
    [
      '{"jsonrpc":"2.0","id":3,"method":"nope"}',
      '{"jsonrpc":"2.0","id":3,"error":{"code":-32601,"message":"Method not found: nope"}}',
    ],
    [
      '{"jsonrpc":"2.0","id":4}',
      '{"jsonrpc":"2.0","id":4,"error":{"code":-32601,"message":"Method not found: undefined"}}',
    ],
    [
      '{"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"nope"}}',
      '{"jsonrpc":"2.0","id":5,"error":{"code":-32602,"message":"Unknown tool: nope"}}',
    ],
    [
      '{"jsonrpc":"2.0","id":6,"method":"tools/call"}',
      '{"jsonrpc":"2.0","id":6,"error":{"code":-32602,"message":"Unknown tool: undefined"}}',
    ],
    ['{"jsonrpc":"2.0","id":7,"method":"prompts/list"}', '{"jsonrpc":"2.0","id":7,"result":{"prompts":[]}}'],
    [
      '{"jsonrpc":"2.0","id":8,"method":"prompts/get","params":{"name":"x"}}',
      '{"jsonrpc":"2.0","id":8,"error":{"code":-32602,"message":"Unknown prompt"}}',
    ],
    ['{"jsonrpc":"2.0","id":9,"method":"resources/list"}', '{"jsonrpc":"2.0","id":9,"result":{"resources":[]}}'],
    [
      '{"jsonrpc":"2.0","id":10,"method":"resources/templates/list"}',
      '{"jsonrpc":"2.0","id":10,"result":{"resourceTemplates":[]}}',
    ],
  ];
  for (const [body, want] of cases) {
    const r = await page.send(body);
    assert.deepEqual(Object.keys(r), ['id', 'body'], body);
    assert.equal(r.body, want, body);
  }
  // The body null has no members: the answerer's own failure, with id null.
  const bad = JSON.parse((await page.send('null')).body);
  assert.deepEqual([bad.jsonrpc, bad.id, bad.error.code], ['2.0', null, -32603]);
  assert.match(bad.error.message, /\S/);
});

test('a notification of tools/call runs no tool', async () => {
  const page = desktopPage();
  assert.equal(
    (
      await page.send({
        jsonrpc: '2.0',
        method: 'tools/call',
        params: { name: 'show_mix_in_app', arguments: { steps: [] } },
      })
    ).body,
    null,
  );
  assert.deepEqual([page.hashes, page.timers.length], [[], 0]);
});

test('initialize answers the asked version when it is known, else the newest', async () => {
  const page = desktopPage();
  for (const [asked, got] of [
    ['2025-03-26', '2025-03-26'],
    ['2024-11-05', '2024-11-05'],
    ['1.0', '2025-06-18'],
    [undefined, '2025-06-18'],
  ]) {
    const r = await page.send({
      jsonrpc: '2.0',
      id: 1,
      method: 'initialize',
      params: asked === undefined ? {} : { protocolVersion: asked },
    });
    const a = JSON.parse(r.body);
    assert.deepEqual(
      a,
      {
        jsonrpc: '2.0',
        id: 1,
        result: {
          protocolVersion: got,
          capabilities: { tools: { listChanged: false }, prompts: { listChanged: false } },
          serverInfo: { name: 'vintrelle', title: 'Vintrelle (Vintrelle)', version: '0.1.6' },
          instructions: INSTRUCTIONS,
        },
      },
      String(asked),
    );
    assert.match(r.body, /^\{"jsonrpc":"2\.0","id":1,"result":\{"protocolVersion":/);
  }
  // Without params at all.
  assert.equal(
    JSON.parse((await page.send('{"jsonrpc":"2.0","id":2,"method":"initialize"}')).body).result.protocolVersion,
    '2025-06-18',
  );
});

test('tools/list gives the ten tools in order, with their schemas and no annotations, then the PDF export', async () => {
  const page = desktopPage();
  const listed = (await page.ask('tools/list')).result.tools;
  assert.deepEqual(
    listed.map((t) => [t.name, t.title]),
    [...TOOLS, ['export_pdf', 'Εξαγωγή σε PDF']],
  );
  assert.deepEqual(listed.at(-1).annotations, { readOnlyHint: false, destructiveHint: false, openWorldHint: false });
  const tools = listed.slice(0, -1);
  for (const t of tools) {
    assert.deepEqual(Object.keys(t), ['name', 'title', 'description', 'inputSchema'], t.name);
    assert.equal(t.inputSchema.type, 'object', t.name);
  }
  const by = Object.fromEntries(tools.map((t) => [t.name, t]));
  assert.deepEqual(by.mix.inputSchema.required, ['steps']);
  assert.deepEqual(by.chem_problem.inputSchema.required, ['mode', 'q']);
  assert.deepEqual(by.bond.inputSchema.required, ['a', 'b']);
  assert.equal(by.list_reagents.inputSchema.required, undefined);
  assert.deepEqual(by.show_mix_in_app.inputSchema.properties.level.enum, ['b', 'g', 'l1', 'l2', 'l3']);
  assert.equal(by.show_mix_in_app.inputSchema.properties.level.default, 'l1');
  assert.deepEqual(Object.keys(by.mix.inputSchema.properties.steps.items.properties), ['id', 'amount', 'heat']);
  const guide = by.chem_problem.description.split('\n');
  assert.equal(
    guide[0],
    'Λύνει βήμα βήμα άσκηση στοιχειομετρίας, ουσίας, διαλύματος, αραίωσης, ανάμειξης ή pH, όπως ο «Λύτης» του Vintrelle.',
  );
  assert.equal(guide[1], 'Μορφές του q ανά mode (όπως οι ασκήσεις του Vintrelle):');
  assert.equal(guide.length, 11);
  assert.equal(
    by.organic.description,
    'Όνομα (ελληνική IUPAC), συντακτικός και μοριακός τύπος οργανικής ένωσης χωρίς δακτυλίους. Γραφή όπως το SMILES: C, O, N, Cl, Br, I, = διπλός, # τριπλός, () διακλάδωση. Π.χ. CCO (αιθανόλη), C=CC (προπένιο), CC(C)C, CC(=O)O.',
  );
});

test('tool results become MCP content; a failing tool is an isError result', async () => {
  const page = desktopPage({ tools: false });
  const runs = {
    nothing: () => undefined,
    image: () => ({ image: 'iVBORw0K' }),
    jpeg: () => ({ image: 'AAAA', mimeType: 'image/jpeg' }),
    list: async () => [null, 'α', { text: 'β' }, { image: '', text: 'γ' }, { x: 1 }],
    fails: () => {
      throw new Error('Κάτι δεν πήγε καλά.');
    },
    throwsText: async () => {
      throw 'χωρίς μήνυμα';
    },
    echo: (a) => JSON.stringify(a),
  };
  page.window.KxDesktop.mcp({ tools: Object.entries(runs).map(([name, run]) => ({ name, run })) });
  const cases = [
    ['nothing', undefined, { content: [], isError: false }],
    ['image', undefined, { content: [{ type: 'image', data: 'iVBORw0K', mimeType: 'image/png' }], isError: false }],
    ['jpeg', undefined, { content: [{ type: 'image', data: 'AAAA', mimeType: 'image/jpeg' }], isError: false }],
    [
      'list',
      undefined,
      {
        content: [
          { type: 'text', text: 'α' },
          { type: 'text', text: 'β' },
          { type: 'text', text: 'γ' },
          { type: 'text', text: '{\n "x": 1\n}' },
        ],
        isError: false,
      },
    ],
    ['fails', undefined, { content: [{ type: 'text', text: 'Κάτι δεν πήγε καλά.' }], isError: true }],
    ['throwsText', undefined, { content: [{ type: 'text', text: 'χωρίς μήνυμα' }], isError: true }],
    ['echo', undefined, { content: [{ type: 'text', text: '{}' }], isError: false }],
    ['echo', null, { content: [{ type: 'text', text: '{}' }], isError: false }],
    ['echo', { a: 1 }, { content: [{ type: 'text', text: '{"a":1}' }], isError: false }],
  ];
  for (const [name, args, want] of cases) {
    const params = args === undefined ? { name } : { name, arguments: args };
    assert.deepEqual((await page.ask('tools/call', params)).result, want, name);
  }
  // A tool without a schema is listed with the empty object schema.
  assert.deepEqual((await page.ask('tools/list')).result.tools[0].inputSchema, { type: 'object', properties: {} });
});

test('requests before registration wait, and start in arrival order with the tools of that moment', async () => {
  const page = desktopPage({ tools: false });
  const started = [];
  const ids = [
    page.window.__kxMCP(
      101,
      '{"jsonrpc":"2.0","id":"x","method":"tools/call","params":{"name":"t","arguments":{"n":1}}}',
    ),
    page.window.__kxMCP(102, '{"jsonrpc":"2.0","id":"l","method":"tools/list"}'),
    page.window.__kxMCP(
      103,
      '{"jsonrpc":"2.0","id":"y","method":"tools/call","params":{"name":"t","arguments":{"n":2}}}',
    ),
  ];
  assert.deepEqual(ids, [undefined, undefined, undefined]);
  await new Promise((r) => setImmediate(r));
  assert.deepEqual(page.replies, []);
  const tools = [
    {
      name: 't',
      run: (a) => {
        started.push(a.n);
        return 'n=' + a.n;
      },
    },
  ];
  page.window.KxDesktop.mcp({ tools });
  // Registered just after: not in the queued list, in every later one.
  tools.push({ name: 'late', run: () => 'late' });
  assert.deepEqual(started, [1, 2]);
  const list = JSON.parse((await page.replyOf(102)).body).result.tools.map((t) => t.name);
  assert.deepEqual(list, ['t']);
  assert.equal(JSON.parse((await page.replyOf(101)).body).result.content[0].text, 'n=1');
  assert.equal(JSON.parse((await page.replyOf(103)).body).result.content[0].text, 'n=2');
  assert.deepEqual(
    (await page.ask('tools/list')).result.tools.map((t) => t.name),
    ['t', 'late'],
  );
});

test('a tools/list that came before the laboratory registered lists its tools without the PDF export registered after them', async () => {
  const page = desktopPage({ queued: ['{"jsonrpc":"2.0","id":"early","method":"tools/list"}'] });
  const early = JSON.parse((await page.replyOf(1001)).body).result.tools.map((t) => t.name);
  assert.deepEqual(
    early,
    TOOLS.map((t) => t[0]),
  );
  const later = (await page.ask('tools/list')).result.tools.map((t) => t.name);
  assert.deepEqual(later, [...early, 'export_pdf']);
});

test('the number text for assistants', () => {
  const { fmt } = desktopPage().def.helpers;
  const cases = [
    [12345, undefined, '1,23e+4'],
    [0.0005, undefined, '5,00e-4'],
    [0.001, undefined, '0,001'],
    [9999, undefined, '10000'],
    [22.99, 4, '22,99'],
    [1234.5, undefined, '1230'],
    [0.5, undefined, '0,5'],
    [0, undefined, '0'],
    [NaN, undefined, 'NaN'],
    [-0.25, undefined, '-0,25'],
    [-12345, undefined, '-1,23e+4'],
    [1e-10, undefined, '1,00e-10'],
    [6.0711, 2, '6,1'],
    [10000, undefined, '1,00e+4'],
  ];
  for (const [x, d, want] of cases) assert.equal(fmt(x, d), want, `${x} with ${d}`);
});

test('formula, species and engine-HTML texts', () => {
  const { chem, species, plainHtml } = desktopPage().def.helpers;
  for (const [f, want] of [
    ['H2SO4', 'H₂SO₄'],
    ['CuSO4.5H2O', 'CuSO₄·5H₂O'],
    ['NaCl', 'NaCl'],
    ['C12H22O11', 'C₁₂H₂₂O₁₁'],
  ])
    assert.equal(chem(f), want, f);
  for (const [id, want] of [
    ['SO4', 'SO₄²⁻'],
    ['Na', 'Na⁺'],
    ['OH', 'OH⁻'],
    ['Xy2^3+', 'Xy₂³⁺'],
    ['Qq3', 'Qq₃'],
  ])
    assert.equal(species(id), want, id);
  const html = [
    ['<span class="fr"><span>n</span><span>V</span></span> = 2', '(n)/(V) = 2'],
    ['H<sub>2</sub>O και 10<sup>-3</sup>', 'H_2O και 10^-3'],
    ['α<br>β<BR/>γ<br />δ', 'α\nβ\nγ\nδ'],
    ['<b>m</b> &lt; 5&nbsp;g &amp; &gt;', 'm < 5 g & >'],
    [null, ''],
  ];
  for (const [h, want] of html) assert.equal(plainHtml(h), want, String(h));
});

test('mix of hydrochloric acid, phenolphthalein and sodium hydroxide tells the neutralisation, the warming and the pink', async () => {
  const page = desktopPage();
  const text = textOf(
    await page.call('mix', {
      steps: [
        { id: 'hcl', amount: 10 },
        { id: 'ph', amount: 3 },
        { id: 'naoh', amount: 12 },
      ],
    }),
  );
  assert.equal(
    text,
    [
      'Ρίχνω 10 mL Υδροχλωρικό οξύ (HCl, 1 M)',
      '   (καμία αντίδραση)',
      'Ρίχνω 3 σταγόνες Φαινολοφθαλεΐνη',
      '   (καμία αντίδραση)',
      'Ρίχνω 12 mL Υδροξείδιο του νατρίου (NaOH, 1 M)',
      '   Αντίδραση: HCl + NaOH → NaCl + H₂O',
      '   Ιοντική: H⁺ + OH⁻ → H₂O',
      '   Εξώθερμη: ΔT = 6,1 °C',
      '',
      'Στο ποτήρι τώρα:',
      '- pH 12,8, θερμοκρασία 31,1 °C, όγκος 22 mL',
      // 12 mmol Na⁺ and 10 mmol Cl⁻ in 22 mL; 2 mmol OH⁻ left over.
      '- Κυριότερα διαλυμένα είδη: Na⁺ 0,545 M, Cl⁻ 0,455 M, OH⁻ 0,0909 M',
      '- Χρώμα του διαλύματος: #eb176a',
    ].join('\n'),
  );
  assert.equal(textOf(await page.call('mix', { steps: [] })), '\nΣτο ποτήρι τώρα:');
  const gas = textOf(
    await page.call('mix', {
      steps: [
        { id: 'na2co3', amount: 10 },
        { id: 'hcl', amount: 30 },
      ],
    }),
  );
  assert.match(gas, /\n {3}Αέρια που φεύγουν: CO₂ 0,00365 mol\n/);
});

test('mix refuses an unknown reagent and a bad amount, and leaves the window alone', async () => {
  const page = desktopPage();
  const cases = [
    [
      [
        { id: 'hcl', amount: 5 },
        { id: 'xyz', amount: 1 },
      ],
      'Άγνωστο αντιδραστήριο «xyz». Δες το list_reagents.',
    ],
    [[{ id: '__proto__', amount: 1 }], 'Άγνωστο αντιδραστήριο «__proto__». Δες το list_reagents.'],
    [[{ id: 'hcl', amount: -1 }], 'Η ποσότητα του «hcl» πρέπει να είναι αριθμός ≥ 0 (mL).'],
    [[{ id: 'mZn', amount: 'πολύ' }], 'Η ποσότητα του «mZn» πρέπει να είναι αριθμός ≥ 0 (g).'],
    [[{ heat: 'ζεστό' }], 'Η θερμοκρασία πρέπει να είναι αριθμός (°C).'],
    ['hcl', 'Τα βήματα (steps) πρέπει να είναι λίστα.'],
    [{ id: 'hcl', amount: 5 }, 'Τα βήματα (steps) πρέπει να είναι λίστα.'],
  ];
  for (const [steps, want] of cases) {
    assert.deepEqual(
      await page.call('mix', { steps }),
      { content: [{ type: 'text', text: want }], isError: true },
      JSON.stringify(steps),
    );
  }
  assert.deepEqual([page.hashes, page.labSets], [[], []]);
});

// A stand-in beaker engine whose one pour ends with the given amounts, to reach the thresholds exactly.
function fixedBeaker({ aq = {}, s = {}, gas = {}, dT = 0 }) {
  const SP = { A: { f: 'A^+' }, B: { f: 'B^-' }, S1: { f: 'S1' }, S2: { f: 'S2' }, G1: { f: 'G1' }, G2: { f: 'G2' } };
  return {
    SP,
    SHELF: [{ id: 'r', kind: 'l', f: 'R', name: 'Ρ', M: 1 }],
    empty: () => ({ V: 0, t: 25, eq: null }),
    portion: () => ({}),
    pour: () => ({ st: { V: 0.1, t: 25, eq: { pH: 7, aq, s } }, rep: { ok: true, ev: [], gas, dT } }),
    color: (st, raw) => (raw ? [0.02, 0.02, 0.01] : [0, 0, 0]),
    limits: () => [],
    eqText: () => '',
  };
}

test('the report leaves out what lies exactly at its thresholds', async () => {
  const none = ['   (καμία αντίδραση)'];
  // [amounts, event lines, listed lines of the beaker]
  const cases = [
    [{ aq: { A: 1e-4, B: 1.01e-4 } }, none, ['- Κυριότερα διαλυμένα είδη: B⁻ 1,01e-4 M']],
    [{ aq: { A: 1e-4 } }, none, []],
    [{ s: { S1: 1e-7, S2: 1.1e-7 } }, none, ['- Στερεά (ίζημα ή αδιάλυτο): S₂ 1,10e-7 mol']],
    [{ s: { S1: 1e-7 } }, none, []],
    [{ gas: { G1: 1e-6, G2: 2e-6 } }, ['   Αέρια που φεύγουν: G₂ 2,00e-6 mol'], []],
    [{ gas: { G1: 1e-6 } }, none, []],
    [{ dT: 0.4 }, none, []],
    [{ dT: -0.4 }, none, []],
    [{ dT: 0.41 }, ['   Εξώθερμη: ΔT = 0,41 °C'], []],
    [{ dT: -0.41 }, ['   Ενδόθερμη: ΔT = -0,41 °C'], []],
  ];
  for (const [amounts, ev, listed] of cases) {
    const page = desktopPage({ engines: { Vintrix: fixedBeaker(amounts) } });
    const want = [
      'Ρίχνω 1 mL Ρ (R, 1 M)',
      ...ev,
      '',
      'Στο ποτήρι τώρα:',
      '- pH 7, θερμοκρασία 25 °C, όγκος 100 mL',
      ...listed,
      '- Το διάλυμα είναι άχρωμο.',
    ];
    assert.equal(
      textOf(await page.call('mix', { steps: [{ id: 'r', amount: 1 }] })),
      want.join('\n'),
      JSON.stringify(amounts),
    );
  }
});

test('element finds an element by symbol in any case or by its number', async () => {
  const page = desktopPage();
  const iron = [
    'Σίδηρος (Fe), Z = 26, Ar = 55,84',
    'Ηλεκτρονιακή δόμηση: 1s² 2s² 2p⁶ 3s² 3p⁶ 4s² 3d⁶',
    'Στιβάδες (K, L, M, …): 2, 8, 14, 2',
    'Περίοδος 4, ομάδα 8',
    'Ηλεκτραρνητικότητα (Pauling): 1,83',
    '1η ενέργεια ιοντισμού: 762.5 kJ/mol',
    'Ατομική ακτίνα: 132 pm',
  ].join('\n');
  for (const text of ['fe', ' 26 ', 'Fe', 'FE'])
    assert.equal(textOf(await page.call('element', { element: text })), iron, text);
  // Helium has no electronegativity: its line is left out.
  assert.doesNotMatch(textOf(await page.call('element', { element: 'He' })), /Ηλεκτραρνητικότητα/);
  for (const text of ['X', '0', '119', 'Fe2']) {
    assert.deepEqual(
      await page.call('element', { element: text }),
      { content: [{ type: 'text', text: 'Άγνωστο στοιχείο: ' + text }], isError: true },
      text,
    );
  }
});

test('organic names a ring-free molecule and refuses what it cannot read truly', async () => {
  const page = desktopPage();
  assert.equal(textOf(await page.call('organic', { smiles: 'CC(C)C' })).split('\n')[0], 'Όνομα: μεθυλοπροπάνιο');
  const refusals = [
    ['C1CCCCC1', /^Δακτύλιοι δεν γράφονται εδώ: το ψηφίο «1» \(θέση 2\)/],
    ['CC1CC1', /^Δακτύλιοι δεν γράφονται εδώ: το ψηφίο «1» \(θέση 3\)/],
    ['c1ccccc1', /^Αρωματικό άτομο «c» \(θέση 1\)/],
    ['CC(', /^Παρένθεση που δεν κλείνει/],
    ['CC)C', /^Κλείνει παρένθεση που δεν άνοιξε \(θέση 3\)/],
    ['C=', /^Δεσμός «=» χωρίς άτομο μετά \(θέση 2\)/],
    ['CC#', /^Δεσμός «#» χωρίς άτομο μετά \(θέση 3\)/],
    ['C(=)C', /^Κενή διακλάδωση ή δεσμός χωρίς άτομο \(θέση 4\)/],
    ['CSC', /^Δεν κατάλαβα το «S» \(θέση 2\)/],
    ['CH3CH2OH', /^Δεν κατάλαβα το «H» \(θέση 2\)/],
    ['C'.repeat(201), /^Πολύ μεγάλο κείμενο: έως 200 χαρακτήρες\.$/],
    ['', /^Δεν διαβάστηκε\.$/],
    ['   ', /^Δεν διαβάστηκε\.$/],
  ];
  for (const [smiles, want] of refusals) {
    const r = await page.call('organic', { smiles });
    assert.equal(r.isError, true, smiles);
    assert.match(r.content[0].text, want, smiles);
  }
  assert.equal(textOf(await page.call('organic', { smiles: 'C'.repeat(8) })).split('\n')[0], 'Όνομα: οκτάνιο');
  // Beyond the namer's chains the molecule is read but has no name.
  assert.equal(
    textOf(await page.call('organic', { smiles: 'C'.repeat(12) })).split('\n')[0],
    'Όνομα: (η μηχανή δεν δίνει όνομα σε αυτό το μόριο)',
  );
});

test('practice_problem refuses a mode that the grade lacks, naming its modes', async () => {
  const page = desktopPage();
  for (const [level, mode, want] of [
    ['l1', 'ph', 'Η Α΄ Λυκείου έχει: rx, sub, sol.'],
    ['b', 'rx', 'Η Β΄ Γυμνασίου έχει: eq, sol.'],
    [undefined, 'eq', 'Η Α΄ Λυκείου έχει: rx, sub, sol.'],
  ]) {
    assert.deepEqual(
      await page.call('practice_problem', { mode, level }),
      { content: [{ type: 'text', text: want }], isError: true },
      `${level} ${mode}`,
    );
  }
});

test("list_reagents lists the grade's shelf, or all of it", async () => {
  const page = desktopPage();
  const b = textOf(await page.call('list_reagents', { level: 'b' })).split('\n');
  assert.equal(b.length, 15);
  assert.deepEqual(b.slice(0, 2), ['water: Νερό (H₂O, υγρό, mL)', 'hcl: Υδροχλωρικό οξύ (HCl, 1 M, υγρό, mL)']);
  assert.equal(b.at(-1), 'cuso4s: Θειικός χαλκός πενταένυδρος (CuSO₄·5H₂O, στερεό, g)');
  const all = textOf(await page.call('list_reagents', {})).split('\n');
  assert.equal(all.length, page.window.Vintrix.SHELF.length);
  assert.equal(
    all.find((l) => l.startsWith('ph:')),
    'ph: Φαινολοφθαλεΐνη (δείκτης, σταγόνες)',
  );
  assert.deepEqual(textOf(await page.call('list_reagents', { level: 'l1' })).split('\n'), all);
});

test("show_mix_in_app opens the grade's beaker, answers others while it waits, then replays the steps", async () => {
  const page = desktopPage();
  const steps = [{ id: 'hcl', amount: 10 }, { heat: 50 }, { id: 'naoh', amount: 5 }];
  const shown = page.call('show_mix_in_app', { steps, level: 'g' });
  await new Promise((r) => setImmediate(r));
  assert.deepEqual(page.hashes, ['#/g/potiri']);
  assert.deepEqual(
    page.timers.map((t) => t.ms),
    [150],
  );
  // Meanwhile another request is answered.
  assert.deepEqual(await page.ask('ping', undefined, 'meanwhile'), { jsonrpc: '2.0', id: 'meanwhile', result: {} });
  assert.deepEqual(page.labSets, []);
  page.tick();
  const text = textOf(await shown);
  assert.deepEqual(page.labSets, [
    {
      s: [
        ['hcl', 10],
        ['t', 50],
        ['naoh', 5],
      ],
    },
  ]);
  const report = textOf(await page.call('mix', { steps }));
  assert.equal(text, 'Άνοιξε στο παράθυρο (Γ΄ Γυμνασίου, Ποτήρι).\n\n' + report);

  // Without the beaker bench the window cannot show it.
  const bare = desktopPage({ engines: { Lab: undefined } });
  const r = bare.call('show_mix_in_app', { steps });
  await new Promise((res) => setImmediate(res));
  assert.deepEqual(bare.hashes, ['#/l1/potiri']);
  bare.tick();
  assert.deepEqual(await r, { content: [{ type: 'text', text: 'Το ποτήρι δεν είναι έτοιμο.' }], isError: true });
});

test('balance_equation completes the products of "Fe + HCl" and says so, with the record for chem_problem', async () => {
  const page = desktopPage();
  assert.equal(
    textOf(await page.call('balance_equation', { text: 'Fe + HCl' })),
    'Fe + 2 HCl → FeCl₂ + H₂\n(Τα προϊόντα συμπληρώθηκαν από τη μηχανή.)\n\nΓια το chem_problem (rx): {"L":["Fe","HCl"],"R":["FeCl2","H2"],"k":[1,2,1,1]}',
  );
  assert.equal(
    textOf(await page.call('balance_equation', { text: 'H2 + O2 → H2O' })),
    '2 H₂ + O₂ → 2 H₂O\n\nΓια το chem_problem (rx): {"L":["H2","O2"],"R":["H2O"],"k":[2,1,2]}',
  );
  const bad = await page.call('balance_equation', { text: 'Xx + O2' });
  assert.equal(bad.isError, true);
  assert.match(bad.content[0].text, /^Άγνωστο στοιχείο «Xx»/);
});

test('chem_problem in mode rx balances an equation given without coefficients itself', async () => {
  const page = desktopPage();
  const q = { given: [{ i: 0, u: 'g', v: 4.4 }], want: [{ i: 2, u: 'g' }] };
  const bare = textOf(
    await page.call('chem_problem', { mode: 'rx', q: { ...q, E: { L: ['C3H8', 'O2'], R: ['CO2', 'H2O'] } } }),
  );
  const given = textOf(
    await page.call('chem_problem', {
      mode: 'rx',
      q: { ...q, E: { L: ['C3H8', 'O2'], R: ['CO2', 'H2O'], k: [1, 5, 3, 4] } },
    }),
  );
  assert.equal(bare, given);
  const lines = bare.split('\n');
  assert.deepEqual(lines.slice(0, 3), [
    'Λύση βήμα βήμα:',
    '1. Η ισοσταθμισμένη εξίσωση',
    '   C₃H₈ + 5 O₂ → 3 CO₂ + 4 H₂O',
  ]);
  assert.ok(lines.includes('   n = (m)/(M_r) = (4,4)/(44) = 0,1 mol'), bare);
  assert.deepEqual(lines.slice(-2), [
    'Απάντηση: m(CO₂) = 13,2 g',
    'Έλεγχος: Διατήρηση της μάζας: αντιδρούν 20,4 g και σχηματίζονται 20,4 g (ίσες).',
  ]);
  // The solver's own refusal reaches the assistant flattened.
  assert.deepEqual(await page.call('chem_problem', { mode: 'sol', q: { f: 'NaCl' } }), {
    content: [{ type: 'text', text: 'Δεν δόθηκαν δεδομένα (given).' }],
    isError: true,
  });
});

test('every example of the problem guide is a record that chem_problem solves', async () => {
  const page = desktopPage();
  const { tools } = (await page.ask('tools/list')).result;
  const guide = tools
    .find((t) => t.name === 'chem_problem')
    .description.split('\n')
    .slice(2);
  const examples = [];
  for (const line of guide) {
    const m = /^(\w+)(?: με sb "(\w+)")?[^{]*(\{.*\})/.exec(line);
    if (m && ['rx', 'sub', 'sol', 'ph'].includes(m[1]))
      examples.push({ mode: m[1], sb: m[2], q: JSON.parse(m[3].replace(/\}[^}]*$/, '}')) });
  }
  assert.deepEqual(
    examples.map((e) => e.mode + (e.sb ? '/' + e.sb : '')),
    ['rx', 'sub', 'sol/sol', 'sol/dil', 'sol/mix', 'ph'],
  );
  for (const e of examples) assert.match(textOf(await page.call('chem_problem', e)), /\nΑπάντηση: /, JSON.stringify(e));
});

// A seeded uniform source in [0, 1) for the page's Math.random.
function seeded(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

test('practice_problem sets a problem of the grade with its record and its solution', async () => {
  const page = desktopPage();
  page.window.Math = Object.assign(Object.create(Math), { random: seeded(7) });
  const eq = textOf(await page.call('practice_problem', { mode: 'eq', level: 'g' }));
  const m = /^Άσκηση: Ισοστάθμισε: (.+)\nΛύση \(συντελεστές\): (\{.*\})$/.exec(eq);
  assert.ok(m, eq);
  const E = JSON.parse(m[2]);
  // The statement is the equation without coefficients; the solution balances it.
  assert.equal(m[1], page.window.Solve.skel({ L: E.L, R: E.R }));
  assert.deepEqual(page.window.Solve.equation(E.L.join(' + ') + ' → ' + E.R.join(' + ')).k, E.k);

  const rx = textOf(await page.call('practice_problem', { mode: 'rx' })).split('\n\n');
  assert.match(rx[0], /^Άσκηση \(Α΄ Λυκείου\): /);
  const rec = JSON.parse(rx[1].replace(/^Στο chem_problem: /, ''));
  assert.deepEqual(Object.keys(rec), ['mode', 'q']);
  assert.equal(rx.slice(2).join('\n\n'), textOf(await page.call('chem_problem', rec)));
  const sol = textOf(await page.call('practice_problem', { mode: 'sol', level: 'b' })).split('\n\n');
  assert.equal(JSON.parse(sol[1].replace(/^Στο chem_problem: /, '')).mode, 'sol');
  assert.match(sol[1], /"sb":"(sol|dil|mix)"/);
});

test('bond and oxidation_numbers tell the compound, the bond and the numbers with their steps', async () => {
  const page = desktopPage();
  const nacl = textOf(await page.call('bond', { a: 'Na', b: 'Cl' })).split('\n');
  assert.deepEqual(nacl.slice(0, 3), ['Ένωση: NaCl', 'Δεσμός: ιοντικός', 'Διαφορά ηλεκτραρνητικότητας: 2,23']);
  assert.equal(JSON.parse(nacl.at(-1).replace(/^Λεπτομέρειες: /, '')).t, 'ion');
  assert.deepEqual(
    textOf(await page.call('bond', { a: 'H', b: 'O' }))
      .split('\n')
      .slice(0, 2),
    ['Ένωση: H₂O', 'Δεσμός: ομοιοπολικός'],
  );
  assert.deepEqual(await page.call('bond', { a: 'Na', b: 'K' }), {
    content: [{ type: 'text', text: 'Δεν βγαίνει ένωση από αυτά τα δύο.' }],
    isError: true,
  });

  const cases = [
    ['H2SO4', 'H: +1, O: -2, S: +6'],
    ['Cr2O7^2-', 'O: -2, Cr: +6'],
    ['NH4NO3', 'N: -3 στο κατιόν, +5 στο ανιόν, H: +1, O: -2'],
    ['Fe3O4', 'O: -2, Fe: +2,67'],
  ];
  for (const [f, nums] of cases) {
    const lines = textOf(await page.call('oxidation_numbers', { formula: f })).split('\n');
    assert.deepEqual(lines.slice(0, 3), [nums, '', 'Βήματα:'], f);
    assert.match(lines[3], /^1\. \S/, f);
  }
  assert.equal((await page.call('oxidation_numbers', { formula: 'zz' })).isError, true);
});

test('organic gives the condensed formula between the name and the molecular formula', async () => {
  const page = desktopPage();
  assert.equal(
    textOf(await page.call('organic', { smiles: 'CC(C)C' })),
    'Όνομα: μεθυλοπροπάνιο\nΣυντακτικός τύπος: CH₃–CH(CH₃)–CH₃\nΜοριακός τύπος: C4H10',
  );
  assert.equal(
    textOf(await page.call('organic', { smiles: 'CC(=O)O' })),
    'Όνομα: αιθανικό οξύ\nΣυντακτικός τύπος: CH₃–COOH\nΜοριακός τύπος: C2H4O2',
  );
});
