// The main window in the page: the log, GO and Close, the statistics run
// through the core module, and the error box.
import { loadCore } from './core.js';
import { followDecimalSeparator } from './decimal_separator.js';
import { arrowFocus } from './keys.js';
import { appendLines, showText } from './log_memo.js';
import { MessageBox } from './message_box.js';
import { errorTexts, programTexts } from './texts.js';
import { keepUpToDate } from './updates.js';
import { ValuePrompt } from './value_prompt.js';

// The page's module is also the way into its core for other scripts of the
// page's origin: the same loadCore as core.js's.
export { loadCore };

const kTitle = 'Tavrix';
const kNoWebAssembly =
  'このブラウザーでは WebAssembly が使えないため、計算できません。WebAssembly に対応したブラウザーでお使いください。';
const kCoreNotLoaded = '計算モジュールを読み込めませんでした。ページを読み込み直してください。';
const kCoreStopped = '計算モジュールが異常終了したため、これ以上は計算できません。ページを読み込み直してください。';
const kTabStaysOpen =
  'ブラウザーはこのページを閉じることを許していません。タブ（またはウィンドウ）を閉じて終了してください。';

// The page's modules have started (start_check.js looks for this).
document.documentElement.dataset.started = '';

const memo = document.getElementById('memo1');
const goButton = document.getElementById('go-button');
const closeButton = document.getElementById('close-button');
const announcer = document.getElementById('report-announcer');
const messageDialog = document.getElementById('message-box');
const messageBox = new MessageBox(messageDialog);

let valuePrompt = null;
let core = null;
let decimalSeparator = null;
let running = false;

// A screen reader hears the count, the mean and the deviation of a new
// report: its last two lines that hold text.
function announceReport(lines) {
  const summary = lines
    .filter((line) => line.trim() !== '')
    .slice(-2)
    .map((line) => line.replace(/\s+/g, ' ').trim())
    .join('、');
  announcer.textContent = '';
  // A new text in a later frame, so that a report equal to the last one is
  // read out again.
  requestAnimationFrame(() => {
    announcer.textContent = summary;
  });
}

// One statistics run. The core runs the whole run again with the answers so
// far each time it needs the next one, so the page never blocks while the
// prompt waits; each answer keeps the decimal separator in force when it was
// confirmed, and the report takes the one in force at the end.
async function goButtonClick() {
  if (running) return;
  running = true;
  try {
    const ask = (caption, prompt) => valuePrompt.ask(caption, prompt, '');
    const result = await core.answerRun(ask, decimalSeparator);
    if (result.kind === 'report') {
      appendLines(memo, result.lines, core);
      announceReport(result.lines);
    } else {
      await showRunError(result.className, result.boxText);
    }
  } catch (error) {
    await reportRunError(error);
  } finally {
    running = false;
    (goButton.disabled ? memo : goButton).focus();
  }
}

// The error box for an error of a run, captioned with the title; the
// messages are the run-time library's, in English.
function showRunError(className, boxText) {
  // The error's class, for tests that compare it with the batch driver's.
  messageDialog.dataset.errorClass = className;
  return messageBox.show(kTitle, boxText, 'error', { textLang: 'en' });
}

// Any other error that leaves a run (from the page's own code, the browser,
// or the core's memory) is shown as the window programs show an error that
// leaves a handler: its message with the full stop of the error box's rule,
// and the page goes on. A trap or an abort inside the core leaves it unable
// to compute: that is said once, and GO stays disabled from then on.
async function reportRunError(error) {
  try {
    // A prompt the error left open goes with the run, as the window
    // programs' prompt goes with the handler that showed it.
    valuePrompt.end(false);
    if (core.stoppedBy(error)) {
      goButton.disabled = true;
      await messageBox.show(errorTexts.applicationErrorCaption, `${kCoreStopped}\n(${error})`, 'error', {
        captionLang: 'en',
      });
    } else {
      const message = String(error?.message ?? error);
      await showRunError(error?.name ?? 'unknown', core.boxText(message));
    }
  } catch {
    // Not even the box could be shown; the page goes on.
  }
}

// A browser closes only a window that a script opened or an installed app's
// own window; in a tab the page says how to end it instead.
function closeButtonClick() {
  window.close();
  if (!window.closed) messageBox.show(kTitle, kTabStaysOpen, 'information');
}

async function loadTheCore() {
  if (typeof WebAssembly !== 'object') throw new Error(kNoWebAssembly);
  try {
    return await loadCore();
  } catch (error) {
    throw new Error(`${kCoreNotLoaded}\n(${error})`);
  }
}

async function start() {
  // The log cleared and the greeting appended: the greeting and a line
  // break, written as such while the core that appends is still loading.
  showText(memo, `${programTexts.greeting}\n`);
  memo.focus();
  goButton.addEventListener('click', goButtonClick);
  closeButton.addEventListener('click', closeButtonClick);
  document.getElementById('form1').addEventListener('keydown', (event) => {
    if (arrowFocus(event, [memo, goButton, closeButton])) event.preventDefault();
  });

  try {
    core = await loadTheCore();
  } catch (error) {
    // GO stays disabled: there is nothing to compute with. A later build may
    // bring what is missing.
    keepUpToDate(() => true);
    await messageBox.show(errorTexts.applicationErrorCaption, error.message, 'error', { captionLang: 'en' });
    return;
  }
  valuePrompt = new ValuePrompt(document.getElementById('value-prompt'), core);
  decimalSeparator = followDecimalSeparator(core);
  goButton.disabled = false;
  // Load to interactive, for measurements of the page's start.
  performance.mark('interactive');
  // Only now, with this build's core loaded, may a new build take over.
  keepUpToDate(() => !running && memo.value === `${programTexts.greeting}\n`);
}

start();
