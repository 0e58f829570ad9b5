// The page's interface to the core (tavrix-core.wasm through its loader
// tavrix-core.js): a statistics run replayed with the answers given so far,
// the user's decimal separator, the value prompt's byte limit and the log's
// append rule.
import createTavrixCore from './tavrix-core.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const ascii = /^[\x00-\x7f]*$/;

// String.fromCharCode takes the units as arguments: a long text goes in
// pieces that stay well within the engines' limit on arguments.
const kUnitsAtOnce = 8192;

class Core {
  constructor(module) {
    this.module = module;
  }

  // A UTF-16 text into the module's memory at pointer, unit by unit (a lone
  // surrogate stays as it is).
  writeUtf16(text, pointer) {
    const heap = this.module.HEAPU16;
    const at = pointer >> 1;
    for (let i = 0; i < text.length; ++i) heap[at + i] = text.charCodeAt(i);
  }

  readUtf16(pointer, length) {
    const units = this.module.HEAPU16.subarray(pointer >> 1, (pointer >> 1) + length);
    let text = '';
    for (let at = 0; at < length; at += kUnitsAtOnce)
      text += String.fromCharCode.apply(null, units.subarray(at, at + kUnitsAtOnce));
    return text;
  }

  // Memory for a call: 4-byte numbers first, then UTF-16 units.
  allocate(numbers, units) {
    const pointer = this.module._malloc(Math.max(4 * numbers + 2 * units, 4));
    if (!pointer) throw new Error('The core is out of memory');
    return pointer;
  }

  // The fields of a result the core wrote at pointer.
  readResult(pointer) {
    const view = new DataView(this.module.HEAPU8.buffer);
    let at = pointer;
    const count = view.getUint32(at, true);
    at += 4;
    const fields = [];
    for (let i = 0; i < count; ++i) {
      const length = view.getUint32(at, true);
      at += 4;
      fields.push(decoder.decode(this.module.HEAPU8.subarray(at, at + length)));
      at += length;
    }
    return fields;
  }

  // One run replayed from its start: answers[i] is read with separators[i],
  // the report written with reportSeparator.
  run(answers, separators, reportSeparator) {
    if (separators.length !== answers.length)
      throw new RangeError('one separator per answer is needed');
    const separatorCodes = separators.map(asciiCode);
    const reportCode = asciiCode(reportSeparator);
    // The answers' UTF-8 goes straight into the module's memory: a UTF-16
    // unit never takes more than three bytes.
    const capacity = answers.reduce((sum, answer) => sum + 3 * answer.length, 0);
    const m = this.module;
    const text = m._malloc(Math.max(capacity, 1));
    const lengths = m._malloc(4 * Math.max(answers.length, 1));
    const codes = m._malloc(Math.max(answers.length, 1));
    try {
      if (!text || !lengths || !codes) throw new Error('The core is out of memory');
      let at = text;
      const heap = m.HEAPU8;
      answers.forEach((answer, i) => {
        let written = answer.length;
        if (ascii.test(answer)) {  // most answers: one byte per unit, no encoder call
          for (let k = 0; k < written; ++k) heap[at + k] = answer.charCodeAt(k);
        } else {
          written = encoder.encodeInto(answer, heap.subarray(at, text + capacity)).written;
        }
        m.HEAP32[(lengths >> 2) + i] = written;
        at += written;
      });
      m.HEAPU8.set(separatorCodes, codes);
      const result =
          this.readResult(m._tavrix_run(text, lengths, answers.length, codes, reportCode));
      switch (result[0]) {
        case 'prompt':
          return {kind: 'prompt', caption: result[1], prompt: result[2]};
        case 'report':  // its lines in one field, each ended by LF
          return {kind: 'report', lines: result[1].split('\n').slice(0, -1)};
        default:
          return {kind: 'error', className: result[1], message: result[2], boxText: result[3]};
      }
    } finally {
      [text, lengths, codes].forEach((pointer) => m._free(pointer));
    }
  }

  // A whole run, as the page makes it: replayed from its start with the
  // answers so far until the core stops asking. ask(caption, prompt) gives
  // the next answer, or a promise of it ("" for a cancelled prompt);
  // separator() gives the decimal separator in force now, so each answer
  // keeps the one in force when it was given and the report takes the one
  // in force at the end. Resolves to the report or the error, as run gives.
  async answerRun(ask, separator) {
    const answers = [];
    const separators = [];
    for (;;) {
      const result = this.run(answers, separators, separator());
      if (result.kind !== 'prompt') return result;
      answers.push(await ask(result.caption, result.prompt));
      separators.push(separator());
    }
  }

  // The error box's text for a message of an error that left a run outside
  // the core (a JavaScript error): the message, with a full stop appended
  // under the rule of the core's own errors. Only the last character counts,
  // and two units hold it whole.
  boxText(message) {
    const end = message.slice(-2);
    const pointer = this.allocate(0, end.length);
    try {
      this.writeUtf16(end, pointer);
      return this.module._tavrix_takes_full_stop(pointer, end.length) ? `${message}.` : message;
    } finally {
      this.module._free(pointer);
    }
  }

  // Whether an error came from a trap or an abort inside the module: its
  // memory and stack may then be left half changed, and it computes no more.
  stoppedBy(error) {
    return error instanceof WebAssembly.RuntimeError;
  }

  // The decimal separator of the user's locale: in a browser the browser's
  // languages', under node the one of the locale the environment names.
  userDecimalSeparator() {
    return String.fromCharCode(this.module._tavrix_user_decimal_separator());
  }

  // The value prompt's byte limit on a change of its edit box's text from
  // accepted to edited: the text the box holds from now on, where the caret
  // goes when that is not the edited text, and whether the change was
  // refused (the accepted text then stays).
  limitEdit(accepted, edited) {
    const m = this.module;
    const room = Math.max(accepted.length, edited.length);
    const pointer = this.allocate(3, accepted.length + edited.length + room);
    try {
      const acceptedAt = pointer + 12;
      const editedAt = acceptedAt + 2 * accepted.length;
      const textAt = editedAt + 2 * edited.length;
      this.writeUtf16(accepted, acceptedAt);
      this.writeUtf16(edited, editedAt);
      m._tavrix_limit_edit(acceptedAt, accepted.length, editedAt, edited.length, textAt, pointer);
      const [length, caret, refused] = m.HEAP32.subarray(pointer >> 2, (pointer >> 2) + 3);
      return {text: this.readUtf16(textAt, length), caret, refused: refused !== 0};
    } finally {
      m._free(pointer);
    }
  }

  // The log's text after appending lines at its end under the log's rule,
  // with the text area's line break, LF.
  appendToLog(logText, lines) {
    const m = this.module;
    // The rule looks at the log's last character only.
    const logEnd = logText.slice(-1);
    const lineUnits = lines.reduce((sum, line) => sum + line.length, 0);
    const insertedRoom = lineUnits + lines.length;
    const pointer = this.allocate(lines.length, logEnd.length + lineUnits + insertedRoom);
    try {
      const endAt = pointer + 4 * lines.length;
      let at = endAt + 2 * logEnd.length;
      const linesAt = at;
      this.writeUtf16(logEnd, endAt);
      lines.forEach((line, i) => {
        m.HEAP32[(pointer >> 2) + i] = line.length;
        this.writeUtf16(line, at);
        at += 2 * line.length;
      });
      const length =
          m._tavrix_append_text(endAt, logEnd.length, linesAt, pointer, lines.length, at);
      return logText + this.readUtf16(at, length);
    } finally {
      m._free(pointer);
    }
  }
}

function asciiCode(separator) {
  if (typeof separator !== 'string' || separator.length !== 1 || separator.charCodeAt(0) > 0x7f)
    throw new RangeError(`a decimal separator is one ASCII character, not ${separator}`);
  return separator.charCodeAt(0);
}

// The .wasm's name beside this file. The site's build bundles this file
// into the page's module and defines TAVRIX_CORE_WASM as the name it gave
// the .wasm (one with its digest in it); elsewhere it keeps its own name.
/* global TAVRIX_CORE_WASM */
const kWasmName = typeof TAVRIX_CORE_WASM === 'string' ? TAVRIX_CORE_WASM : 'tavrix-core.wasm';

// Loads the module. options.wasmUrl overrides where the .wasm is fetched
// from (by default beside this file); options.wasmBinary hands its bytes
// over directly. Under node, which cannot fetch a file: URL, the bytes are
// read from the file when not given.
export async function loadCore(options = {}) {
  const settings = {};
  const wasmUrl = options.wasmUrl ?? new URL(kWasmName, import.meta.url).href;
  if (options.wasmBinary) {
    settings.wasmBinary = options.wasmBinary;
  } else if (globalThis.process?.versions?.node && wasmUrl.startsWith('file:')) {
    const {readFile} = await import('node:fs/promises');
    settings.wasmBinary = await readFile(new URL(wasmUrl));
  }
  settings.locateFile = (path) => (path.endsWith('.wasm') ? wasmUrl : path);
  return new Core(await createTavrixCore(settings));
}
