// Debian's Chromium, headless, in a fresh profile, driven by puppeteer-core.
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, afterEach, before } from 'node:test';
import puppeteer from 'puppeteer-core';

import { startSiteServer } from './site_server.mjs';
import { kSite } from './support.mjs';

const kChromium = process.env.TAVRIX_CHROMIUM ?? '/usr/bin/chromium';

// The engine the tests run in: chromium, firefox or webkit.
export const kEngine = process.env.TAVRIX_BROWSER ?? 'chromium';

// A test's options when it can run only in some engines: elsewhere it is
// skipped with the reason, which the test runner prints.
export const onlyIn = (engines, reason) => ({ skip: engines.includes(kEngine) ? false : reason });

export async function launchBrowser({ acceptLanguage = 'ja-JP', extraArgs = [] } = {}) {
  const profile = await mkdtemp(path.join(os.tmpdir(), 'tavrix-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox', // the tests may run as root
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      `--accept-lang=${acceptLanguage}`,
      `--lang=${acceptLanguage}`,
      ...extraArgs,
    ],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    await rm(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the page and waits until GO can be pressed.
export async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(url);
  await page.waitForSelector('#go-button:not([disabled])');
  return page;
}

// After a failed test a dialog may still be open: the page is loaded again so
// that the next test starts from a window without one.
export async function recoverPage(page) {
  if (!(await page.evaluate(() => document.querySelector('dialog[open]') !== null))) return;
  await page.reload();
  await page.waitForSelector('#go-button:not([disabled])');
}

// For a test file: the site served, a browser started and the page opened
// before its tests, all closed after them; with recover, a page left with a
// dialog open is loaded again after each test. onOpen receives
// { server, browser, page } once they are there.
export function useSharedPage(onOpen, { acceptLanguage, recover = false } = {}) {
  let opened = {};
  before(async () => {
    const server = await startSiteServer(kSite);
    const browser = await launchBrowser({ acceptLanguage });
    opened = { server, browser, page: await openPage(browser, server.url) };
    onOpen(opened);
  });
  if (recover) afterEach(() => recoverPage(opened.page));
  after(async () => {
    await opened.browser?.close();
    await opened.server?.close();
  });
}
