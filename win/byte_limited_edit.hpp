// The value prompt's edit box holds at most a limited number of bytes of
// code page 932 text: a double-byte character counts two, any other one.
#pragma once

#include <windows.h>

#include <string>

namespace tavrix::win {

// Called on each change of the box's text (typed, pasted or put in by an
// input method): a change that does not fit is cut to what fits, or refused
// when nothing of it fits, and the caret put after what was kept. accepted
// holds the box's text as the last change left it, and is brought up to date.
void keepByteLimit(HWND edit, std::wstring& accepted);

}  // namespace tavrix::win
