// Builds of the site for the service worker's tests, made by the build's own
// tool from inputs marked with a name, so that a page can tell which build
// each of its parts came from: the page itself (a meta element), its module
// bundle (app.js), the core's loader bundled in it (tavrix-core.js) and the
// core's module (tavrix-core.wasm, a custom section of its own).
import assert from 'node:assert/strict';
import {
  appendFileSync, cpSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync,
} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after } from 'node:test';

import { makeSite } from './site_maker.mjs';
import { kSite } from './support.mjs';

const kMarkSection = 'tavrix-test-build';

const scratch = mkdtempSync(path.join(os.tmpdir(), 'tavrix-builds-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

// An unsigned LEB128 number, as the module's sizes are written.
function leb128(value) {
  const bytes = [];
  do {
    let byte = value & 0x7f;
    value >>>= 7;
    if (value) byte |= 0x80;
    bytes.push(byte);
  } while (value);
  return Buffer.from(bytes);
}

function customSection(name, payload) {
  const body = Buffer.concat([leb128(name.length), Buffer.from(name), Buffer.from(payload)]);
  return Buffer.concat([Buffer.from([0]), leb128(body.length), body]);
}

// The loader notes its own build and the mark of the module it compiles,
// whichever build that module came from.
const loaderMark = (name) => `globalThis.tavrixTestLoader = ${JSON.stringify(name)};
for (const kind of ['instantiate', 'instantiateStreaming']) {
  const original = WebAssembly[kind];
  WebAssembly[kind] = async function (...args) {
    const result = await original.apply(this, args);
    if (result.module) {
      const [mark] = WebAssembly.Module.customSections(result.module, ${JSON.stringify(kMarkSection)});
      globalThis.tavrixTestModule = mark ? new TextDecoder().decode(mark) : null;
    }
    return result;
  };
}
`;

// The builds are the same in every engine: page_test.sh gives the engines'
// test processes one folder (TAVRIX_SHARED_BUILDS) where each build is made
// once, by the first process that needs it, and copied from by the others.
const kSharedBuilds = process.env.TAVRIX_SHARED_BUILDS;
const kSharedBuildTimeoutMs = 300000;

// Sleeps without leaving the event loop: the builds are made synchronously.
const sleepSync = (ms) => Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, ms);

// The shared build for folder, made by make(shared) unless another process
// has made it or is making it (then awaited until done): its { build }.
function sharedBuild(folder, make) {
  const shared = path.join(kSharedBuilds, folder);
  const done = `${shared}.done`;
  mkdirSync(path.dirname(shared), { recursive: true });
  let ours = true;
  try {
    mkdirSync(`${shared}.lock`);
  } catch (error) {
    if (error.code !== 'EEXIST') throw error;
    ours = false;
  }
  if (ours) {
    const { build } = make(shared);
    writeFileSync(done, JSON.stringify({ build }));
  } else {
    const deadline = Date.now() + kSharedBuildTimeoutMs;
    while (!existsSync(done)) {
      if (Date.now() > deadline) {
        throw new Error(`waited ${kSharedBuildTimeoutMs} ms for another test process to make the build in ${shared}`);
      }
      sleepSync(50);
    }
  }
  return { shared, build: JSON.parse(readFileSync(done, 'utf8')).build };
}

// A build of the site from inputs marked with name, in folder (under the
// scratch folder): { site, build }. Made once for each folder. change, when
// given, changes the marked inputs further ({ webDir, coreDir }).
const made = new Map();
export function markedBuild(name, folder = name, change = () => {}) {
  if (!made.has(folder)) {
    const site = path.join(scratch, folder);
    if (kSharedBuilds) {
      const { shared, build } = sharedBuild(folder, (out) => makeMarkedBuild(name, out, change));
      cpSync(shared, site, { recursive: true });
      copyFileSync(`${shared}.names.json`, `${site}.names.json`);
      made.set(folder, { site, build });
    } else {
      made.set(folder, makeMarkedBuild(name, site, change));
    }
  }
  return made.get(folder);
}

function makeMarkedBuild(name, site, change) {
  return makeSite(kSite, site, ({ webDir, coreDir }) => {
    const page = path.join(webDir, 'index.html');
    const mark = `<meta name="${kMarkSection}" content="${name}">`;
    writeFileSync(page, readFileSync(page, 'utf8').replace('<head>', `<head>\n${mark}`));
    appendFileSync(path.join(webDir, 'app.js'), `\nglobalThis.tavrixTestBuild = ${JSON.stringify(name)};\n`);
    const loader = path.join(coreDir, 'tavrix-core.js');
    writeFileSync(loader, loaderMark(name) + readFileSync(loader, 'utf8'));
    appendFileSync(path.join(coreDir, 'tavrix-core.wasm'), customSection(kMarkSection, name));
    change({ webDir, coreDir });
  });
}

// A folder under the scratch folder to put several sites in.
export const scratchPath = (...parts) => path.join(scratch, ...parts);

// The builds of the page's four parts: the page, its bundle, the loader and
// the module.
export const partsOf = (page) =>
  page.evaluate((section) => [
    document.querySelector(`meta[name="${section}"]`)?.content,
    globalThis.tavrixTestBuild,
    globalThis.tavrixTestLoader,
    globalThis.tavrixTestModule,
  ], kMarkSection);

// What partsOf gives for a page wholly of one build.
export const wholly = (name) => [name, name, name, name];

// The name of a build's cache for the site at url.
export const cacheName = (url, build) => `tavrix ${url} ${build}`;

// Resolves once the page's origin holds exactly the caches named: a new
// build's worker deletes the caches it replaces as it activates, and a page
// may already run under it meanwhile. (WebKit may keep telling a page that
// it loaded during that activation that its worker is 'activating' after it
// has ended: the caches tell in every engine.)
export async function cachesBecome(page, names) {
  const expected = JSON.stringify([...names].sort());
  const now = () => page.evaluate(async () => JSON.stringify((await caches.keys()).sort()));
  try {
    await page.waitForFunction(
      async (wanted) => JSON.stringify((await caches.keys()).sort()) === wanted,
      { timeout: 30000 },
      expected,
    );
  } catch (error) {
    throw new Error(`the caches were not ${expected} within 30 s, but ${await now()}`, { cause: error });
  }
}

// Resolves once the site's worker is active: the page's next load goes
// through it.
export const workerReady = (page) => page.evaluate(async () => void (await navigator.serviceWorker.ready));

// The page loaded again, through its worker. A load starts the browser's own
// check for a new build; it has ended too when this resolves (a check asked
// for while it runs joins it), so that a build deployed afterwards is found
// by the next check.
export async function reloadControlled(page) {
  await workerReady(page);
  await page.reload();
  await page.waitForSelector('#go-button:not([disabled])');
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
}

// The page as the user's next visit finds it: loaded again in its tab.
export async function nextVisit(page) {
  await page.reload();
  await page.waitForSelector('#go-button:not([disabled])');
  return page;
}
