// Offline use and updates through the service worker: after a first visit
// the page loads and runs with the server gone; when a new build is served,
// a reload brings the new build only, loader and module together.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import { launchBrowser, openPage } from './browser.mjs';
import { startSiteServer } from './site_server.mjs';
import { batchRun, kSite, logText, typeRun } from './support.mjs';

const kMakeSite = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../web/make_site.py');

let scratch;

before(() => {
  scratch = mkdtempSync(path.join(os.tmpdir(), 'tavrix-builds-'));
});

after(() => rmSync(scratch, { recursive: true, force: true }));

// A copy of the site whose loader tells which build it is, stamped anew as
// the build does.
function markedBuild(name) {
  const site = path.join(scratch, name);
  cpSync(kSite, site, { recursive: true });
  appendFileSync(path.join(site, 'core.js'), `\nglobalThis.tavrixTestBuild = '${name}';\n`);
  execFileSync('python3', [kMakeSite, '--stamp', site]);
  const build = readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const kBuild = '([0-9a-f]+)'/)[1];
  return { site, cache: `tavrix-${build}` };
}

const controlled = (page) =>
  page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });

async function assertRunWorks(page) {
  const answers = ['0', '1.5', '2.25', '-1'];
  const logBefore = await logText(page);
  await typeRun(page, answers);
  assert.equal(await logText(page), logBefore + batchRun(answers).report);
}

test('after the first visit the page loads and runs without the server', async () => {
  const server = await startSiteServer(kSite);
  let browser;
  try {
    browser = await launchBrowser();
    const page = await openPage(browser, server.url);
    await controlled(page);
    await server.close();
    await page.reload();
    await page.waitForSelector('#go-button:not([disabled])');
    assert.equal(await page.evaluate(() => document.getElementById('message-box').open), false);
    await assertRunWorks(page);
  } finally {
    await browser?.close();
    await server.close();
  }
});

test('a reload after a new build runs the new build only', async () => {
  const first = markedBuild('first');
  const second = markedBuild('second');
  assert.notEqual(first.cache, second.cache);
  const server = await startSiteServer(first.site);
  let browser;
  try {
    browser = await launchBrowser();
    const page = await openPage(browser, server.url);
    await controlled(page);
    assert.equal(await page.evaluate(() => globalThis.tavrixTestBuild), 'first');

    server.serve(second.site);
    await page.reload();
    // The old build's page hands over to the new build and reloads itself.
    await page.waitForFunction(() => globalThis.tavrixTestBuild === 'second', { timeout: 10000 });
    await page.waitForSelector('#go-button:not([disabled])');
    const state = await page.evaluate(async () => ({
      caches: await caches.keys(),
      resources: performance
        .getEntriesByType('resource')
        .map((entry) => new URL(entry.name).pathname)
        .filter((name) => name.includes('tavrix-core')),
    }));
    assert.deepEqual(state.caches, [second.cache]);
    assert.deepEqual(state.resources.sort(), ['/tavrix-core.js', '/tavrix-core.wasm']);
    await assertRunWorks(page);

    // Offline, the new build is what loads.
    await server.close();
    await page.reload();
    await page.waitForSelector('#go-button:not([disabled])');
    assert.equal(await page.evaluate(() => globalThis.tavrixTestBuild), 'second');
  } finally {
    await browser?.close();
    await server.close();
  }
});
