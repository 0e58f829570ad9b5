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
  const here = controls.indexOf(document.activeElement);
  const step = event.shiftKey ? -1 : 1;
  const next = (here + step + controls.length) % controls.length;
  controls[here < 0 ? 0 : next].focus();
  return true;
}

// A click on a modal dialog's backdrop (the window below) or on its text
// leaves the focus on the dialog's control, as a window's modal dialog does:
// only its controls take the focus.
export function keepFocusOnControls(dialog) {
  dialog.addEventListener('mousedown', (event) => {
    if (!event.target.closest('input, button')) event.preventDefault();
  });
}
