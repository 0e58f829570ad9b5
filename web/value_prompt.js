// The value prompt: a modal dialog with a caption, a prompt, a text field and
// the buttons OK and キャンセル. It gives the field's text when confirmed and
// the default text otherwise.
import { kMaxValueBytes, limitedChange } from './byte_limit.js';
import { cycleFocus, hasShiftCtrlOrAlt, isComposing, keepFocusOnControls } from './keys.js';

export class ValuePrompt {
  constructor(dialog, core) {
    this.dialog = dialog;
    this.core = core;
    this.caption = dialog.querySelector('.caption');
    this.label = dialog.querySelector('.prompt-label');
    this.edit = dialog.querySelector('.prompt-edit');
    this.okButton = dialog.querySelector('.dialog-buttons [data-action="confirm"]');
    this.cancelButton = dialog.querySelector('.dialog-buttons [data-action="cancel"]');
    this.accepted = '';
    this.finish = null;

    // The limit is kept on every change; during an input method's
    // composition the text is the method's until the composition ends.
    this.edit.addEventListener('input', (event) => {
      if (!event.isComposing) this.keepLimit();
    });
    this.edit.addEventListener('compositionend', () => this.keepLimit());
    dialog.addEventListener('keydown', (event) => this.onKeyDown(event));
    keepFocusOnControls(dialog);
    dialog.addEventListener('click', (event) => {
      const action = event.target.closest('[data-action]')?.dataset.action;
      if (action) this.end(action === 'confirm');
    });
    // A close request of the browser's own (the Back gesture of a phone),
    // and any other way the dialog may close, cancel.
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      this.end(false);
    });
    // A close event comes after the dialog closed; by then the next prompt
    // may be open already, and that one stays.
    dialog.addEventListener('close', () => {
      if (!dialog.open) this.end(false);
    });
  }

  // Shows the prompt and waits for the user's answer. The prompt comes as
  // the label shows it: the core has taken out the shortcut marks.
  ask(caption, prompt, defaultText) {
    this.caption.textContent = caption;
    this.dialog.setAttribute('aria-label', caption === '' ? prompt : caption);
    this.label.textContent = prompt;
    this.edit.value = defaultText;
    this.accepted = defaultText;
    return new Promise((resolve) => {
      this.finish = (confirmed) => resolve(confirmed ? this.edit.value : defaultText);
      this.dialog.showModal();
      this.edit.focus();
      this.edit.select();
    });
  }

  end(confirmed) {
    if (!this.finish) return;
    const finish = this.finish;
    this.finish = null;
    this.dialog.close();
    finish(confirmed);
  }

  keepLimit() {
    const { text, caret } = limitedChange(this.accepted, this.edit.value, kMaxValueBytes, this.core);
    if (text !== this.edit.value) {
      this.edit.value = text;
      this.edit.setSelectionRange(caret, caret);
    }
    this.accepted = text;
  }

  onKeyDown(event) {
    if (cycleFocus(event, [this.edit, this.okButton, this.cancelButton])) {
      event.preventDefault();
      return;
    }
    if (event.key === 'Enter') {
      if (isComposing(event)) return;
      event.preventDefault();
      if (hasShiftCtrlOrAlt(event)) return;
      // Enter clicks the focused button; anywhere else it clicks OK, the
      // default button.
      this.end(!document.activeElement?.matches('[data-action="cancel"]'));
    } else if (event.key === 'Escape') {
      event.preventDefault();
      if (!hasShiftCtrlOrAlt(event)) this.end(false);
    }
  }
}
