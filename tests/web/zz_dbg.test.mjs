import { test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchBrowser, openPage } from './browser.mjs';
import { startSiteServer } from './site_server.mjs';
import { markedBuild } from './site_builds.mjs';
const state = (page) => page.evaluate(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  const w = (x) => x ? x.scriptURL.slice(-6) + ':' + x.state : '-';
  return `build=${globalThis.tavrixTestBuild} ctrl=${!!navigator.serviceWorker.controller} inst=${w(r?.installing)} wait=${w(r?.waiting)} act=${w(r?.active)} caches=${(await caches.keys()).map(n=>n.slice(-8))} t=${Math.round(performance.now())} nav=${performance.getEntriesByType('navigation')[0]?.type}`;
});
test('dbg', async () => {
  const first = markedBuild('first'); const second = markedBuild('second');
  const server = await startSiteServer(first.site);
  const browser = await launchBrowser();
  const page = await openPage(browser, server.url);
  await page.evaluate(async () => void (await navigator.serviceWorker.ready));
  console.log('A', await state(page));
  server.serve(second.site);
  const n = server.requested.length;
  await page.reload();
  for (let i = 0; i < 8; i++) { try { console.log('B', i, await state(page)); } catch (e) { console.log('B', i, e.message.slice(0,80)); } await sleep(400); }
  console.log('E', JSON.stringify(await page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    const e = performance.getEntriesByName(new URL('core.js', location.href).href)[0];
    const viaSw = (await (await fetch('core.js')).text()).slice(-30);
    const ch = new MessageChannel();
    return { same: navigator.serviceWorker.controller === r.active, t: e && [e.transferSize, e.encodedBodySize, e.deliveryType, e.workerStart, e.fetchStart, e.responseEnd], viaSw };
  })));
  console.log('requested', JSON.stringify(server.requested.slice(n)));
  await browser.close(); await server.close();
});
