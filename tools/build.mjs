// Assembles dist/ (the website, and the files the shell embeds).
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
const out = new URL('../dist/', import.meta.url);
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });
writeFileSync(new URL('index.html', out), '<!doctype html><html lang="el"><meta charset="utf-8"><title>Vintrelle</title><body></body></html>\n');
