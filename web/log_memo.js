// The log: a text area whose lines end in "\n" (a text area's own line end).

// The text that appending lines inserts at the end of text. A line goes after
// a line break when the text is empty or ends with one; otherwise a line
// break goes first, ending the line the user left open.
export function appendedText(text, lines) {
  let endsWithBreak = text === '' || text.endsWith('\n');
  let inserted = '';
  for (const line of lines) {
    if (endsWithBreak) {
      inserted += line + '\n';
    } else {
      inserted += '\n' + line;
      endsWithBreak = line === '';
    }
  }
  return inserted;
}

// Appends lines to the log at its end, whatever the user has selected; the
// caret goes to the end and the end is shown. Setting the value keeps the
// insertion out of the box's undo history. The focus stays where it is.
export function appendLines(memo, lines) {
  const text = memo.value + appendedText(memo.value, lines);
  memo.value = text;
  memo.setSelectionRange(text.length, text.length);
  memo.scrollTop = memo.scrollHeight;
}
