// The page's modules import in one direction: a cycle makes the load order decide which
// bindings are still undefined when a module's top level runs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join, resolve, relative } from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const PAGE = join(ROOT, 'page');

/** Relative module specifiers of a source text, comments left out (JSDoc type imports load nothing). */
export function importsOf(text) {
  const code = text.replace(/\/\*[\s\S]*?\*\//g, '').replace(/^\s*\/\/.*$/gm, '');
  const out = [];
  const forms = [
    /\b(?:import|export)\s+[^'"`;]*?\bfrom\s*['"]([^'"]+)['"]/g,
    /\bimport\s*['"]([^'"]+)['"]/g,
    /\bimport\s*\(\s*['"]([^'"]+)['"]\s*\)/g,
  ];
  for (const re of forms) for (const m of code.matchAll(re)) if (m[1].startsWith('.')) out.push(m[1]);
  return out;
}

/** One cycle of a graph (node → nodes it imports) as a path that ends where it starts, or null. */
export function findCycle(graph) {
  const state = new Map(); // 1 on the current path, 2 done
  const path = [];
  const visit = (n) => {
    state.set(n, 1);
    path.push(n);
    for (const m of graph.get(n) || []) {
      if (state.get(m) === 1) return [...path.slice(path.indexOf(m)), m];
      if (!state.has(m)) {
        const c = visit(m);
        if (c) return c;
      }
    }
    path.pop();
    state.set(n, 2);
    return null;
  };
  for (const n of graph.keys()) {
    if (state.has(n)) continue;
    const c = visit(n);
    if (c) return c;
  }
  return null;
}

function pageGraph() {
  const files = readdirSync(PAGE, { recursive: true })
    .filter((f) => f.endsWith('.js'))
    .map((f) => join(PAGE, f));
  const graph = new Map();
  for (const f of files) {
    graph.set(
      f,
      importsOf(readFileSync(f, 'utf8')).map((s) => resolve(dirname(f), s)),
    );
  }
  return graph;
}

test('the finder reports a cycle through several modules, and none in a graph that only branches', () => {
  const g = (edges) => new Map(Object.entries(edges));
  assert.deepEqual(findCycle(g({ a: ['b'], b: ['c'], c: ['a'], d: ['a'] })), ['a', 'b', 'c', 'a']);
  assert.deepEqual(findCycle(g({ a: ['b', 'c'], b: ['d'], c: ['d'], d: [] })), null);
  assert.deepEqual(findCycle(g({ a: ['a'] })), ['a', 'a']);
  const src =
    "import { x } from './x.js';\nimport {\n  y,\n} from \"../y.js\";\nexport { z } from './z.js';\nimport './side.js';\n" +
    "const w = await import('./late.js');\n/** @typedef {import('./type.js').T} T */\n// import { q } from './q.js';\nimport fs from 'node:fs';\n";
  assert.deepEqual(importsOf(src).sort(), ['../y.js', './late.js', './side.js', './x.js', './z.js']);
});

test('no module of the page imports itself through others', () => {
  const graph = pageGraph();
  assert.ok(
    graph.has(join(PAGE, 'main.js')) && graph.has(join(PAGE, 'beaker/engine/ops.js')),
    'the page modules were found',
  );
  for (const [f, deps] of graph)
    for (const d of deps)
      assert.ok(graph.has(d), `${relative(ROOT, f)} imports ${relative(ROOT, d)}, which is no page module`);
  const cycle = findCycle(graph);
  assert.equal(cycle && cycle.map((f) => relative(ROOT, f)).join(' → '), null);
});
