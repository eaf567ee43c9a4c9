// Lint for the page, its tools and its tests: the recommended rules, with the globals of where each runs.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['dist/**', 'build/**', 'node_modules/**'] },
  js.configs.recommended,
  {
    // A `catch (e)` that ignores the error says so by its empty handling, not by a missing name.
    rules: {
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
      // Clean-up that may fail (a temporary folder already gone) is written as an empty catch.
      'no-empty': ['error', { allowEmptyCatch: true }],
    },
  },
  { files: ['page/**/*.js', 'platform/**/*.js'], languageOptions: { globals: { ...globals.browser } } },
  { files: ['page/frame/sw.js'], languageOptions: { globals: { ...globals.serviceworker } } },
  {
    files: ['tests/**/*.mjs', 'tools/**/*.mjs', 'bench/**/*.mjs', 'package/**/*.mjs', '*.js'],
    languageOptions: { globals: { ...globals.node } },
  },
  {
    // Functions handed to page.evaluate run in the page, among the page's own globals.
    files: ['tests/web/**/*.mjs', 'tests/desktop/**/*.mjs', 'tools/shots.mjs', 'bench/**/*.mjs'],
    languageOptions: { globals: { ...globals.browser } },
    rules: { 'no-undef': 'off' },
  },
];
