// The window a modal dialog or box belongs to: the active window, or, while
// the activation is still on its way back from an earlier dialog (the window
// system hands it over asynchronously), the program's visible main window.
#pragma once

#include <QWidget>

namespace tavrix::ui {

QWidget* ownerWindow();

}  // namespace tavrix::ui
