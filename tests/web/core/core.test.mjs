// core.js under node: runs replayed answer by answer, cancelling, a change of
// the decimal separator during a run, the user's decimal separator, the
// value prompt's byte limit and the log's append rule.
//   TAVRIX_CORE_MODULE=build-wasm/web/core-module node --test tests/web/core/core.test.mjs
import assert from 'node:assert/strict';
import path from 'node:path';
import {before, describe, test} from 'node:test';
import {pathToFileURL} from 'node:url';

const moduleDir = process.env.TAVRIX_CORE_MODULE;
let core;
before(async () => {
  assert.ok(moduleDir, 'TAVRIX_CORE_MODULE names the built core module folder');
  const {loadCore} = await import(pathToFileURL(path.resolve(moduleDir, 'core.js')).href);
  core = await loadCore();  // reads tavrix-core.wasm beside core.js
});

const lowerBoundPrompt = {kind: 'prompt', caption: '', prompt: 'サイショウチ = '};
const dataPrompt = (n) => ({kind: 'prompt', caption: String(n), prompt: 'デ－タ = '});

describe('a run', () => {
  test('asks for the lower bound, then each value by number, then reports', async () => {
    const answers = ['0', '1', '2', '3', '4', '-1'];
    const prompts = [];
    const result = await core.answerRun((caption, prompt) => {
      prompts.push({kind: 'prompt', caption, prompt});
      return answers[prompts.length - 1];
    }, () => '.');
    assert.deepEqual(prompts, [lowerBoundPrompt, dataPrompt(1), dataPrompt(2), dataPrompt(3),
                               dataPrompt(4), dataPrompt(5)]);
    assert.deepEqual(result, {
      kind: 'report',
      lines: ['', '入力データ...', '          1', '          2', '          3', '          4', '',
              'データ　ノ　カズ　= 4', '', 'ヘイキン = 2.5      ヒョウジュンヘンサ = 1.11803398874989'],
    });
  });

  test('ends with the error of each failure, its box text with the full stop rule', () => {
    const cases = [
      // A cancelled prompt is the empty default text.
      [['0', ''], 'EConvertError', "'' is not a valid floating point value",
       "'' is not a valid floating point value."],
      [['0', '1', 'abc'], 'EConvertError', "'abc' is not a valid floating point value",
       "'abc' is not a valid floating point value."],
      [['0', '１'], 'EConvertError', "'１' is not a valid floating point value",
       "'１' is not a valid floating point value."],
      [['0', '1', '1E309'], 'EOverflow', 'Floating point overflow', 'Floating point overflow.'],
      [['10', '9.99'], 'EInvalidOp', 'Invalid floating point operation',
       'Invalid floating point operation.'],
    ];
    for (const [answers, className, message, boxText] of cases) {
      assert.deepEqual(core.run(answers, answers.map(() => '.'), '.'),
                       {kind: 'error', className, message, boxText}, answers.join(' '));
    }
  });

  test('reads each answer with the separator in force when it was confirmed', () => {
    // "," for the first values, "." from the third on: the earlier answers
    // keep theirs, and the report takes the one given for it.
    const answers = ['0', '2,5', '1,5', '0.5', '-1'];
    const separators = [',', ',', ',', '.', '.'];
    const values = ['          2.5', '          1.5', '          0.5'];
    assert.deepEqual(core.run(answers, separators, '.').lines.slice(2, 5), values);
    assert.deepEqual(core.run(answers, separators, ',').lines,
                     ['', '入力データ...', ...values.map((v) => v.replace('.', ',')), '',
                      'データ　ノ　カズ　= 3', '', 'ヘイキン = 1,5      ヒョウジュンヘンサ = 0,816496580927726']);
    // The same text under the other separator is not a number.
    assert.equal(core.run(['0', '2,5'], ['.', '.'], '.').className, 'EConvertError');
    assert.equal(core.run(['0', '2.5'], [',', ','], ',').className, 'EConvertError');
  });

  test('answered in turn, takes the separator in force after each answer and at the end',
       async () => {
    // The user switches to "." after the third answer, as in the test above.
    const answers = ['0', '2,5', '1,5', '0.5', '-1'];
    let given = 0;
    const result = await core.answerRun(async () => answers[given++],
                                        () => (given <= 3 ? ',' : '.'));
    assert.deepEqual(result, core.run(answers, [',', ',', ',', '.', '.'], '.'));
    assert.equal(result.lines.at(-1), 'ヘイキン = 1.5      ヒョウジュンヘンサ = 0.816496580927726');
  });

  test('rejects a separator that is not one ASCII character', () => {
    assert.throws(() => core.run(['0'], ['٫'], '.'), RangeError);
    assert.throws(() => core.run(['0'], ['.'], ''), RangeError);
    assert.throws(() => core.run(['0'], [], '.'), RangeError);
  });
});

describe('an error that leaves a run outside the core', () => {
  test('gets the box text of the full stop rule, its last character taken in code page 932', () => {
    const cases = [
      ['', ''],
      ['Invalid array length', 'Invalid array length.'],
      ['Failed.', 'Failed.'],
      ["reading 'x')", "reading 'x')"],
      ['ends in a blank ', 'ends in a blank '],
      ['a/b/', 'a/b/.'],
      ['終了。', '終了。.'],
      // Outside the code page the character is "?", which takes one.
      ['face 😀', 'face 😀.'],
      ['\u{1F600}-', '\u{1F600}-'],
    ];
    assert.deepEqual(cases.map(([message]) => [message, core.boxText(message)]), cases);
  });

  test('stops the core when it is a trap or an abort of the module', () => {
    assert.equal(core.stoppedBy(new WebAssembly.RuntimeError('unreachable')), true);
    assert.equal(core.stoppedBy(new RangeError('Invalid array length')), false);
  });
});

describe("the user's decimal separator", () => {
  // Under node it is the one of the locale the environment names.
  test('is the locale\'s sign when that is one printable ASCII character, else "."', () => {
    const names = ['LC_ALL', 'LC_NUMERIC', 'LANG'];
    const saved = names.map((name) => process.env[name]);
    const cases = [
      [{LANG: 'de_DE.UTF-8'}, ','],
      [{LC_NUMERIC: 'fr_FR', LANG: 'en_US'}, ','],
      [{LC_ALL: 'C.UTF-8', LANG: 'de_DE.UTF-8'}, '.'],
      [{LANG: 'ar_EG.UTF-8'}, '.'],  // "٫": beyond ASCII
      [{LANG: 'qq_QQ'}, '.'],  // a locale the engine does not know
      [{}, '.'],
    ];
    try {
      for (const [environment, separator] of cases) {
        for (const name of names) delete process.env[name];
        Object.assign(process.env, environment);
        assert.equal(core.userDecimalSeparator(), separator, JSON.stringify(environment));
      }
    } finally {
      names.forEach((name, i) => {
        if (saved[i] === undefined) delete process.env[name];
        else process.env[name] = saved[i];
      });
    }
  });
});

// The rules themselves are tested in C++ (tests/frontend); here, that texts
// cross into the module's memory and back unit for unit.
describe('the value prompt\'s byte limit', () => {
  test('keeps, cuts or refuses a change, with the caret after what was kept', () => {
    const cases = [
      ['12', '123', {text: '123', caret: 3, refused: false}],
      ['7'.repeat(250), '7'.repeat(100) + 'abあいう' + '7'.repeat(150),
       {text: '7'.repeat(100) + 'abあ' + '7'.repeat(150), caret: 103, refused: false}],
      ['7'.repeat(254), '7'.repeat(254) + 'あ', {text: '7'.repeat(254), caret: 254, refused: true}],
      // One "?" byte each; neither the pair nor the lone surrogate is split
      // or replaced on the way.
      ['7'.repeat(253), '7'.repeat(253) + '😀\ud800😀', {
        text: '7'.repeat(253) + '😀\ud800', caret: 256, refused: false}],
      // A paste far beyond the limit.
      ['', 'x'.repeat(100000), {text: 'x'.repeat(255), caret: 255, refused: false}],
    ];
    for (const [accepted, edited, expected] of cases)
      assert.deepEqual(core.limitEdit(accepted, edited), expected, edited.slice(0, 20));
  });
});

describe('the log\'s append rule', () => {
  test('appends lines after a line break of their own or ends the open line first', () => {
    const cases = [
      ['', ['S'], 'S\n'],
      ['greeting\n', ['', 'S', ''], 'greeting\n\nS\n\n'],
      ['greeting\nabc', ['', 'S'], 'greeting\nabc\nS\n'],
      ['abc', ['S', '😀'], 'abc\nS\n😀'],
      ['abc', [], 'abc'],
    ];
    for (const [log, lines, expected] of cases)
      assert.equal(core.appendToLog(log, lines), expected, JSON.stringify([log, lines]));
  });

  test('appends a report longer than the module reads at once', () => {
    const lines = Array.from({length: 3000}, (_, i) => `          ${i}`);
    assert.equal(core.appendToLog('', lines), lines.map((line) => `${line}\n`).join(''));
  });
});
