/*
 * Tries the active window first, then the first visible top-level window of plain type Qt::Window,
 * which excludes dialogs and popups.
 */
#include "ui/owner_window.hpp"

#include <QApplication>

namespace tavrix::ui {

QWidget* ownerWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->windowType() == Qt::Window) return window;
  }
  return nullptr;
}

}  // namespace tavrix::ui
