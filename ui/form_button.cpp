/*
 * Handles Enter and the plain arrow keys itself and passes other keys, and arrows held with Shift,
 * Ctrl or Alt, to QPushButton.
 */
#include "ui/form_button.hpp"

#include <QKeyEvent>

namespace tavrix::ui {
namespace {

// The keypad modifier is not tested, so Enter on the numeric keypad still clicks.
bool hasShiftCtrlOrAlt(const QKeyEvent* event) {
  return event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

}  // namespace

FormButton::FormButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void FormButton::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // QPushButton clicks on any Enter in a dialog and on none elsewhere.
      if (!hasShiftCtrlOrAlt(event)) click();
      // Accepted even when a modifier held back the click, so the key does not travel on to the
      // parent.
      event->accept();
      return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      if (hasShiftCtrlOrAlt(event)) break;
      focusNextPrevChild(event->key() == Qt::Key_Right || event->key() == Qt::Key_Down);
      event->accept();
      return;
    default:
      break;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace tavrix::ui
