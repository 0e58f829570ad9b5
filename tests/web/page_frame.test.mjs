// The page around the runs: its start, what screen readers get, the error
// box's copy, Close, the layout on a phone, dark mode, the face, a module
// that cannot load, and that the browser can install the page.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  isolatedPage, kEngine, launchBrowser, onlyIn, openPage, pageClosed, pageOpenedBy, useSharedPage,
} from './browser.mjs';
import { servedPath } from './site_maker.mjs';
import {
  batchRun, dismissErrorBox, errorBox, focusedId, kGreetingLog, kSite, logText, typeRun, waitForPrompt,
} from './support.mjs';

// Screenshots of the main page, the prompt and the error box go here when set.
const kScreenshots = process.env.TAVRIX_SCREENSHOTS;

let server;
let browser;
let page;
useSharedPage((opened) => ({ server, browser, page } = opened), { recover: true });

const screenshot = (name) =>
  kScreenshots ? page.screenshot({ path: path.join(kScreenshots, `${name}.png`) }) : undefined;

// Every node of the accessibility tree as [role, name]: Chromium's own tree.
// Firefox's and WebKit's automation give none: there axe-core computes each
// element's role and name by the rules the browsers' accessibility follows.
async function accessibleNodes() {
  if (kEngine !== 'chromium') return axeNodes();
  const nodes = [];
  const walk = (node) => {
    nodes.push([node.role, node.name]);
    node.children?.forEach(walk);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: false }));
  return nodes;
}

const kAxe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

async function axeNodes() {
  const source = await readFile(kAxe, 'utf8');
  // axe's source is run as a script of the automation's, not from a string
  // inside the page, which the page's policy forbids.
  if (!(await page.evaluate(() => typeof globalThis.axe === 'object'))) await page.evaluate(source);
  return page.evaluate(() => {
    axe.setup(document);
    try {
      return [...document.querySelectorAll('*')]
        .filter((element) => axe.commons.dom.isVisibleToScreenReaders(element))
        .map((element) => [axe.commons.aria.getRole(element), axe.commons.text.accessibleText(element)]);
    } finally {
      axe.teardown();
    }
  });
}

describe('the main page', () => {
  test('opens titled Tavrix with the greeting, the caret after it in the log', async () => {
    const fresh = await openPage(browser, server.url);
    const state = await fresh.evaluate(() => {
      const memo = document.getElementById('memo1');
      return {
        title: document.title,
        log: memo.value,
        focus: document.activeElement.id,
        caret: [memo.selectionStart, memo.selectionEnd],
        readOnly: memo.readOnly,
      };
    });
    const end = kGreetingLog.length;
    assert.deepEqual(state, { title: 'Tavrix', log: kGreetingLog, focus: 'memo1', caret: [end, end], readOnly: false });
    await fresh.close();
  });

  test('nothing is kept between visits, and leaving asks no question', async () => {
    const fresh = await openPage(browser, server.url);
    const questions = [];
    // WebKit's driver tells of no dialog: there the page's own unload
    // handlers below are asked alone.
    if (kEngine !== 'webkit') {
      fresh.on('dialog', async (dialog) => {
        questions.push(dialog.type());
        await dialog.accept();
      });
    }
    await typeRun(fresh, ['0', '1', '-1']);
    await fresh.focus('#memo1');
    await fresh.keyboard.type('typed by the user');
    await fresh.reload();
    await fresh.waitForSelector('#go-button:not([disabled])');
    const kept = await fresh.evaluate(async () => ({
      log: document.getElementById('memo1').value,
      local: localStorage.length,
      session: sessionStorage.length,
      databases: (await indexedDB.databases()).length,
      cookies: document.cookie,
    }));
    assert.deepEqual(kept, { log: kGreetingLog, local: 0, session: 0, databases: 0, cookies: '' });
    await fresh.focus('#memo1');
    await fresh.keyboard.type('more');
    // An unload handler that asks cancels this event or gives it a text.
    const asks = await fresh.evaluate(() => {
      const leaving = document.createEvent('BeforeUnloadEvent');
      leaving.initEvent('beforeunload', false, true);
      dispatchEvent(leaving);
      return leaving.defaultPrevented || leaving.returnValue !== '';
    });
    assert.equal(asks, false);
    await fresh.goto('about:blank');
    assert.deepEqual(questions, []);
    await fresh.close();
  });

  test('controls carry the window program accessible names', async () => {
    const main = await accessibleNodes();
    for (const control of [['textbox', 'ログ'], ['button', 'GO'], ['button', 'Close']]) {
      assert.ok(main.some(([role, name]) => role === control[0] && name === control[1]), control.join(' '));
    }
    await page.focus('#go-button');
    await page.keyboard.press('Enter');
    await waitForPrompt(page, '');
    await screenshot('prompt');
    const prompt = await accessibleNodes();
    for (const control of [['dialog', 'サイショウチ ='], ['textbox', 'サイショウチ ='], ['button', 'OK'], ['button', 'キャンセル']]) {
      assert.ok(prompt.some(([role, name]) => role === control[0] && name.trim() === control[1]), control.join(' '));
    }
    await page.keyboard.press('Escape');
    const box = await errorBox(page);
    await screenshot('error-box');
    const boxNodes = await accessibleNodes();
    assert.ok(boxNodes.some(([role, name]) => role === 'alertdialog' && name === 'Tavrix'));
    assert.equal(box.caption, 'Tavrix');
    await dismissErrorBox(page);
  });

  test('a new report is announced by its count, mean and deviation', async () => {
    const answers = ['0', '1', '2', '3', '4', '-1'];
    await typeRun(page, answers);
    await screenshot('main');
    const announced = await page.waitForFunction(
      () => document.getElementById('report-announcer').textContent || null,
    );
    const text = await announced.jsonValue();
    const report = batchRun(answers).report;
    assert.match(report, /= 4\n/);
    assert.ok(text.includes('= 4') && text.includes('2.5') && text.includes('1.11803398874989'), text);
    assert.ok(!text.includes('入力データ'), 'the values are not read out');
    const region = await page.$eval('#report-announcer', (p) => [p.getAttribute('role'), p.getAttribute('aria-live')]);
    assert.deepEqual(region, ['status', 'polite']);
  });

  test('Ctrl+C in the error box copies its caption and text', async () => {
    await typeRun(page, ['abc']);
    await errorBox(page);
    await page.keyboard.down('Control');
    await page.keyboard.press('c');
    await page.keyboard.up('Control');
    await dismissErrorBox(page);
    // The copy read back as a user would: pasted at the end of the log.
    const rule = '---------------------------\n';
    const expected = `${rule}Tavrix\n${rule}'abc' is not a valid floating point value.\n${rule}OK   \n${rule}`;
    const logBefore = await logText(page);
    await page.$eval('#memo1', (memo) => {
      memo.focus();
      memo.setSelectionRange(memo.value.length, memo.value.length);
    });
    await page.keyboard.down('Control');
    await page.keyboard.press('v');
    await page.keyboard.up('Control');
    assert.equal(await logText(page), logBefore + expected);
  });

  test('Close in a tab says how to end; in a window a script opened it closes it', async () => {
    // A tab with pages behind it in its history, as the user's is: browsers
    // let a script close a tab that has only the one page.
    await page.evaluate(() => history.pushState(null, '', location.href));
    await page.click('#close-button');
    const note = await page.waitForSelector('#message-box[open][data-kind="information"]');
    assert.match(await note.$eval('.message-text', (p) => p.textContent), /タブ/);
    await dismissErrorBox(page);
    assert.equal(await focusedId(page), 'close-button');

    const popup = await pageOpenedBy(browser, () =>
      page.evaluate((url) => {
        window.open(url, '_blank', 'popup');
      }, server.url),
    );
    await popup.waitForSelector('#go-button:not([disabled])');
    const closed = pageClosed(popup);
    await popup.click('#close-button');
    await closed;
  });

  test('on a phone the log fills the width and the buttons stand under it', async () => {
    await page.setViewport({ width: 360, height: 640 });
    const layout = await page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect();
      const [memo, go, close] = ['memo1', 'go-button', 'close-button'].map(box);
      return {
        memoWidth: memo.width,
        buttonsBelowLog: go.top >= memo.bottom && close.top >= go.bottom,
        allInView: close.bottom <= innerHeight && document.scrollingElement.scrollWidth <= innerWidth,
        buttonHeight: go.height,
      };
    });
    assert.ok(layout.memoWidth >= 330, `log width ${layout.memoWidth}`);
    assert.ok(layout.buttonsBelowLog && layout.allInView, JSON.stringify(layout));
    assert.ok(layout.buttonHeight >= 40, 'buttons large enough for a finger');
    await page.setViewport({ width: 800, height: 600 });
    const wide = await page.$eval('#memo1', (memo) => {
      const r = memo.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    });
    assert.deepEqual(wide, [24, 16, 513, 409]);
  });

  // Firefox and WebKit take the preference from their start only: the dark
  // page is in a browser of its own.
  test('dark mode follows the preferred colour scheme', async () => {
    const lightness = (p) =>
      p.evaluate(() => {
        const channels = (colour) => colour.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number);
        const mean = (colour) => channels(colour).reduce((a, b) => a + b) / 3;
        return {
          page: mean(getComputedStyle(document.documentElement).backgroundColor),
          log: mean(getComputedStyle(document.getElementById('memo1')).backgroundColor),
          text: mean(getComputedStyle(document.getElementById('memo1')).color),
        };
      });
    const darkBrowser = await launchBrowser({ colorScheme: 'dark' });
    let dark;
    try {
      dark = await lightness(await openPage(darkBrowser, server.url));
    } finally {
      await darkBrowser.close();
    }
    const light = await lightness(page);
    assert.ok(dark.page < 128 && dark.log < 128 && dark.text > 160, JSON.stringify(dark));
    assert.ok(light.page > 200 && light.log > 200 && light.text < 96, JSON.stringify(light));
  });

  const fontsReason = "only Chromium's protocol tells which platform font drew a text";
  test('Japanese text is drawn in a Japanese Gothic face', onlyIn(['chromium'], fontsReason), async () => {
    await page.focus('#go-button');
    await page.keyboard.press('Enter');
    await waitForPrompt(page, '');
    const cdp = await page.createCDPSession();
    await cdp.send('DOM.enable');
    await cdp.send('CSS.enable');
    const { root } = await cdp.send('DOM.getDocument');
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#value-prompt-label' });
    const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
    await cdp.detach();
    await page.keyboard.press('Escape');
    await errorBox(page);
    await dismissErrorBox(page);
    // The window program's face where installed, else its stand-in here.
    assert.ok(fonts.some((font) => /ＭＳ Ｐゴシック|MS PGothic|Ume P Gothic/.test(font.familyName)), JSON.stringify(fonts));
  });

  const installReason = 'only Chromium installs a page as an app and tells through its protocol why it cannot';
  test('the browser can install the page as an app', onlyIn(['chromium'], installReason), async () => {
    const cdp = await page.createCDPSession();
    await page.evaluate(() => navigator.serviceWorker.ready);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    await cdp.detach();
  });
});

describe('a page without its core', () => {
  const cases = [
    {
      name: 'no WebAssembly in the browser',
      // Before the page's own code runs: the page's policy allows no inline
      // script, so the first module says it.
      rule: [servedPath(kSite, 'app.js'), { rewrite: (source) => `delete globalThis.WebAssembly;\n${source}` }],
      message: /^このブラウザーでは WebAssembly が使えないため、計算できません。WebAssembly に対応したブラウザーでお使いください。$/,
    },
    {
      name: 'the module cannot be loaded',
      rule: ['.wasm', { drop: true }],
      // The browser's own error follows in brackets.
      message: /^計算モジュールを読み込めませんでした。ページを読み込み直してください。\n\(.+\)$/,
    },
  ];
  for (const { name, rule, message } of cases) {
    test(`${name}: an Application Error box, and GO stays disabled`, async () => {
      // A context of its own: no service worker answers for the network.
      const p = await isolatedPage(browser);
      server.handle(...rule);
      try {
        await p.goto(server.url);
        await p.waitForSelector('#message-box[open]');
        const shown = await p.evaluate(() => ({
          caption: document.getElementById('message-box-caption').textContent,
          captionLang: document.getElementById('message-box-caption').closest('[lang]').lang,
          text: document.getElementById('message-box-text').textContent,
          goDisabled: document.getElementById('go-button').disabled,
          log: document.getElementById('memo1').value,
        }));
        const { text, ...frame } = shown;
        assert.match(text, message);
        assert.deepEqual(frame, {
          caption: 'Application Error',
          captionLang: 'en',
          goDisabled: true,
          log: kGreetingLog,
        });
      } finally {
        server.clearRules();
        await p.close();
      }
    });
  }
});
