// The program's icon MAINICON on its windows: the taskbar button's and the
// main window's title bar.
#pragma once

#include <windows.h>

namespace tavrix::win {

// MAINICON at the system's large (SM_CXICON) or small (SM_CXSMICON) size;
// shared, never destroyed.
HICON programIcon(HINSTANCE instance, bool small);

// Sets both sizes on the window (WM_SETICON): what WM_GETICON answers, which
// the task switcher and the taskbar ask before the class's icon.
void setProgramIcons(HWND window, HINSTANCE instance);

}  // namespace tavrix::win
