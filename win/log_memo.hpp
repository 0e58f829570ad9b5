// The log: a multi-line edit box that the program appends reports to.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tavrix::win {

// Creates the box: word wrap, no scroll bars (it scrolls with the caret),
// Enter makes a new line, no length limit.
HWND createLogEdit(HWND parent, int id);

// Appends the lines at the end of the log in one edit, under the log's
// append rule, with CR LF as the line break. The selection becomes the
// end of the log, the box scrolls there, and the edit cannot be undone. The
// focus does not move. When the box cannot hold them all, the log is left as
// it was and EOutOfMemory is thrown.
void appendLogLines(HWND log, const std::vector<std::wstring>& lines);

// The log's parent passes on the log's notifications (EN_ERRSPACE and
// EN_MAXTEXT tell of a refused append).
void noteLogNotification(WORD code);

}  // namespace tavrix::win
