#include "win/error_report.hpp"

#include <windows.h>

#include <algorithm>

#include "stats/error_description.hpp"
#include "stats/error_texts.hpp"
#include "stats/errors.hpp"
#include "win/application_window.hpp"
#include "win/cp932_text.hpp"
#include "win/thread_windows.hpp"

namespace tavrix::win {
namespace {

std::wstring moduleFileName() {
  wchar_t path[MAX_PATH * 2] = {};
  GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
  std::wstring_view name = path;
  const std::size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring_view::npos) name.remove_prefix(slash + 1);
  return std::wstring(name);
}

}  // namespace

void showErrorBox(const std::wstring& caption, const std::wstring& text) {
  const HWND active = GetActiveWindow();
  const HWND focus = GetFocus();
  // The box is owned by the active window, which it disables and, before it
  // goes, enables again: the system then gives the activation back to it.
  // Every other window of the program is disabled here.
  const HWND owner = active ? active : applicationWindow();
  std::vector<HWND> disabled = disableThreadWindows();
  const auto ownerAt = std::find(disabled.begin(), disabled.end(), owner);
  if (ownerAt != disabled.end()) {
    EnableWindow(owner, TRUE);
    disabled.erase(ownerAt);
  }
  MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONHAND);
  enableWindows(disabled);
  if (active && IsWindow(active) && GetActiveWindow() != active) SetActiveWindow(active);
  if (focus && IsWindow(focus)) SetFocus(focus);
}

void reportError(std::exception_ptr error) noexcept {
  try {
    // A control that holds the mouse would keep it while the box is open.
    if (const HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
    const ErrorDescription description(std::move(error));
    if (description.silent() || applicationTerminating()) return;
    showErrorBox(applicationTitle(), wideFromCp932(withFullStop(description.message())));
  } catch (...) {
    // Not even the box could be shown; the program goes on.
  }
}

void reportApplicationError(std::exception_ptr error, const char* where) noexcept {
  try {
    const ErrorDescription description(std::move(error));
    if (description.silent()) return;
    const std::string text =
        applicationErrorText<char>(description.className(), cp932FromWide(moduleFileName()), where,
                                   withFullStop(description.message()));
    const std::wstring caption(kApplicationErrorCaption.begin(), kApplicationErrorCaption.end());
    const std::vector<HWND> disabled = disableThreadWindows();
    MessageBoxW(nullptr, wideFromCp932(text).c_str(), caption.c_str(), MB_OK | MB_ICONHAND);
    enableWindows(disabled);
  } catch (...) {
  }
}

}  // namespace tavrix::win
