// The decimal separator of the browser's languages, as the core reads it.
// Read again when the user changes the languages; a run in progress takes
// the new separator for its later answers and its report.
export function followDecimalSeparator(core) {
  let current = core.userDecimalSeparator();
  addEventListener('languagechange', () => {
    current = core.userDecimalSeparator();
  });
  return () => current;
}
