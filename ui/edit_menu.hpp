// The context menu of the log and of the value prompt's edit box: the text
// box's standard editing menu of undo, cut, copy, paste, delete and select
// all, with the entries in the desktop's language as Qt's translation gives
// them.
#pragma once

class QMenu;

namespace tavrix::ui {

// Takes Redo out of a menu made by createStandardContextMenu: the text boxes
// offer the six standard entries and no more. The entry is found by its text
// as Qt translates it in the given context ("QLineEdit" for an edit box,
// "QWidgetTextControl" for a multi-line box). The separators stay as they
// are, so the menu keeps its groups.
void removeRedo(QMenu& menu, const char* translationContext);

}  // namespace tavrix::ui
