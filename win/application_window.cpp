#include "win/application_window.hpp"

#include <stdexcept>

#include "frontend/application_title.hpp"
#include "locale/user_separator.hpp"
#include "win/cp932_text.hpp"
#include "win/program_icon.hpp"

namespace tavrix::win {
namespace {

constexpr wchar_t kClassName[] = L"TavrixApplication";

HINSTANCE gInstance = nullptr;
HWND gWindow = nullptr;
HWND gMainWindow = nullptr;
std::wstring gTitle;
bool gTerminating = false;
UINT gTaskbarCreated = 0;

std::wstring programPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

LRESULT CALLBACK applicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (handleSessionAndSettings(message, wParam, result)) return result;
  switch (message) {
    case WM_SYSCOMMAND:
      // Close in the taskbar button's menu closes the main window.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        if (gMainWindow) PostMessageW(gMainWindow, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_SIZE:
      // Restored from the taskbar: the main window comes back.
      if (wParam == SIZE_RESTORED && gMainWindow && !IsWindowVisible(gMainWindow)) {
        ShowWindow(gMainWindow, SW_SHOW);
        SetActiveWindow(GetLastActivePopup(window));
      }
      break;
    case WM_ACTIVATE:
      // Activated through the taskbar: the window last active in its place.
      if (LOWORD(wParam) != WA_INACTIVE) {
        const HWND last = GetLastActivePopup(window);
        if (last != window && IsWindowVisible(last) && IsWindowEnabled(last)) {
          SetActiveWindow(last);
          return 0;
        }
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void createApplicationWindow(HINSTANCE instance) {
  gInstance = instance;
  gTitle = wideFromCp932(frontend::applicationTitle(cp932FromWide(programPath())));
  gTaskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = applicationProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = programIcon(instance, false);
  windowClass.hIconSm = programIcon(instance, true);
  windowClass.lpszClassName = kClassName;
  if (!RegisterClassExW(&windowClass)) throw std::runtime_error("RegisterClassEx failed");

  // A window of no size, shown: the taskbar lists it with the title, and
  // nothing of it appears on the screen.
  const int centreX = GetSystemMetrics(SM_CXSCREEN) / 2;
  const int centreY = GetSystemMetrics(SM_CYSCREEN) / 2;
  gWindow = CreateWindowExW(0, kClassName, gTitle.c_str(),
                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                            centreX, centreY, 0, 0, nullptr, nullptr, instance, nullptr);
  if (!gWindow) throw std::runtime_error("CreateWindowEx failed for the application window");
}

HWND applicationWindow() {
  return gWindow;
}
HINSTANCE applicationInstance() {
  return gInstance;
}
const std::wstring& applicationTitle() {
  return gTitle;
}
void setMainWindow(HWND window) {
  gMainWindow = window;
}

void terminateApplication() {
  gTerminating = true;
  PostQuitMessage(0);
}

bool applicationTerminating() {
  return gTerminating;
}

bool handleSessionAndSettings(UINT message, WPARAM wParam, LRESULT& result) {
  if (message == WM_QUERYENDSESSION) {
    result = TRUE;  // no question: the log is not kept anyway
    return true;
  }
  if (message == WM_ENDSESSION) {
    if (wParam) terminateApplication();
    result = 0;
    return true;
  }
  // The user's regional settings changed, or Explorer restarted (and with it
  // possibly the settings it announces): the decimal separator is read again.
  if (message == WM_SETTINGCHANGE || (gTaskbarCreated != 0 && message == gTaskbarCreated)) {
    refreshDecimalSeparator();
  }
  return false;
}

}  // namespace tavrix::win
