/*
 * Picks the pixel sizes from the system metrics, loads MAINICON at each and hands a window both
 * results.
 */
#include "win/program_icon.hpp"

namespace tavrix::win {

HICON programIcon(HINSTANCE instance, bool small) {
  const int width = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
  const int height = GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON);
  // The group holds 16 to 256 pixels: the system picks the nearest size.
  return static_cast<HICON>(
      LoadImageW(instance, L"MAINICON", IMAGE_ICON, width, height, LR_DEFAULTCOLOR | LR_SHARED));
}

void setProgramIcons(HWND window, HINSTANCE instance) {
  // The window keeps the handle without owning it; LR_SHARED leaves the icon to the system, so
  // nothing here frees it.
  SendMessageW(window, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(programIcon(instance, false)));
  SendMessageW(window, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(programIcon(instance, true)));
}

}  // namespace tavrix::win
