// Enter and Esc act in the dialogs only without Shift, Ctrl or Alt, as in the
// window program.
export function hasShiftCtrlOrAlt(event) {
  return event.shiftKey || event.ctrlKey || event.altKey;
}

// An Enter that confirms an input method's composition is the input method's.
export function isComposing(event) {
  return event.isComposing || event.keyCode === 229;
}

// The Tab key, with or without Shift. WebKitGTK names the key of Shift+Tab
// "Unidentified" (GTK's ISO_Left_Tab); its code is still Tab.
export function isTab(event) {
  return event.key === 'Tab' || (event.key === 'Unidentified' && event.code === 'Tab');
}

// Tab and Shift+Tab cycle through the controls of a modal dialog in order,
// without leaving it for the browser's own controls.
export function cycleFocus(event, controls) {
  if (!isTab(event) || event.ctrlKey || event.altKey || event.metaKey) return false;
  const step = event.shiftKey ? -1 : 1;
  focusKeyboardNeighbour(controls, step);
  return true;
}

const kArrowSteps = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 };

// On a button of the main window, Left and Up move the focus to the previous
// control and Right and Down to the next, wrapping around, when no Shift,
// Ctrl or Alt is held. Elsewhere (in the log) the arrows are the browser's.
export function arrowFocus(event, controls) {
  const step = kArrowSteps[event.key];
  if (!step || hasShiftCtrlOrAlt(event) || event.metaKey) return false;
  if (!(document.activeElement instanceof HTMLButtonElement)) return false;
  // A disabled control takes no focus and is passed over.
  const enabled = controls.filter((control) => !control.disabled);
  focusKeyboardNeighbour(enabled, step);
  return true;
}

// Moves the focus step controls on from the focused one (to the first when
// none of them has it). A text field that the keyboard focuses has its whole
// text selected, as a window's edit box does; the browser keeps the old
// caret when a script moves the focus.
function focusKeyboardNeighbour(controls, step) {
  const here = controls.indexOf(document.activeElement);
  const next = here < 0 ? 0 : (here + step + controls.length) % controls.length;
  const control = controls[next];
  control.focus();
  if (control instanceof HTMLInputElement) control.select();
}

// A click on a modal dialog's backdrop (the window below) or on its text
// leaves the focus on the dialog's control, as a window's modal dialog does:
// only its controls take the focus.
export function keepFocusOnControls(dialog) {
  dialog.addEventListener('mousedown', (event) => {
    if (!event.target.closest('input, button')) event.preventDefault();
  });
}
