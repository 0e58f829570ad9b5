// The value prompt's edit box, held within its byte limit: every change of
// its text goes to the core's limit with the text accepted before it, and
// the box takes what comes back.

export class ByteLimitedEdit {
  constructor(edit, core) {
    this.edit = edit;
    this.core = core;
    this.accepted = edit.value;
    // During an input method's composition the text is the method's until
    // the composition ends.
    edit.addEventListener('input', (event) => {
      if (!event.isComposing) this.keepLimit();
    });
    edit.addEventListener('compositionend', () => this.keepLimit());
  }

  // A text the program puts in (the prompt's default), taken as it is.
  setText(text) {
    this.edit.value = text;
    this.accepted = text;
  }

  keepLimit() {
    const { text, caret } = this.core.limitEdit(this.accepted, this.edit.value);
    if (text !== this.edit.value) {
      this.edit.value = text;
      this.edit.setSelectionRange(caret, caret);
    }
    this.accepted = text;
  }
}
