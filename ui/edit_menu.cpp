#include "ui/edit_menu.hpp"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace tavrix::ui {

void removeRedo(QMenu& menu, const char* translationContext) {
  const QString redo = QCoreApplication::translate(translationContext, "&Redo");
  for (QAction* action : menu.actions()) {
    // The key sequence follows the text after a tab.
    if (action->text().section(QLatin1Char('\t'), 0, 0) == redo) {
      menu.removeAction(action);
      delete action;
    }
  }
}

}  // namespace tavrix::ui
