// Offline use and updates through the service worker: after a first visit
// the page loads and runs with the server gone; when a new build is served,
// a reload brings the new build only, the page, its bundle, the core's loader
// and module together,
// unless the user has started using the page: then it stays on its build
// until the next visit.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { launchBrowser, openPage } from './browser.mjs';
import { startSiteServer } from './site_server.mjs';
import {
  cacheName, cachesBecome, markedBuild, nextVisit, partsOf, reloadControlled, wholly, workerReady,
} from './site_builds.mjs';
import { batchRun, kSite, logText, typeRun, waitForPrompt } from './support.mjs';

async function assertRunWorks(page) {
  const answers = ['0', '1.5', '2.25', '-1'];
  const logBefore = await logText(page);
  await typeRun(page, answers);
  assert.equal(await logText(page), logBefore + batchRun(answers).report);
}

// A server may name request headers its answers vary by: the worker's own
// requests for the files do not send them as the page's do.
for (const [name, headers] of [
  ['', {}],
  [' when the server names headers its answers vary by', { Vary: 'Accept, Accept-Encoding' }],
]) {
  test(`after the first visit the page loads and runs without the server${name}`, async () => {
    const server = await startSiteServer(kSite);
    server.sendHeaders(headers);
    let browser;
    try {
      browser = await launchBrowser();
      const page = await openPage(browser, server.url);
      await workerReady(page);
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
}

test('a reload after a new build runs the new build only', async () => {
  const first = markedBuild('first');
  const second = markedBuild('second');
  assert.notEqual(first.build, second.build);
  const server = await startSiteServer(first.site);
  let browser;
  try {
    browser = await launchBrowser();
    const page = await openPage(browser, server.url);
    await workerReady(page);
    assert.deepEqual(await partsOf(page), wholly('first'));

    // The reload runs the old build from the worker's cache; that page hands
    // over to the new build and reloads itself, in every engine.
    server.serve(second.site);
    await page.reload();
    await page.waitForFunction(() => globalThis.tavrixTestBuild === 'second', { timeout: 30000 });
    await page.waitForSelector('#go-button:not([disabled])');
    assert.deepEqual(await partsOf(page), wholly('second'));
    await cachesBecome(page, [cacheName(server.url, second.build)]);
    await assertRunWorks(page);

    // Offline, the new build is what loads.
    await server.close();
    await page.reload();
    await page.waitForSelector('#go-button:not([disabled])');
    assert.deepEqual(await partsOf(page), wholly('second'));
  } finally {
    await browser?.close();
    await server.close();
  }
});

// What the user has started before a new build arrives: the page keeps it
// and stays on its build; the new build comes with the next visit. Each case
// then goes on with a run: a run under way is answered from its open prompt.
const kStarted = [
  ['typed into the log', (page) => page.focus('#memo1').then(() => page.keyboard.type('12')), {}],
  ['computed a run', (page) => typeRun(page, ['0', '2', '-1']), {}],
  [
    'a run under way',
    async (page) => {
      await page.click('#go-button');
      await waitForPrompt(page, '');
    },
    { from: 0 },
  ],
];

for (const [name, start, goOn] of kStarted) {
  test(`a new build does not reload the page when the user has ${name}`, async () => {
    const first = markedBuild('first');
    const second = markedBuild('second');
    const server = await startSiteServer(first.site);
    const browser = await launchBrowser();
    try {
      let page = await openPage(browser, server.url);
      await reloadControlled(page);
      await start(page);
      const log = await logText(page);
      const promptOpen = () => page.evaluate(() => document.getElementById('value-prompt').open);
      const prompting = await promptOpen();
      // A reload would replace this document, and this mark with it.
      await page.evaluate(() => {
        globalThis.tavrixSameDocument = true;
      });
      const sameDocument = () => page.evaluate(() => globalThis.tavrixSameDocument === true);

      // The browser's own check for a new build, as it makes it now and then.
      server.serve(second.site);
      await page.evaluate(
        () =>
          new Promise((resolve) => {
            navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
            navigator.serviceWorker.getRegistration().then((registration) => registration.update());
          }),
      );
      // The page's decision, marked as it is taken: it stays on its build.
      await page.waitForFunction(() => performance.getEntriesByName('new-build-on-next-visit').length > 0, {
        timeout: 10000,
      });
      assert.equal(await sameDocument(), true);
      assert.deepEqual(await partsOf(page), wholly('first'));
      assert.equal(await logText(page), log);
      assert.equal(await promptOpen(), prompting);

      // The user goes on: a run typed now reaches the log of the same page,
      // which a reload after the decision would have lost; the update ends
      // (the new build deletes the old build's cache once it has activated)
      // and the page is still the same one, on its build.
      const answers = ['0', '2', '-1'];
      await typeRun(page, answers, goOn);
      const after = await logText(page);
      assert.ok(after.startsWith(log) && after.endsWith(batchRun(answers).report), after);
      await cachesBecome(page, [cacheName(server.url, second.build)]);
      assert.equal(await sameDocument(), true);
      assert.deepEqual(await partsOf(page), wholly('first'));

      page = await nextVisit(page);
      assert.deepEqual(await partsOf(page), wholly('second'));
    } finally {
      await browser.close();
      await server.close();
    }
  });
}
