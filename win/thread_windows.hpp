// Disabling the program's windows while a modal window of its own is open.
#pragma once

#include <windows.h>

#include <vector>

namespace tavrix::win {

// Disables every visible, enabled top-level window of this thread and
// returns them, so that they can be enabled again.
std::vector<HWND> disableThreadWindows();
void enableWindows(const std::vector<HWND>& windows);

}  // namespace tavrix::win
