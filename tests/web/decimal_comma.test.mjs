// A browser whose language writes decimals with ",": the page reads values
// and writes its report with ",", as the batch driver does in such a locale.
// A language whose decimal sign cannot serve gives ".".
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { useSharedPage } from './browser.mjs';
import { batchRun, dismissErrorBox, errorBox, logText, typeRun } from './support.mjs';

let page;
useSharedPage((opened) => ({ page } = opened), { acceptLanguage: 'de-DE' });

test('the browser speaks German', async () => {
  assert.equal(await page.evaluate(() => navigator.languages[0]), 'de-DE');
});

test('"2,5" is a number and the report writes ","', async () => {
  const answers = ['0', '2,5', '1,25', '-1'];
  const logBefore = await logText(page);
  await typeRun(page, answers);
  const { report } = batchRun(answers, { separator: ',' });
  assert.match(report, /1,875/);
  assert.equal(await logText(page), logBefore + report);
});

test('"2.5" is not a number', async () => {
  const answers = ['0', '2.5'];
  const logBefore = await logText(page);
  await typeRun(page, answers);
  const expected = batchRun(answers, { separator: ',' });
  assert.deepEqual(await errorBox(page), { caption: 'Tavrix', text: expected.message, className: 'EConvertError' });
  assert.equal(expected.className, 'EConvertError');
  await dismissErrorBox(page);
  assert.equal(await logText(page), logBefore);
});

// The user switches the browser to English in the middle of a run: the answers
// given so far keep ",", the later ones and the report take ".".
test('a change of language during a run applies to later answers and the report', async () => {
  const logBefore = await logText(page);
  await page.focus('#go-button');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#value-prompt[open]');
  await page.keyboard.type('0,5');
  await page.keyboard.press('Enter');
  await page.evaluate(() => {
    Object.defineProperty(navigator, 'languages', { value: ['en-US'], configurable: true });
    dispatchEvent(new Event('languagechange'));
  });
  await typeRun(page, ['1.5', '2.5', '-1'], { from: 1 });
  assert.equal(await logText(page), logBefore + batchRun(['0.5', '1.5', '2.5', '-1']).report);
});

// A language whose decimal sign is beyond ASCII ("٫" for Arabic in Egypt)
// cannot give a number text its separator: "." serves instead.
test('a language whose decimal sign is not ASCII reads and writes "."', async () => {
  const sign = await page.evaluate(() => {
    Object.defineProperty(navigator, 'languages', { value: ['ar-EG'], configurable: true });
    dispatchEvent(new Event('languagechange'));
    return new Intl.NumberFormat('ar-EG').formatToParts(1.5).find((p) => p.type === 'decimal').value;
  });
  assert.equal(sign, '٫');
  const answers = ['0', '2.5', '1.25', '-1'];
  const logBefore = await logText(page);
  await typeRun(page, answers);
  assert.equal(await logText(page), logBefore + batchRun(answers).report);
});
