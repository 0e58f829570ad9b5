// Sites made for the tests the way the build makes the page's site: with
// web/make_site.py, from the inputs a built site was made from (its
// SITE.names.json says which), after a test has changed its own copies of
// them. The inputs a site was made from are kept beside it (SITE.inputs), so
// that a site made here can be made again with further changes.
import { execFileSync } from 'node:child_process';
import { cpSync, readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kMakeSite = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../web/make_site.py');

// What the build wrote beside site: { build, names: { source: served }, madeFrom }.
export const siteRecord = (site) => JSON.parse(readFileSync(`${site}.names.json`, 'utf8'));

// The path a site serves a source file under: '/app.0123456789ab.js' for
// 'app.js' (every module of the page is in that one bundle).
export function servedPath(site, sourceName) {
  const served = siteRecord(site).names[sourceName];
  if (!served) throw new Error(`${site} serves no ${sourceName}`);
  return `/${served}`;
}

// Makes the site out from the inputs of site, after edit({ webDir, coreDir })
// has changed copies of the page's sources and of the core module:
// { site, build }.
export function makeSite(site, out, edit = () => {}) {
  const { madeFrom } = siteRecord(site);
  const inputs = `${out}.inputs`;
  rmSync(inputs, { recursive: true, force: true });
  const webDir = path.join(inputs, 'web');
  const coreDir = path.join(inputs, 'core');
  cpSync(madeFrom.webDir, webDir, { recursive: true });
  cpSync(madeFrom.coreDir, coreDir, { recursive: true });
  edit({ webDir, coreDir });
  execFileSync('python3', [
    kMakeSite, '--out', out, '--web-dir', webDir, '--core-dir', coreDir,
    '--icon-renderer', madeFrom.iconRenderer, '--icon', madeFrom.icon, '--esbuild', madeFrom.esbuild,
  ], { stdio: ['ignore', 'ignore', 'inherit'] });
  return { site: out, build: siteRecord(out).build };
}
