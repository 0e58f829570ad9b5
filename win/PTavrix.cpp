/*
 * Builds the windows, pumps their messages and turns the outcome into an exit status. The
 * application window must exist before the form, which takes it as owner. Form1 only borrows the
 * form; a local unique_ptr owns it.
 */
#include "win/PTavrix.hpp"

#include <commctrl.h>

#include <exception>
#include <memory>

#include "locale/user_separator.hpp"
#include "stats/working/environment.hpp"
#include "win/UTavrix.hpp"
#include "win/accessibility.hpp"
#include "win/application_window.hpp"
#include "win/error_report.hpp"

namespace tavrix::win {
namespace {

// Maximized or a taskbar button only when asked; every other show command
// opens the window as it is stored.
void showMainWindow(HWND main, int showCommand) {
  const HWND application = applicationWindow();
  if (showCommand == SW_SHOWMINNOACTIVE) {
    ShowWindow(application, SW_SHOWMINNOACTIVE);
    return;  // the main window appears when the taskbar button is restored
  }
  // Shown without activation, so that the foreground is left for the main window below.
  SetWindowPos(application, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // SW_HIDE, for instance, ends up as SW_SHOWNORMAL here.
  ShowWindow(main, showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  SetForegroundWindow(main);
}

int runEventLoop() {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    // GetMessageW returns -1 on failure; a plain nonzero test would go on to dispatch a message
    // that was never filled in.
    if (got == -1) return 1;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

int runProgram(HINSTANCE instance, int showCommand, const BeforeShow& beforeShow) {
  working::resetEnvironment();
  refreshDecimalSeparator();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  int status = 1;
  try {
    createApplicationWindow(instance);
    auto form = std::make_unique<TForm1>(applicationWindow());
    Form1 = form.get();
    setMainWindow(form->Handle);
    if (beforeShow) beforeShow(*form);
    showMainWindow(form->Handle, showCommand);
    status = runEventLoop();
    // Cleared while the form still exists, because the form is destroyed when this block ends.
    Form1 = nullptr;
  } catch (...) {
    Form1 = nullptr;
    reportApplicationError(std::current_exception(), "while starting");
    status = 1;
  }
  // Both the normal and the error path come through here, after the form is gone.
  stopAccessibility();
  return status;
}

}  // namespace tavrix::win
