// How the page arrives: its head names every module and the core's .wasm,
// so that the browser fetches them all as soon as it has the page; and the
// site carries gzip and brotli copies of its files that match them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { after, before, describe, test } from 'node:test';

import { kEngine, launchBrowser } from './browser.mjs';
import { startSiteServer } from './site_server.mjs';
import { kSite } from './support.mjs';

const kMakeSite = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../web/make_site.py');
// Longer than the whole page takes to load here without it.
const kSlowAppMs = 1500;

describe('a first visit', () => {
  let server;
  let browser;

  before(async () => {
    server = await startSiteServer(kSite);
    // No service worker: its install would fetch every file again.
    server.handle('/sw.js', { refuse: 404 });
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function firstVisit() {
    const page = await browser.newPage();
    server.requested.length = 0;
    await page.goto(server.url);
    await page.waitForSelector('#go-button:not([disabled])', { timeout: 10000 });
    const loaded = await page.evaluate(() => ({
      entry: document.querySelector('script[type="module"]').src,
      // Scripts the page names itself arrive with the page's first round.
      named: [...document.scripts].map((script) => script.src),
      modulePreloads: [...document.querySelectorAll('link[rel="modulepreload"]')].map((link) => link.href),
      wasmPreloads: [...document.querySelectorAll('link[rel="preload"][as="fetch"]')].map((link) => link.href),
      resources: performance.getEntriesByType('resource').map((entry) => ({
        url: entry.name,
        start: entry.startTime,
        end: entry.responseEnd,
      })),
    }));
    await page.close();
    return { ...loaded, requested: [...server.requested] };
  }

  test('preloads every module the page loads, and the .wasm, which is fetched once', async () => {
    const { named, modulePreloads, wasmPreloads, resources, requested } = await firstVisit();
    // WebKit lists the service worker's script among the page's resources.
    const modules = resources
      .map((resource) => resource.url)
      .filter((url) => url.endsWith('.js') && !named.includes(url) && !url.endsWith('/sw.js'));
    assert.ok(modules.some((url) => url.endsWith('/tavrix-core.js')), 'the loader was loaded');
    assert.deepEqual(modules.filter((url) => !modulePreloads.includes(url)), []);
    assert.deepEqual(wasmPreloads, [new URL('tavrix-core.wasm', server.url).href]);
    // A preload that the loader's own request does not match is fetched
    // twice. WebKit's fetch() does not take the preloaded response, whatever
    // the caching headers: there the .wasm comes twice.
    const wasmFetches = kEngine === 'webkit' ? 2 : 1;
    assert.deepEqual(
      requested.filter((request) => request.endsWith('.wasm')),
      Array(wasmFetches).fill('/tavrix-core.wasm'),
    );
  });

  test('the .wasm is on its way before the first script has arrived', async () => {
    server.handle('/app.js', { delayMs: kSlowAppMs });
    try {
      const { entry, resources } = await firstVisit();
      const app = resources.find((resource) => resource.url === entry);
      const wasm = resources.find((resource) => resource.url.endsWith('/tavrix-core.wasm'));
      assert.ok(wasm.start < app.end, `the .wasm started at ${wasm.start} ms, app.js ended at ${app.end} ms`);
    } finally {
      server.clearRules();
      server.handle('/sw.js', { refuse: 404 });
    }
  });
});

describe('the compressed copies', () => {
  let scratch;
  before(() => {
    scratch = mkdtempSync(path.join(os.tmpdir(), 'tavrix-copies-'));
  });
  after(() => rmSync(scratch, { recursive: true, force: true }));

  // Each copy holds its file as the folder has it now; the worker lists no copy.
  function assertCopiesMatch(site) {
    const names = readdirSync(site);
    const copies = names.filter((name) => /\.(gz|br)$/.test(name));
    for (const required of ['index.html', 'tavrix-core.wasm', 'tavrix-core.js', 'sw.js'])
      for (const suffix of ['.gz', '.br']) assert.ok(copies.includes(required + suffix), `${required}${suffix}`);
    for (const copy of copies) {
      const unpack = copy.endsWith('.gz') ? gunzipSync : brotliDecompressSync;
      const original = readFileSync(path.join(site, copy.slice(0, -3)));
      assert.ok(unpack(readFileSync(path.join(site, copy))).equals(original), copy);
    }
    assert.doesNotMatch(readFileSync(path.join(site, 'sw.js'), 'utf8'), /\.(gz|br)"/);
  }

  test('match the files of the built site', () => assertCopiesMatch(kSite));

  test('are made again when the site is stamped again', () => {
    const site = path.join(scratch, 'changed');
    cpSync(kSite, site, { recursive: true });
    appendFileSync(path.join(site, 'core.js'), '\n// changed\n');
    execFileSync('python3', [kMakeSite, '--stamp', site]);
    assertCopiesMatch(site);
  });
});
