// The engines as they were before the speed work, for the benchmarks' check that the results did
// not change: the page tree of that commit, taken out of git once into a cache directory outside
// the repository and imported from there beside the current one.
import { execFileSync } from 'node:child_process';
import { existsSync, lstatSync, mkdtempSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

/** The last commit before the engines were changed for speed: its answers are the reference. */
export const BASELINE_COMMIT = 'f4c67dd21a399fcd3a9b3995357806853c28e672';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const DONE = '.complete';

/**
 * The engines that the worst cases run, from a page directory.
 * @param {string | URL} page the page directory (its URL or path)
 */
export async function engines(page) {
  const base = page instanceof URL ? page : pathToFileURL(page.endsWith('/') ? page : page + '/');
  const at = (f) => import(new URL(f, base).href);
  const [{ Vintrix }, { equilibrate }, { COMP }, { Org }] = await Promise.all([
    at('beaker/vintrix.js'),
    at('beaker/engine/solver.js'),
    at('beaker/engine/data.js'),
    at('atoms/org.js'),
  ]);
  return { Vintrix, equilibrate, COMP, Org };
}

/** The current engines, of this working tree. */
export const currentEngines = () => engines(new URL('../../page/', import.meta.url));

// The cache is code that the bench imports: only a directory of this user's own, that no one else
// can write to, is trusted.
function ours(dir) {
  const st = lstatSync(dir);
  return st.isDirectory() && (process.getuid === undefined || st.uid === process.getuid()) && (st.mode & 0o022) === 0;
}

/**
 * The page tree of the baseline commit, taken out once and reused.
 * @returns {{ dir: string } | { error: string }}
 */
export function baselinePage(commit = BASELINE_COMMIT) {
  const dir = join(tmpdir(), `vintrelle-baseline-${commit.slice(0, 12)}`);
  try {
    if (existsSync(join(dir, DONE))) {
      if (!ours(dir)) return { error: `${dir} belongs to someone else or others can write to it` };
      return { dir };
    }
    try {
      execFileSync('git', ['-C', ROOT, 'cat-file', '-e', `${commit}^{commit}`], { stdio: 'ignore' });
    } catch {
      return { error: `the commit ${commit.slice(0, 7)} is not in this repository (or git is missing)` };
    }
    const tar = execFileSync('git', ['-C', ROOT, 'archive', '--format=tar', commit, 'page'], {
      maxBuffer: 1 << 30,
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    // Unpacked beside the cache and renamed into place, so that a run that stops half-way, or one
    // that runs at the same time, never leaves a partial tree behind the mark of a finished one.
    const part = mkdtempSync(`${dir}.part-`);
    try {
      execFileSync('tar', ['-x', '-C', part], { input: tar, stdio: ['pipe', 'ignore', 'pipe'] });
      // The page's scripts are modules, as the repository's package.json says of its own tree.
      writeFileSync(join(part, 'package.json'), '{ "type": "module" }\n');
      writeFileSync(join(part, DONE), commit + '\n');
      renameSync(part, dir);
    } catch (e) {
      rmSync(part, { recursive: true, force: true });
      if (!existsSync(join(dir, DONE))) throw e;
    }
    return ours(dir) ? { dir } : { error: `${dir} belongs to someone else or others can write to it` };
  } catch (e) {
    return { error: `the baseline's page tree could not be taken out of git: ${e.message.split('\n')[0]}` };
  }
}

/**
 * The baseline's engines, or why they are not at hand.
 * @returns {Promise<{ engines: Awaited<ReturnType<typeof engines>>, dir: string } | { error: string }>}
 */
export async function baselineEngines(commit = BASELINE_COMMIT) {
  const p = baselinePage(commit);
  if ('error' in p) return p;
  try {
    return { engines: await engines(join(p.dir, 'page')), dir: p.dir };
  } catch (e) {
    return { error: `the baseline's engines did not load from ${p.dir}: ${e.message.split('\n')[0]}` };
  }
}
