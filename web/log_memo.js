// The log: a text area whose lines end in "\n" (a text area's own line end).

// Appends lines to the log at its end under the core's append rule,
// whatever the user has selected.
export function appendLines(memo, lines, core) {
  showText(memo, core.appendToLog(memo.value, lines));
}

// Gives the log its text: the caret goes to the end and the end is shown.
// Setting the value keeps the change out of the box's undo history. The
// focus stays where it is.
export function showText(memo, text) {
  memo.value = text;
  memo.setSelectionRange(text.length, text.length);
  memo.scrollTop = memo.scrollHeight;
}
