// A modal message box: a caption, a sign, a text and one OK button. OK,
// Enter, Esc and the close box dismiss it; Ctrl+C copies the whole box as
// text, as a Windows message box does.
import { hasShiftCtrlOrAlt, isTab, keepFocusOnControls } from './keys.js';
import { errorTexts } from './texts.js';

// pattern with each {name} replaced by values[name]; a placeholder without
// a value stays, and a replaced text is not searched again.
function fillText(pattern, values) {
  return pattern.replace(/\{([^}]*)\}/g, (whole, name) => (Object.hasOwn(values, name) ? values[name] : whole));
}

// An element's text, in language lang, or in the page's when lang is null.
function setText(element, text, lang) {
  element.textContent = text;
  if (lang) element.lang = lang;
  else element.removeAttribute('lang');
}

export class MessageBox {
  constructor(dialog) {
    this.dialog = dialog;
    this.caption = dialog.querySelector('.caption');
    this.text = dialog.querySelector('.message-text');
    this.okButton = dialog.querySelector('.dialog-buttons [data-action="dismiss"]');
    this.finish = null;

    keepFocusOnControls(dialog);
    dialog.addEventListener('click', (event) => {
      if (event.target.closest('[data-action="dismiss"]')) this.end();
    });
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      this.end();
    });
    dialog.addEventListener('close', () => {
      if (!dialog.open) this.end();
    });
    dialog.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === 'Escape') {
        event.preventDefault();
        if (!hasShiftCtrlOrAlt(event)) this.end();
      } else if (isTab(event)) {
        event.preventDefault(); // the only control keeps the focus
      } else if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'c' && !event.altKey) {
        navigator.clipboard?.writeText(this.clipboardText()).catch(() => {});
      }
    });
    dialog.addEventListener('copy', (event) => {
      event.clipboardData.setData('text/plain', this.clipboardText());
      event.preventDefault();
    });
  }

  clipboardText() {
    const buttons = fillText(errorTexts.errorBoxCopyButton, { caption: this.okButton.textContent });
    return fillText(errorTexts.errorBoxCopy, {
      caption: this.caption.textContent,
      text: this.text.textContent,
      buttons,
    });
  }

  // Shows the box until the user dismisses it; the focus then goes back where
  // it was. kind is "error" (a stop sign) or "information". A caption or text
  // in another language than the page's, such as the run-time library's
  // English messages, names it (captionLang, textLang: "en"), so that a
  // screen reader reads it in that language's voice.
  show(caption, text, kind = 'error', { captionLang = null, textLang = null } = {}) {
    const focused = document.activeElement;
    this.dialog.dataset.kind = kind;
    setText(this.caption, caption, captionLang);
    setText(this.text, text, textLang);
    return new Promise((resolve) => {
      this.finish = () => {
        if (focused instanceof HTMLElement) focused.focus();
        resolve();
      };
      this.dialog.showModal();
      this.okButton.focus();
    });
  }

  end() {
    if (!this.finish) return;
    const finish = this.finish;
    this.finish = null;
    this.dialog.close();
    finish();
  }
}
