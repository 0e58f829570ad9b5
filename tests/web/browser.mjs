// The browser the page's tests drive, in a fresh profile: Debian's Chromium
// (headless) or Firefox ESR (headless, over WebDriver BiDi) through
// puppeteer-core, or WebKit (WebKitGTK's MiniBrowser under WebKitWebDriver,
// in an X session of the caller's) through a page object of its own with the
// same methods. TAVRIX_BROWSER names the engine.
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, afterEach, before } from 'node:test';
import puppeteer from 'puppeteer-core';

import { startSiteServer } from './site_server.mjs';
import { kSite } from './support.mjs';
import { launchWebKit } from './webkit_page.mjs';

const kChromium = process.env.TAVRIX_CHROMIUM ?? '/usr/bin/chromium';
const kFirefox = process.env.TAVRIX_FIREFOX ?? '/usr/bin/firefox-esr';

// The engine the tests run in: chromium, firefox or webkit.
export const kEngine = process.env.TAVRIX_BROWSER ?? 'chromium';
if (!['chromium', 'firefox', 'webkit'].includes(kEngine)) throw new Error(`unknown engine ${kEngine}`);

// A test's options when it can run only in some engines: elsewhere it is
// skipped with the reason, which the test runner prints after kEngineSkip.
// page_test.sh counts these skips, and fails on any other under
// TAVRIX_NO_SKIPS=1.
export const kEngineSkip = "this engine's automation cannot:";
export const onlyIn = (engines, reason) => ({
  skip: engines.includes(kEngine) ? false : `${kEngineSkip} ${reason}`,
});

const chromiumOptions = ({ acceptLanguage, colorScheme, extraArgs }) => ({
  executablePath: kChromium,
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
    ...(colorScheme === 'dark' ? ['--force-dark-mode'] : []),
    ...extraArgs,
  ],
});

const firefoxOptions = ({ acceptLanguage, colorScheme }) => ({
  browser: 'firefox',
  executablePath: kFirefox,
  extraPrefsFirefox: {
    'intl.accept_languages': acceptLanguage,
    // 0 dark, 1 light, whatever the desktop around it prefers.
    'layout.css.prefers-color-scheme.content-override': colorScheme === 'dark' ? 0 : 1,
  },
});

// acceptLanguage: the browser's language; colorScheme: 'light' or 'dark', the
// colour scheme it prefers from its start.
export async function launchBrowser({ acceptLanguage = 'ja-JP', colorScheme = 'light', extraArgs = [] } = {}) {
  if (kEngine === 'webkit') return launchWebKit({ language: acceptLanguage, colorScheme });
  const profile = await mkdtemp(path.join(os.tmpdir(), `tavrix-${kEngine}-`));
  const options = { acceptLanguage, colorScheme, extraArgs };
  const browser = await puppeteer.launch({
    headless: true,
    userDataDir: profile,
    ...(kEngine === 'firefox' ? firefoxOptions(options) : chromiumOptions(options)),
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    await rm(profile, { recursive: true, force: true });
  };
  return browser;
}

// Under WebDriver BiDi the space bar is the key ' ', and a text is inserted
// one character at a time: the keyboard takes the names and the whole texts
// the tests give in every engine.
function portableKeyboard(page) {
  if (kEngine !== 'firefox') return page;
  const { keyboard } = page;
  const name = (key) => (key === 'Space' ? ' ' : key);
  for (const method of ['press', 'down', 'up']) {
    const original = keyboard[method].bind(keyboard);
    keyboard[method] = (key, ...rest) => original(name(key), ...rest);
  }
  keyboard.sendCharacter = (text) => page.evaluate((t) => document.execCommand('insertText', false, t), text);
  return page;
}

export async function newPage(browser) {
  return portableKeyboard(await browser.newPage());
}

// Opens the page and waits until GO can be pressed.
export async function openPage(browser, url) {
  const page = await newPage(browser);
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(url);
  await page.waitForSelector('#go-button:not([disabled])');
  return page;
}

// A page in a browser context of its own, which shares no service worker or
// cache with the browser's other pages; closing it closes its context.
export async function isolatedPage(browser) {
  if (kEngine === 'webkit') {
    // One WebDriver session has one context: a second browser is the fresh one.
    const fresh = await launchWebKit(browser.options);
    const page = await fresh.newPage();
    page.close = () => fresh.close();
    return page;
  }
  const context = await browser.createBrowserContext();
  const page = await newPage(context);
  page.close = () => context.close();
  return page;
}

// The page of the window that action makes the page open (window.open).
export async function pageOpenedBy(browser, action) {
  if (kEngine === 'webkit') return browser.pageOpenedBy(action);
  const opened = new Promise((resolve) => browser.once('targetcreated', (target) => resolve(target.page())));
  await action();
  return portableKeyboard(await opened);
}

// Resolves when the page's window has been closed, by the page itself;
// fails after timeoutMs.
export function pageClosed(page, timeoutMs = 10000) {
  if (kEngine === 'webkit') return page.closed(timeoutMs);
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the page's window was not closed within ${timeoutMs} ms`)), timeoutMs);
    page.once('close', () => {
      clearTimeout(timer);
      resolve();
    });
  });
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
    opened.server = await startSiteServer(kSite);
    opened.browser = await launchBrowser({ acceptLanguage });
    opened.page = await openPage(opened.browser, opened.server.url);
    onOpen(opened);
  });
  if (recover) afterEach(() => recoverPage(opened.page));
  after(async () => {
    await opened.browser?.close();
    await opened.server?.close();
  });
}
