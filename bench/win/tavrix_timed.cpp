// tavrix.exe as it is, with its main window's first paint recorded.
#include <windows.h>

#include <commctrl.h>

#include "bench/win/first_paint.hpp"
#include "win/PTavrix.hpp"
#include "win/UTavrix.hpp"

namespace {

LRESULT CALLBACK paintProbe(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
  // The form handles the message first, so on WM_PAINT the clock is read after its painting is
  // done; later paints change nothing, as recordFirstPaint acts once.
  const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
  if (message == WM_PAINT) recordFirstPaint();
  return result;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  return tavrix::win::runProgram(instance, showCommand, [](TForm1& form) {
    // The 1 and paintProbe together identify this subclass; the 0 is reference data that
    // paintProbe ignores.
    SetWindowSubclass(form.Handle, paintProbe, 1, 0);
  });
}
