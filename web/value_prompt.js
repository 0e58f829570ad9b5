// The value prompt: a modal dialog with a caption, a prompt, a text field and
// the buttons OK and キャンセル. It gives the field's text when confirmed and
// the default text otherwise.
import { ByteLimitedEdit } from './byte_limited_edit.js';
import { cycleFocus, hasShiftCtrlOrAlt, isComposing, keepFocusOnControls } from './keys.js';

export class ValuePrompt {
  constructor(dialog, core) {
    this.dialog = dialog;
    this.caption = dialog.querySelector('.caption');
    this.label = dialog.querySelector('.prompt-label');
    this.edit = dialog.querySelector('.prompt-edit');
    this.okButton = dialog.querySelector('.dialog-buttons [data-action="confirm"]');
    this.cancelButton = dialog.querySelector('.dialog-buttons [data-action="cancel"]');
    this.limitedEdit = new ByteLimitedEdit(this.edit, core);
    this.finish = null;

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
    this.limitedEdit.setText(defaultText);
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
      // Kept from the browser, whose default would close the dialog.
      event.preventDefault();
      // An Esc during a composition is the input method's: it cancels the
      // conversion, not the prompt.
      if (isComposing(event)) return;
      if (!hasShiftCtrlOrAlt(event)) this.end(false);
    }
  }
}
