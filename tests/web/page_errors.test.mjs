// Errors around a run that do not come from the statistics: an error thrown
// in the page or the browser during a run, a trap inside the core, the
// language the error box's texts are read in, and a page whose scripts
// cannot run.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { isolatedPage, onlyIn, openPage, useSharedPage } from './browser.mjs';
import { servedPath } from './site_maker.mjs';
import { dismissErrorBox, errorBox, focusedId, kSite, typeRun } from './support.mjs';

let server;
let browser;
let page;
useSharedPage((opened) => ({ server, browser, page } = opened), { recover: true });

// A test hook that leaves the shipped page as it is: in page p, the core's
// run (shared by every core object the page loads, as they come from the
// page's one module) throws a new error of class kind with message.
async function makeRunThrow(p, kind, message) {
  await p.evaluate(
    async (kind, message) => {
      const { loadCore } = await import(document.querySelector('script[type="module"]').src);
      const errorClass = kind === 'RuntimeError' ? WebAssembly.RuntimeError : globalThis[kind];
      Object.getPrototypeOf(await loadCore()).run = () => {
        throw new errorClass(message);
      };
    },
    kind,
    message,
  );
}

// In page p, showing the value prompt fails as showModal fails on a dialog
// that cannot be shown.
async function makePromptFail(p) {
  await p.evaluate(() => {
    const showModal = HTMLDialogElement.prototype.showModal;
    HTMLDialogElement.prototype.showModal = function showModalUnlessPrompt() {
      if (this.id === 'value-prompt') throw new DOMException('The dialog cannot be shown', 'InvalidStateError');
      return showModal.call(this);
    };
  });
}

// In page p, the prompt's field fails when the prompt selects its text,
// with the prompt open.
async function makePromptFieldFail(p) {
  await p.evaluate(() => {
    document.getElementById('value-prompt-edit').select = () => {
      throw new TypeError('select failed');
    };
  });
}

// The language an element's text is read in.
const languageOf = (p, selector) => p.$eval(selector, (element) => element.closest('[lang]').lang);

async function pressGo(p) {
  await p.focus('#go-button');
  await p.keyboard.press('Enter');
}

describe('an error that leaves a run', () => {
  const cases = [
    {
      name: 'a RangeError from the core is shown with the full stop added',
      prepare: (p) => makeRunThrow(p, 'RangeError', 'Invalid array length'),
      box: { caption: 'Tavrix', text: 'Invalid array length.', className: 'RangeError' },
    },
    {
      name: 'a message ending in ")" is shown as it is',
      prepare: (p) => makeRunThrow(p, 'Error', "Cannot read properties of undefined (reading 'x')"),
      box: { caption: 'Tavrix', text: "Cannot read properties of undefined (reading 'x')", className: 'Error' },
    },
    {
      name: 'a prompt the browser cannot show',
      prepare: makePromptFail,
      box: { caption: 'Tavrix', text: 'The dialog cannot be shown.', className: 'InvalidStateError' },
    },
    {
      name: 'an error with the prompt open closes the prompt',
      prepare: makePromptFieldFail,
      box: { caption: 'Tavrix', text: 'select failed.', className: 'TypeError' },
    },
  ];
  for (const { name, prepare, box } of cases) {
    test(`${name}, and GO works again`, async () => {
      const p = await openPage(browser, server.url);
      await prepare(p);
      // Twice: the first error leaves the page ready for the next run.
      for (let i = 0; i < 2; ++i) {
        await pressGo(p);
        assert.deepEqual(await errorBox(p), box);
        await dismissErrorBox(p);
        assert.equal(await focusedId(p), 'go-button');
        assert.equal(await p.$eval('#go-button', (go) => go.disabled), false);
      }
      await p.close();
    });
  }

  test('a trap inside the core is said once, and GO stays disabled', async () => {
    const p = await openPage(browser, server.url);
    await makeRunThrow(p, 'RuntimeError', 'unreachable');
    await pressGo(p);
    const box = await errorBox(p);
    assert.equal(box.caption, 'Application Error');
    assert.equal(
      box.text,
      '計算モジュールが異常終了したため、これ以上は計算できません。ページを読み込み直してください。\n(RuntimeError: unreachable)',
    );
    await dismissErrorBox(p);
    assert.equal(await p.$eval('#go-button', (go) => go.disabled), true);
    assert.equal(await focusedId(p), 'memo1');
    // The arrow keys pass over the disabled GO.
    await p.focus('#close-button');
    await p.keyboard.press('ArrowLeft');
    assert.equal(await focusedId(p), 'memo1');
    await p.close();
  });
});

describe('languages of the error box', () => {
  test("the run-time library's English messages are marked English, the page's own texts stay Japanese", async () => {
    await typeRun(page, ['abc']);
    await errorBox(page);
    assert.equal(await languageOf(page, '#message-box-text'), 'en');
    await dismissErrorBox(page);
    // The page's own text in the next box is Japanese again. The tab gets
    // a page behind it in its history first, as the user's has: browsers let
    // a script close a tab that has only the one page.
    await page.evaluate(() => history.pushState(null, '', location.href));
    await page.click('#close-button');
    await page.waitForSelector('#message-box[open][data-kind="information"]');
    assert.equal(await languageOf(page, '#message-box-text'), 'ja');
    await dismissErrorBox(page);

    const p = await openPage(browser, server.url);
    await makeRunThrow(p, 'RuntimeError', 'unreachable');
    await pressGo(p);
    await errorBox(p);
    assert.deepEqual(
      [await languageOf(p, '#message-box-caption'), await languageOf(p, '#message-box-text')],
      ['en', 'ja'],
    );
    await p.close();
  });
});

describe('a page whose scripts cannot run', () => {
  const notice = (p) =>
    p.$eval('.start-failure', (element) => ({ text: element.textContent, shown: element.offsetHeight > 0 }));

  test('a module that cannot be loaded: the page says so', async () => {
    assert.equal((await notice(page)).shown, false, 'no notice on a page that works');
    // A context of its own: no service worker answers for the network.
    const p = await isolatedPage(browser);
    server.handle(servedPath(kSite, 'app.js'), { refuse: 404 });
    try {
      await p.goto(server.url);
      await p.waitForSelector('#start-failure:not([hidden])', { timeout: 5000 });
      assert.deepEqual(await notice(p), {
        text: 'ページのプログラムを読み込めなかったため、このページは動きません。ページを読み込み直してください。',
        shown: true,
      });
      assert.equal(await p.$eval('#go-button', (go) => go.disabled), true);
    } finally {
      server.clearRules();
      await p.close();
    }
  });

  test(
    'JavaScript switched off: the page says it needs it',
    onlyIn(['chromium'], "JavaScript is switched off through Chromium's protocol"),
    async () => {
      const context = await browser.createBrowserContext();
      const p = await context.newPage();
      await p.setJavaScriptEnabled(false);
      await p.goto(server.url);
      assert.deepEqual(await notice(p), {
        text: 'このページは JavaScript で動きます。ブラウザーで JavaScript を有効にしてから、ページを読み込み直してください。',
        shown: true,
      });
      await context.close();
    },
  );
});
