// The page's interface to the core (tavrix-core.wasm through its loader
// tavrix-core.js): a statistics run replayed with the answers given so far,
// the user's decimal separator and the code page 932 byte count of a text.
import createTavrixCore from './tavrix-core.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const ascii = /^[\x00-\x7f]*$/;

// Bytes a character takes in UTF-8 as TextEncoder writes it (a lone
// surrogate becomes U+FFFD, three bytes).
function utf8Length(codePoint) {
  if (codePoint < 0x80) return 1;
  if (codePoint < 0x800) return 2;
  if (codePoint < 0x10000) return 3;
  return 4;
}

class Core {
  constructor(module) {
    this.module = module;
  }

  // Copies bytes into the module's memory; the caller frees the pointer.
  copyIn(bytes) {
    const pointer = this.module._malloc(Math.max(bytes.length, 1));
    if (!pointer) throw new Error('The core is out of memory');
    this.module.HEAPU8.set(bytes, pointer);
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

  // The decimal separator of the user's locale: in a browser the browser's
  // languages', under node the one of the locale the environment names.
  userDecimalSeparator() {
    return String.fromCharCode(this.module._tavrix_user_decimal_separator());
  }

  // Bytes of text in code page 932 (a character outside it counts as "?").
  cp932Length(text) {
    const bytes = encoder.encode(text);
    const pointer = this.copyIn(bytes);
    try {
      return this.module._tavrix_cp932_length(pointer, bytes.length);
    } finally {
      this.module._free(pointer);
    }
  }

  // The longest start of text, cut between characters, whose code page 932
  // form fits in limit bytes.
  fitCp932(text, limit) {
    const bytes = encoder.encode(text);
    const pointer = this.copyIn(bytes);
    let fitting;
    try {
      fitting = this.module._tavrix_fit_cp932(pointer, bytes.length, limit);
    } finally {
      this.module._free(pointer);
    }
    // The same cut in UTF-16 units: walk the characters' UTF-8 lengths.
    let units = 0;
    for (const character of text) {
      fitting -= utf8Length(character.codePointAt(0));
      if (fitting < 0) break;
      units += character.length;
    }
    return text.slice(0, units);
  }
}

function asciiCode(separator) {
  if (typeof separator !== 'string' || separator.length !== 1 || separator.charCodeAt(0) > 0x7f)
    throw new RangeError(`a decimal separator is one ASCII character, not ${separator}`);
  return separator.charCodeAt(0);
}

// Loads the module. options.wasmUrl overrides where the .wasm is fetched
// from (by default beside this file); options.wasmBinary hands its bytes
// over directly. Under node, which cannot fetch a file: URL, the bytes are
// read from the file when not given.
export async function loadCore(options = {}) {
  const settings = {};
  const wasmUrl = options.wasmUrl ?? new URL('./tavrix-core.wasm', import.meta.url).href;
  if (options.wasmBinary) {
    settings.wasmBinary = options.wasmBinary;
  } else if (globalThis.process?.versions?.node && wasmUrl.startsWith('file:')) {
    const {readFile} = await import('node:fs/promises');
    settings.wasmBinary = await readFile(new URL(wasmUrl));
  }
  settings.locateFile = (path) => (path.endsWith('.wasm') ? wasmUrl : path);
  return new Core(await createTavrixCore(settings));
}
