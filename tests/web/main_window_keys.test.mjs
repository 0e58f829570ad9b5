// The main window's arrow keys: on a button they move the focus through the
// log, GO and Close, wrapping around; in the log they move the caret.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { useSharedPage } from './browser.mjs';
import { focusedId } from './support.mjs';

let page;
useSharedPage((opened) => ({ page } = opened), { recover: true });

describe('arrow keys in the main window', () => {
  test('on a button they move the focus in focus order, wrapping around', async () => {
    const cases = [
      ['go-button', 'ArrowLeft', 'memo1'],
      ['go-button', 'ArrowUp', 'memo1'],
      ['go-button', 'ArrowRight', 'close-button'],
      ['go-button', 'ArrowDown', 'close-button'],
      ['close-button', 'ArrowLeft', 'go-button'],
      ['close-button', 'ArrowUp', 'go-button'],
      ['close-button', 'ArrowRight', 'memo1'],
      ['close-button', 'ArrowDown', 'memo1'],
    ];
    const seen = [];
    for (const [from, key] of cases) {
      await page.focus(`#${from}`);
      await page.keyboard.press(key);
      seen.push([from, key, await focusedId(page)]);
    }
    assert.deepEqual(seen, cases);
  });

  test('with Shift, Ctrl or Alt, and in the log, they leave the focus where it is', async () => {
    const seen = [];
    for (const modifier of ['Shift', 'Control', 'Alt']) {
      await page.focus('#go-button');
      await page.keyboard.down(modifier);
      await page.keyboard.press('ArrowRight');
      await page.keyboard.up(modifier);
      seen.push(await focusedId(page));
    }
    await page.$eval('#memo1', (memo) => {
      memo.focus();
      memo.setSelectionRange(3, 3);
    });
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowDown');
    seen.push(await focusedId(page));
    assert.deepEqual(seen, ['go-button', 'go-button', 'go-button', 'memo1']);
    assert.notEqual(await page.$eval('#memo1', (memo) => memo.selectionStart), 3, 'the caret moved');
  });
});
