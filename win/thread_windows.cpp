/*
 * Gathers the thread's usable windows, then disables them; the returned list lets the caller
 * re-enable just those, leaving alone windows that were already disabled before.
 */
#include "win/thread_windows.hpp"

namespace tavrix::win {
namespace {

BOOL CALLBACK collectEnabled(HWND window, LPARAM list) {
  if (IsWindowVisible(window) && IsWindowEnabled(window))
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> disableThreadWindows() {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), collectEnabled, reinterpret_cast<LPARAM>(&windows));
  for (const HWND window : windows) EnableWindow(window, FALSE);
  return windows;
}

void enableWindows(const std::vector<HWND>& windows) {
  // A listed window may have been destroyed since.
  for (const HWND window : windows)
    if (IsWindow(window)) EnableWindow(window, TRUE);
}

}  // namespace tavrix::win
