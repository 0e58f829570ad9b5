// tavrix.exe with a window procedure in front of its main window, for the
// window test. Under Wine 8 another process cannot read two things: the
// main window's icons (WM_GETICON and the class's icons come back empty
// across processes), and its keyboard-cue state (Wine keeps none, and
// WM_QUERYUISTATE always answers 0). This build answers both from inside the
// process; it keeps the cue state from the WM_CHANGEUISTATE and
// WM_UPDATEUISTATE messages that reach the window, as Windows does.
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "win/PTavrix.hpp"
#include "win/UTavrix.hpp"

namespace {

WORD gUiState = 0;  // UISF_HIDEFOCUS, UISF_HIDEACCEL

std::vector<BYTE> bitmapBits(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return {};
  std::vector<BYTE> bits(static_cast<std::size_t>(info.bmWidthBytes) * info.bmHeight);
  GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
  return bits;
}

// Whether the icon is MAINICON at the system's size for it, by its pixels.
bool isProgramIcon(HICON icon, int widthMetric, int heightMetric) {
  if (!icon) return false;
  const int width = GetSystemMetrics(widthMetric), height = GetSystemMetrics(heightMetric);
  const auto expected = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON",
                                                      IMAGE_ICON, width, height, LR_DEFAULTCOLOR));
  ICONINFO got{}, want{};
  const bool read = GetIconInfo(icon, &got) && expected && GetIconInfo(expected, &want);
  BITMAP size{};
  const bool same = read && GetObjectW(got.hbmMask, sizeof size, &size) && size.bmWidth == width &&
                    bitmapBits(got.hbmColor) == bitmapBits(want.hbmColor) &&
                    bitmapBits(got.hbmMask) == bitmapBits(want.hbmMask);
  for (const HBITMAP bitmap : {got.hbmColor, got.hbmMask, want.hbmColor, want.hbmMask})
    if (bitmap) DeleteObject(bitmap);
  if (expected) DestroyIcon(expected);
  return same;
}

LRESULT iconReport(HWND form) {
  const auto window = [form](WPARAM which) {
    return reinterpret_cast<HICON>(SendMessageW(form, WM_GETICON, which, 0));
  };
  const auto ofClass = [form](int index) {
    return reinterpret_cast<HICON>(GetClassLongPtrW(form, index));
  };
  return (isProgramIcon(window(ICON_BIG), SM_CXICON, SM_CYICON) ? 1 : 0) |
         (isProgramIcon(window(ICON_SMALL), SM_CXSMICON, SM_CYSMICON) ? 2 : 0) |
         (isProgramIcon(ofClass(GCLP_HICON), SM_CXICON, SM_CYICON) ? 4 : 0) |
         (isProgramIcon(ofClass(GCLP_HICONSM), SM_CXSMICON, SM_CYSMICON) ? 8 : 0);
}

LRESULT CALLBACK inspect(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                         DWORD_PTR) {
  static const UINT iconQuery = RegisterWindowMessageW(L"Tavrix window test: icons");
  if (message == iconQuery) return iconReport(window);
  if (message == WM_CHANGEUISTATE || message == WM_UPDATEUISTATE) {
    const WORD flags = HIWORD(wParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL);
    if (LOWORD(wParam) == UIS_SET) gUiState |= flags;
    if (LOWORD(wParam) == UIS_CLEAR) gUiState &= static_cast<WORD>(~flags);
  }
  if (message == WM_QUERYUISTATE) return gUiState;
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  return tavrix::win::runProgram(
      instance, showCommand, [](TForm1& form) { SetWindowSubclass(form.Handle, &inspect, 0, 0); });
}
