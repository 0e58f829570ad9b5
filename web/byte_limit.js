// The value prompt's limit: at most 255 bytes of code page 932 text.

export const kMaxValueBytes = 255;

const isHighSurrogate = (code) => code >= 0xd800 && code <= 0xdbff;
const isLowSurrogate = (code) => code >= 0xdc00 && code <= 0xdfff;

// The text of an edit box after a change from `before` to `input`, with the
// limit kept. The change replaced a middle part of `before`, found as what
// lies between the longest common start and end of the two texts; the
// inserted part is cut, a whole character at a time, to what the limit
// leaves room for. Returns the text and where the caret goes.
export function limitedChange(before, input, limit, core) {
  if (core.cp932Length(input) <= limit) return { text: input, caret: null };

  let start = 0;
  while (start < before.length && start < input.length && before[start] === input[start]) ++start;
  let end = 0;
  while (
    end < before.length - start &&
    end < input.length - start &&
    before[before.length - 1 - end] === input[input.length - 1 - end]
  )
    ++end;
  // Never split a surrogate pair.
  if (start > 0 && isHighSurrogate(input.charCodeAt(start - 1))) --start;
  if (end > 0 && isLowSurrogate(input.charCodeAt(input.length - end))) --end;

  const head = input.slice(0, start);
  const tail = input.slice(input.length - end);
  const inserted = input.slice(start, input.length - end);
  const room = limit - core.cp932Length(head + tail);
  if (room < 0) return { text: before, caret: start };
  const fitted = core.fitCp932(inserted, room);
  return { text: head + fitted + tail, caret: start + fitted.length };
}
