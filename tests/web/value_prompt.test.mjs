// The value prompt's keys and its edit box's limit of 255 bytes of code
// page 932.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { onlyIn, useSharedPage } from './browser.mjs';
import { batchRun, dismissErrorBox, errorBox, focusedId, logText, typeRun, waitForPrompt } from './support.mjs';

let page;
useSharedPage((opened) => ({ page } = opened), { recover: true });

async function openPrompt() {
  await page.focus('#go-button');
  await page.keyboard.press('Enter');
  await waitForPrompt(page, '');
}

const editValue = () => page.$eval('#value-prompt-edit', (edit) => edit.value);
const promptOpen = () => page.$eval('#value-prompt', (dialog) => dialog.open);
const focusedText = () => page.evaluate(() => document.activeElement?.textContent || document.activeElement?.id);

async function pressWith(modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

// Cancels the open prompt and dismisses the error box the run then shows.
async function cancelRun() {
  await page.keyboard.press('Escape');
  const box = await errorBox(page);
  assert.equal(box.text, "'' is not a valid floating point value.");
  await dismissErrorBox(page);
}

describe('keys in the value prompt', () => {
  test('Enter and Esc with Shift, Ctrl or Alt do nothing', async () => {
    await openPrompt();
    await page.keyboard.type('7');
    for (const modifier of ['Shift', 'Control', 'Alt']) {
      for (const key of ['Enter', 'Escape']) {
        await pressWith(modifier, key);
        assert.equal(await promptOpen(), true, `${modifier}+${key}`);
        assert.equal(await editValue(), '7', `${modifier}+${key}`);
      }
    }
    // A plain Enter confirms: the next prompt asks for the first value.
    await page.keyboard.press('Enter');
    await waitForPrompt(page, '1');
    await cancelRun();
  });

  test('Tab and Shift+Tab cycle through the field, OK and キャンセル', async () => {
    await openPrompt();
    assert.equal(await focusedId(page), 'value-prompt-edit');
    const seen = [];
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press('Tab');
      seen.push(await focusedText());
    }
    await pressWith('Shift', 'Tab');
    seen.push(await focusedText());
    assert.deepEqual(seen, ['OK', 'キャンセル', 'value-prompt-edit', 'キャンセル']);
    // Enter on キャンセル cancels, whatever the field holds.
    await page.focus('#value-prompt-edit');
    await page.keyboard.type('12');
    await pressWith('Shift', 'Tab');
    await page.keyboard.press('Enter');
    const box = await errorBox(page);
    assert.equal(box.text, "'' is not a valid floating point value.");
    await dismissErrorBox(page);
  });

  test('the main window takes no clicks while the prompt is open', async () => {
    await openPrompt();
    for (const id of ['go-button', 'close-button', 'memo1']) {
      const box = await page.$eval(`#${id}`, (control) => {
        const r = control.getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + 5 };
      });
      await page.mouse.click(box.x, box.y);
    }
    assert.equal(await promptOpen(), true);
    assert.equal(await page.$eval('#message-box', (dialog) => dialog.open), false);
    assert.equal(await focusedId(page), 'value-prompt-edit');
    await cancelRun();
  });

  test("Tab and Shift+Tab leave the focus on the error box's OK", async () => {
    await openPrompt();
    await page.keyboard.press('Escape');
    await errorBox(page);
    await page.keyboard.press('Tab');
    await pressWith('Shift', 'Tab');
    assert.equal(await focusedText(), 'OK');
    await dismissErrorBox(page);
  });

  test('Space on OK confirms the text', async () => {
    const logBefore = await logText(page);
    await openPrompt();
    await page.keyboard.type('3');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Space');
    // 3 is the lower bound: 5 is counted and 1 ends the series.
    await typeRun(page, ['5', '1'], { from: 1 });
    assert.equal(await logText(page), logBefore + batchRun(['3', '5', '1']).report);
  });

  test('Tab back into the field selects its whole text', async () => {
    await openPrompt();
    await page.keyboard.type('12');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
    const field = await page.$eval('#value-prompt-edit', (edit) => ({
      focused: document.activeElement === edit,
      selection: [edit.selectionStart, edit.selectionEnd],
    }));
    assert.deepEqual(field, { focused: true, selection: [0, 2] });
    await cancelRun();
  });
});

describe('the field holds at most 255 bytes of code page 932', () => {
  const insertAt = (position) =>
    page.$eval('#value-prompt-edit', (edit, at) => edit.setSelectionRange(at[0], at[1]), position);
  // Puts text on the clipboard with the browser's own Cut from the empty
  // field, where it fits, so that Ctrl+V pastes it as a user's paste.
  const cutToClipboard = async (text) => {
    await page.keyboard.type(text);
    await page.$eval('#value-prompt-edit', (edit) => edit.select());
    await pressWith('Control', 'x');
    assert.equal(await editValue(), '', 'the text was cut');
  };
  const paste = () => pressWith('Control', 'v');
  const cases = [
    {
      name: 'single-byte typing stops at 255',
      act: () => page.keyboard.type('7'.repeat(300)),
      value: '7'.repeat(255),
    },
    {
      name: 'double-byte typing stops at 254, one single byte still fits',
      act: async () => {
        await page.keyboard.sendCharacter('あ'.repeat(130));
        await page.keyboard.type('あ1あ2');
      },
      value: 'あ'.repeat(127) + '1',
    },
    {
      name: 'a character outside the code page counts one byte',
      act: async () => {
        await page.keyboard.type('7'.repeat(250));
        await page.keyboard.type('éééééé');
      },
      value: '7'.repeat(250) + 'é'.repeat(5),
    },
    {
      name: 'a paste is cut to what fits, a whole character at a time',
      act: async () => {
        await cutToClipboard('abあいう');
        await page.keyboard.type('7'.repeat(250));
        await insertAt([100, 100]);
        await paste();
      },
      value: '7'.repeat(100) + 'abあ' + '7'.repeat(150),
    },
    {
      name: 'the caret stands after what was kept of a paste',
      act: async () => {
        await cutToClipboard('abあいう');
        await page.keyboard.type('7'.repeat(250));
        await insertAt([100, 100]);
        await paste();
        await page.keyboard.press('Backspace');
      },
      value: '7'.repeat(100) + 'ab' + '7'.repeat(150),
    },
    {
      name: 'a paste over a selection',
      act: async () => {
        await cutToClipboard('い'.repeat(10));
        await page.keyboard.type('7'.repeat(255));
        await insertAt([0, 5]);
        await paste();
      },
      value: 'いい' + '7'.repeat(250),
    },
    {
      name: 'a character beyond the basic plane is not split',
      act: async () => {
        await page.keyboard.type('7'.repeat(254));
        await page.keyboard.sendCharacter('😀😀');
      },
      value: '7'.repeat(254) + '😀',
    },
  ];
  for (const { name, act, value } of cases) {
    test(name, async () => {
      await openPrompt();
      await act();
      assert.equal(await editValue(), value);
      await cancelRun();
    });
  }

  const imeReason = "an input method's composition is driven through Chromium's protocol only";
  test('an input method composition is cut when it ends', onlyIn(['chromium'], imeReason), async () => {
    await openPrompt();
    await page.keyboard.type('7'.repeat(253));
    const cdp = await page.createCDPSession();
    await cdp.send('Input.imeSetComposition', { text: 'あい', selectionStart: 2, selectionEnd: 2 });
    // While composing, the text is the input method's.
    assert.equal(await editValue(), '7'.repeat(253) + 'あい');
    await cdp.send('Input.insertText', { text: 'あい' });
    assert.equal(await editValue(), '7'.repeat(253) + 'あ');
    await cdp.detach();
    await cancelRun();
  });

  test(
    'Esc during a composition leaves the prompt open with the composition',
    onlyIn(['chromium'], "the composition is started through Chromium's protocol"),
    async () => {
      await openPrompt();
      await page.keyboard.type('7');
      const cdp = await page.createCDPSession();
      await cdp.send('Input.imeSetComposition', { text: 'あい', selectionStart: 2, selectionEnd: 2 });
      await page.evaluate(() => {
        const dialog = document.getElementById('value-prompt');
        const seen = (event) => (dialog.dataset.testKey = `${event.key} ${event.isComposing}`);
        dialog.addEventListener('keydown', seen, { once: true });
      });
      await page.keyboard.press('Escape');
      // The key reached the prompt as an Esc of the composition.
      assert.equal(await page.$eval('#value-prompt', (dialog) => dialog.dataset.testKey), 'Escape true');
      assert.equal(await promptOpen(), true);
      assert.equal(await editValue(), '7あい');
      await cdp.send('Input.insertText', { text: 'あい' });
      await cdp.detach();
      assert.equal(await editValue(), '7あい');
      await cancelRun();
    },
  );
});
