// Whole runs typed into the page by keyboard, the log read back and compared
// with the batch driver's report for the same answers; runs that end in an
// error box, compared with the batch driver's error line.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { useSharedPage } from './browser.mjs';
import {
  batchRun, dismissErrorBox, errorBox, focusedId, logText, randomSource, typedAnswers, typeRun,
} from './support.mjs';

let page;
useSharedPage((opened) => ({ page } = opened), { recover: true });

// Text the user leaves in the log before a run.
const userEdits = {
  none: async () => {},
  // Typed at the end without Enter: the report's first (empty) line only
  // ends the user's line.
  openLine: async () => {
    await page.focus('#memo1');
    await page.keyboard.down('Control');
    await page.keyboard.press('End');
    await page.keyboard.up('Control');
    await page.keyboard.type('abc');
  },
  // The whole log deleted: the report starts the log.
  emptyLog: async () => {
    await page.focus('#memo1');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.press('Delete');
  },
  // A selection in the middle: the report still goes to the end.
  selection: async () => {
    await page.$eval('#memo1', (memo) => {
      memo.focus();
      memo.setSelectionRange(2, 6);
    });
  },
};

describe('runs typed by keyboard give the batch driver report', () => {
  const cases = [
    { name: 'a short series', answers: ['0', '1', '2', '3', '4', '-1'], edit: 'none' },
    { name: 'signs, decimals and exponents', answers: ['-5', '2.5', '+1e2', '-4.75', '0.1', '1E-3', '-6'], edit: 'none' },
    { name: 'a value equal to the bound is counted', answers: ['10', '10', '9.999'], edit: 'none' },
    { name: 'after a line the user left open', answers: ['0', '7', '-1'], edit: 'openLine' },
    { name: 'into a log the user emptied', answers: ['1', '1.5', '0'], edit: 'emptyLog' },
    { name: 'with text selected in the log', answers: ['0', '3', '-1'], edit: 'selection' },
  ];
  for (const { name, answers, edit } of cases) {
    test(name, async () => {
      await userEdits[edit]();
      const logBefore = await logText(page);
      await typeRun(page, answers);
      const { report } = batchRun(answers);
      assert.ok(report, 'the batch driver gives a report');
      assert.equal(await logText(page), logBefore + report);
      assert.equal(await focusedId(page), 'go-button');
      // The caret at the end of the log, the end in view.
      const caret = await page.$eval('#memo1', (memo) => ({
        start: memo.selectionStart,
        end: memo.selectionEnd,
        length: memo.value.length,
        atBottom: memo.scrollTop + memo.clientHeight >= memo.scrollHeight - 1,
      }));
      assert.deepEqual(caret, { start: caret.length, end: caret.length, length: caret.length, atBottom: true });
    });
  }

  // The data table holds 300 values: the answer after the 300th is asked
  // for as value 301 and ends the series, though it is above the bound, and
  // the report is the one a value below the bound would give.
  test('a run of 300 values', async () => {
    const random = randomSource(300);
    const values = Array.from({ length: 300 }, () => (random() * 2000 - 500).toFixed(Math.floor(random() * 6)));
    const answers = ['-1000', ...values, '1500'];
    const logBefore = await logText(page);
    await typeRun(page, answers);
    const report = batchRun(answers).report;
    assert.equal(report, batchRun(['-1000', ...values, '-1001']).report);
    assert.equal(await logText(page), logBefore + report);
  });
});

describe('runs that end in the error box leave the log as it was', () => {
  const cancelButton = { click: '#value-prompt .dialog-buttons [data-action="cancel"]' };
  const closeBox = { click: '#value-prompt .close-box' };
  const cases = [
    { name: 'a text that is not a number', answers: ['abc'] },
    { name: 'a value that is not a number', answers: ['0', '1', '2x'] },
    { name: 'an empty series', answers: ['0', '-1'] },
    { name: 'a value beyond the double range', answers: ['0', '1e999'] },
    { name: 'the lower bound cancelled with Esc', answers: [{ press: 'Escape' }] },
    { name: 'a value cancelled with Esc after typing', answers: ['0', '5', { press: 'Escape' }] },
    { name: 'a value cancelled with the キャンセル button', answers: ['0', '5', cancelButton] },
    { name: 'a value cancelled with the close box', answers: ['0', closeBox] },
  ];
  for (const { name, answers } of cases) {
    test(name, async () => {
      const logBefore = await logText(page);
      await typeRun(page, answers);
      const expected = batchRun(typedAnswers(answers));
      assert.ok(expected.className, 'the batch driver reports an error');
      assert.deepEqual(await errorBox(page), {
        caption: 'Tavrix',
        text: expected.message,
        className: expected.className,
      });
      const onOk = await page.evaluate(
        () => document.activeElement === document.querySelector('#message-box [data-action="dismiss"]:not(.close-box)'),
      );
      assert.equal(onOk, true, 'the box has the focus on its OK button');
      await dismissErrorBox(page);
      assert.equal(await logText(page), logBefore);
      assert.equal(await focusedId(page), 'go-button');
    });
  }
});
