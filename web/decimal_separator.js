// The decimal separator of the browser's languages, as the core takes it:
// one ASCII character, "." when the languages give anything else.

function separatorOf(languages) {
  try {
    const parts = new Intl.NumberFormat(languages).formatToParts(1.5);
    const decimal = parts.find((part) => part.type === 'decimal');
    if (decimal && /^[\x21-\x7e]$/.test(decimal.value)) return decimal.value;
  } catch {
    // A language tag the browser does not know: the default below.
  }
  return '.';
}

let current = separatorOf(navigator.languages);

// Read again when the user changes the browser's languages; a run in progress
// takes the new separator for its later answers and its report.
addEventListener('languagechange', () => {
  current = separatorOf(navigator.languages);
});

export function decimalSeparator() {
  return current;
}
