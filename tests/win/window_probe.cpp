// Finds the window program's windows and reads or prods them, for the window
// test; prints UTF-8 with LF line ends.
//
//   window_probe wait CLASS TITLE        until such a window is visible
//   window_probe gone CLASS TITLE        until no such window is visible
//   window_probe box TITLE               waits for a message box, prints its text
//   window_probe prompt TITLE            waits for a value prompt with the focus in its
//                                        edit box, prints its properties
//   window_probe geometry                the main window's controls in its client area
//   window_probe state                   the main and application windows' states
//   window_probe focus                   the control that has the keyboard focus
//   window_probe close                   posts a close request to the main window
//   window_probe activate                makes the main window the foreground window; fails
//                                        after 1 s, printing the windows' states, when the
//                                        foreground is not it then
//   window_probe end-session             tells the main window the session ends
//   window_probe accessible              the controls' accessible names and descriptions
//   window_probe icons                   whether the main window's icons, large and small,
//                                        its own (WM_GETICON) and its class's, are MAINICON
//                                        (asks inspected_program.exe)
//   window_probe cues                    whether the main window shows focus rectangles
//   window_probe hide-cues               hides them, as Windows does until a key is used
//   window_probe limit-log N             lets the log hold N characters more than it holds
//   window_probe bar-sizes               the horizontal bar's height, the vertical one's width
//   window_probe client W H              sizes the main window to a client area of W x H
//                                        without scroll bars, prints the bars shown
//   window_probe scroll-step             one arrow click down and one right on the bars,
//                                        prints where the log then stands
//   window_probe close-box               the screen point of the title bar's close box
//   window_probe taskbar-close           Close in the taskbar button's menu
//   window_probe follow N                for the next N value prompts (captions "", "1",
//                                        "2", ...): prints "ready" once each has the
//                                        focus in its edit box, then waits until it goes
//   window_probe set-clipboard FILE      puts the UTF-8 text of FILE into the clipboard
//   window_probe launch SHOW PROGRAM     starts PROGRAM with show command SHOW, prints
//                                        the windows' states, closes it, prints its status
//   window_probe click TITLE BUTTON      waits until the dialog TITLE (a wizard) has an
//                                        enabled button BUTTON ("&Next >"), presses it
//
// CLASS "#32770" is a dialog, "TForm1" the main window. Waits give up after
// 20 seconds with status 1. Every failure says why on standard error.
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr DWORD kTimeoutMs = 20000;
DWORD gProcess = 0;  // only windows of this process, when set

std::string utf8(const std::wstring& wide) {
  std::string out;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (wide[i] == L'\r') continue;
    char buffer[8];
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, &wide[i], 1, buffer, sizeof buffer, nullptr, nullptr);
    out.append(buffer, n > 0 ? n : 0);
  }
  return out;
}

std::wstring text(HWND window) {
  wchar_t buffer[4096] = {};
  GetWindowTextW(window, buffer, 4096);
  return buffer;
}

// Sends a message to another process's window and waits at most 5 s for
// the answer; false when none came (the window hangs or is gone).
bool sendWaiting(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                 DWORD_PTR* answer = nullptr) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000,
                             answer ? answer : &ignored) != 0;
}

// An edit box's text as it stands: GetWindowText reads another process's
// windows' titles only, which for an edit box is its first text.
std::wstring editText(HWND edit) {
  wchar_t buffer[4096] = {};
  sendWaiting(edit, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

std::wstring className(HWND window) {
  wchar_t buffer[256] = {};
  GetClassNameW(window, buffer, 256);
  return buffer;
}

struct Search {
  std::wstring cls, title;
  HWND found = nullptr;
};

BOOL CALLBACK match(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (gProcess && process != gProcess) return TRUE;
  if (!IsWindowVisible(window) || className(window) != search->cls) return TRUE;
  if (!search->title.empty() && text(window) != search->title) return TRUE;
  search->found = window;
  return FALSE;
}

HWND find(const std::wstring& cls, const std::wstring& title) {
  Search search{cls, title};
  EnumWindows(match, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND waitFor(const std::wstring& cls, const std::wstring& title) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kTimeoutMs) {
    if (const HWND window = find(cls, title)) return window;
    Sleep(20);
  }
  return nullptr;
}

// The main window, visible or not; null when there is none.
HWND findMainWindow() {
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, L"TForm1", nullptr))) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (!gProcess || process == gProcess) return window;
  }
  return nullptr;
}

HWND mainWindow() {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kTimeoutMs) {
    if (const HWND window = findMainWindow()) return window;
    Sleep(20);
  }
  return nullptr;
}

std::vector<HWND> children(HWND parent) {
  std::vector<HWND> found;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    found.push_back(child);
  return found;
}

// Whether the focus is in the dialog's edit box, where typed keys go.
bool editHasFocus(HWND dialog) {
  GUITHREADINFO thread{sizeof thread, 0, {}, {}, {}, {}, {}, {}, {}};
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread);
  return thread.hwndFocus && GetParent(thread.hwndFocus) == dialog &&
         className(thread.hwndFocus) == L"Edit";
}

void printRect(const char* name, HWND control, HWND parent) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  std::printf("%s %ld %ld %ld %ld\n", name, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void printLog(HWND form) {
  for (const HWND child : children(form))
    if (className(child) == L"Edit") printRect("Memo1", child, form);
}

// The middle of the title bar's close box, found by asking the window what
// lies under each point of its top edge.
int closeBox(HWND form) {
  RECT outer;
  GetWindowRect(form, &outer);
  const int frame = GetSystemMetrics(SM_CYSIZEFRAME);
  const int y = outer.top + frame + GetSystemMetrics(SM_CYCAPTION) / 2;
  long first = -1, last = -1;
  for (long x = outer.right - 1; x >= outer.left; --x) {
    DWORD_PTR hit = 0;
    sendWaiting(form, WM_NCHITTEST, 0, MAKELPARAM(x, y), &hit);
    if (hit == HTCLOSE) {
      if (last < 0) last = x;
      first = x;
    } else if (last >= 0) {
      break;
    }
  }
  if (last < 0) return 1;
  std::printf("%ld %d\n", (first + last) / 2, y);
  return 0;
}

void printState(HWND form) {
  const HWND owner = GetWindow(form, GW_OWNER);
  std::printf("form visible=%d zoomed=%d iconic=%d\n", IsWindowVisible(form) ? 1 : 0,
              IsZoomed(form) ? 1 : 0, IsIconic(form) ? 1 : 0);
  std::printf("application title=%s visible=%d iconic=%d owner=%d\n", utf8(text(owner)).c_str(),
              IsWindowVisible(owner) ? 1 : 0, IsIconic(owner) ? 1 : 0,
              GetWindow(owner, GW_OWNER) != nullptr ? 1 : 0);
}

int prompt(const std::wstring& title) {
  const HWND dialog = waitFor(L"#32770", title);
  if (!dialog) return 1;
  const DWORD start = GetTickCount();
  while (!editHasFocus(dialog) && GetTickCount() - start < kTimeoutMs) Sleep(10);
  const LONG style = GetWindowLongW(dialog, GWL_STYLE);
  const LONG exStyle = GetWindowLongW(dialog, GWL_EXSTYLE);
  const HWND owner = GetWindow(dialog, GW_OWNER);
  RECT outer;
  GetWindowRect(dialog, &outer);
  MONITORINFO monitor{sizeof monitor, {}, {}, 0};
  GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const long offX = (outer.left + outer.right) - (work.left + work.right);
  const long offY = (outer.top + outer.bottom) - (work.top + work.bottom);
  GUITHREADINFO thread{sizeof thread, 0, {}, {}, {}, {}, {}, {}, {}};
  GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread);
  std::printf("owner=%s owner-enabled=%d\n", utf8(className(owner)).c_str(),
              IsWindowEnabled(owner) ? 1 : 0);
  std::printf("minimize-box=%d maximize-box=%d sizable=%d modal-frame=%d app-window=%d\n",
              (style & WS_MINIMIZEBOX) ? 1 : 0, (style & WS_MAXIMIZEBOX) ? 1 : 0,
              (style & WS_THICKFRAME) ? 1 : 0, (exStyle & WS_EX_DLGMODALFRAME) ? 1 : 0,
              (exStyle & WS_EX_APPWINDOW) ? 1 : 0);
  std::printf("centred=%d\n", (labs(offX) <= 1 && labs(offY) <= 1) ? 1 : 0);
  for (const HWND child : children(dialog)) {
    const std::wstring cls = className(child);
    const std::wstring shown = cls == L"Edit" ? editText(child) : text(child);
    std::printf("control %s \"%s\"%s\n", utf8(cls).c_str(), utf8(shown).c_str(),
                child == thread.hwndFocus ? " focused" : "");
    if (child == thread.hwndFocus && cls == L"Edit") {
      DWORD from = 0, to = 0;
      SendMessageW(child, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                   reinterpret_cast<LPARAM>(&to));
      std::printf("selection %lu %lu of %zu\n", from, to, shown.size());
    }
  }
  return 0;
}

int box(const std::wstring& title) {
  const HWND dialog = waitFor(L"#32770", title);
  if (!dialog) return 1;
  for (const HWND child : children(dialog)) {
    if (className(child) != L"Static") continue;
    const std::wstring shown = text(child);
    if (!shown.empty()) std::printf("%s\n", utf8(shown).c_str());
  }
  // Every other window of the program is disabled while the box shows.
  const HWND form = findMainWindow();
  std::printf("main window enabled=%d\n", form && IsWindowEnabled(form) ? 1 : 0);
  return 0;
}

void printAccessible(const char* label, HWND control) {
  IAccessible* accessible = nullptr;
  const HRESULT made =
      AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                 reinterpret_cast<void**>(&accessible));
  if (FAILED(made)) {
    std::printf("%s unavailable (0x%08lX)\n", label, static_cast<unsigned long>(made));
    return;
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr, description = nullptr;
  const HRESULT hasName = accessible->get_accName(self, &name);
  const HRESULT hasDescription = accessible->get_accDescription(self, &description);
  std::printf("%s name=%s description=%s\n", label,
              SUCCEEDED(hasName) && name ? utf8(name).c_str() : "(none)",
              SUCCEEDED(hasDescription) && description ? utf8(description).c_str() : "(none)");
  SysFreeString(name);
  SysFreeString(description);
  accessible->Release();
}

// Typed-ahead keys would reach whichever prompt has the focus when Wine reads
// them, so the test types each answer only once its prompt is ready.
int follow(int count) {
  for (int k = 0; k < count; ++k) {
    const std::wstring caption = k == 0 ? std::wstring() : std::to_wstring(k);
    const DWORD start = GetTickCount();
    HWND dialog = nullptr;
    for (;;) {
      if (GetTickCount() - start > kTimeoutMs) return 1;
      dialog = find(L"#32770", caption);
      if (dialog && text(dialog) == caption && editHasFocus(dialog)) break;
      Sleep(10);
    }
    std::printf("ready %d\n", k);
    std::fflush(stdout);
    while (IsWindow(dialog) && IsWindowVisible(dialog)) {
      if (GetTickCount() - start > kTimeoutMs) return 1;
      Sleep(10);
    }
  }
  return 0;
}

// Through the window system's own clipboard, so that Wine hands it to X
// itself and takes nothing from X meanwhile.
int setClipboard(const std::wstring& file) {
  FILE* in = _wfopen(file.c_str(), L"rb");
  if (!in) return 1;
  std::string bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
  std::fclose(in);
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (static_cast<SIZE_T>(length) + 1) * sizeof(wchar_t));
  auto* wide = static_cast<wchar_t*>(GlobalLock(memory));
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), wide, length);
  wide[length] = L'\0';
  GlobalUnlock(memory);
  if (!OpenClipboard(nullptr)) return 1;
  EmptyClipboard();
  const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  return set ? 0 : 1;
}

int launch(int show, const std::wstring& program) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process))
    return 1;
  gProcess = process.dwProcessId;
  const HWND form = mainWindow();
  if (!form) return 1;
  // Shown: the application window is visible (perhaps as a taskbar button).
  const HWND owner = GetWindow(form, GW_OWNER);
  const DWORD start = GetTickCount();
  while (!IsWindowVisible(owner) && GetTickCount() - start < kTimeoutMs) Sleep(20);
  WaitForInputIdle(process.hProcess, kTimeoutMs);
  printState(form);
  PostMessageW(form, WM_CLOSE, 0, 0);
  WaitForSingleObject(process.hProcess, kTimeoutMs);
  DWORD status = 259;
  GetExitCodeProcess(process.hProcess, &status);
  std::printf("exit %lu\n", status);
  return 0;
}

// A visible, enabled button with this text anywhere in the dialog, its
// pages included; null when there is none.
struct ButtonSearch {
  std::wstring text;
  HWND found = nullptr;
};

BOOL CALLBACK matchButton(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<ButtonSearch*>(data);
  if (className(window) == L"Button" && text(window) == search->text && IsWindowVisible(window) &&
      IsWindowEnabled(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

int click(const std::wstring& title, const std::wstring& button) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kTimeoutMs) {
    if (const HWND dialog = find(L"#32770", title)) {
      ButtonSearch search{button};
      EnumChildWindows(dialog, matchButton, reinterpret_cast<LPARAM>(&search));
      if (search.found) {
        // What a click sends the button's parent.
        const int id = GetDlgCtrlID(search.found);
        return PostMessageW(GetParent(search.found), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                            reinterpret_cast<LPARAM>(search.found))
                   ? 0
                   : 1;
      }
    }
    Sleep(20);
  }
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc < 2) return 2;
  const std::wstring command = argv[1];
  const auto arg = [&](int i) { return i < argc ? std::wstring(argv[i]) : std::wstring(); };
  if (command == L"wait") return waitFor(arg(2), arg(3)) ? 0 : 1;
  if (command == L"gone") {
    const DWORD start = GetTickCount();
    while (find(arg(2), arg(3))) {
      if (GetTickCount() - start > kTimeoutMs) return 1;
      Sleep(20);
    }
    return 0;
  }
  if (command == L"box") return box(arg(2));
  if (command == L"prompt") return prompt(arg(2));
  if (command == L"follow") return follow(_wtoi(arg(2).c_str()));
  if (command == L"set-clipboard") return setClipboard(arg(2));
  if (command == L"launch") return launch(_wtoi(arg(2).c_str()), arg(3));
  if (command == L"click") return click(arg(2), arg(3));
  const HWND form = mainWindow();
  if (!form) {
    std::fprintf(stderr, "window_probe: no main window after %lu s\n", kTimeoutMs / 1000);
    return 1;
  }
  if (command == L"geometry") {
    RECT client;
    GetClientRect(form, &client);
    RECT outer;
    GetWindowRect(form, &outer);
    std::printf("outer %ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left,
                outer.bottom - outer.top);
    const LONG style = GetWindowLongW(form, GWL_STYLE);
    std::printf("scroll bars horizontal=%d vertical=%d\n", (style & WS_HSCROLL) ? 1 : 0,
                (style & WS_VSCROLL) ? 1 : 0);
    for (const HWND child : children(form)) {
      const std::wstring shown = className(child) == L"Edit" ? L"Memo1" : text(child);
      printRect(utf8(shown).c_str(), child, form);
    }
    return 0;
  }
  if (command == L"state") {
    printState(form);
    return 0;
  }
  if (command == L"focus") {
    GUITHREADINFO thread{sizeof thread, 0, {}, {}, {}, {}, {}, {}, {}};
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread);
    const HWND focus = thread.hwndFocus;
    if (argc > 2) std::printf("active %s\n", utf8(text(thread.hwndActive)).c_str());
    std::printf("%s\n", !focus ? "none"
                        : className(focus) == L"Edit" && GetParent(focus) == form
                            ? "Memo1"
                            : utf8(text(focus)).c_str());
    return 0;
  }
  if (command == L"close") return PostMessageW(form, WM_CLOSE, 0, 0) ? 0 : 1;
  if (command == L"activate") {
    SetForegroundWindow(form);
    const DWORD start = GetTickCount();
    while (GetForegroundWindow() != form) {
      if (GetTickCount() - start > 1000) {
        const HWND foreground = GetForegroundWindow();
        std::printf("foreground %s \"%s\"\n", utf8(className(foreground)).c_str(),
                    utf8(text(foreground)).c_str());
        printState(form);
        return 1;
      }
      Sleep(10);
    }
    return 0;
  }
  if (command == L"end-session") {
    DWORD_PTR answer = 0;
    sendWaiting(form, WM_QUERYENDSESSION, 0, 0, &answer);
    std::printf("query answer=%d\n", static_cast<int>(answer));
    sendWaiting(form, WM_ENDSESSION, TRUE, 0);
    return 0;
  }
  if (command == L"icons") {
    DWORD_PTR found = 0;
    if (!sendWaiting(form, RegisterWindowMessageW(L"Tavrix window test: icons"), 0, 0, &found)) {
      std::fprintf(stderr, "window_probe: the main window did not answer within 5 s\n");
      return 1;
    }
    std::printf("window big=%d small=%d class big=%d small=%d\n", (found & 1) ? 1 : 0,
                (found & 2) ? 1 : 0, (found & 4) ? 1 : 0, (found & 8) ? 1 : 0);
    return 0;
  }
  if (command == L"cues") {
    DWORD_PTR state = 0;
    sendWaiting(form, WM_QUERYUISTATE, 0, 0, &state);
    std::printf("focus rectangles %s\n", (state & UISF_HIDEFOCUS) ? "hidden" : "shown");
    return 0;
  }
  if (command == L"hide-cues") {
    sendWaiting(form, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    return 0;
  }
  if (command == L"limit-log") {
    for (const HWND child : children(form)) {
      if (className(child) != L"Edit") continue;
      DWORD_PTR length = 0;
      sendWaiting(child, WM_GETTEXTLENGTH, 0, 0, &length);
      const int limit = static_cast<int>(length) + _wtoi(arg(2).c_str());
      sendWaiting(child, EM_SETLIMITTEXT, static_cast<WPARAM>(limit), 0);
      return 0;
    }
    return 1;
  }
  if (command == L"bar-sizes") {
    std::printf("%d %d\n", GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CXVSCROLL));
    return 0;
  }
  if (command == L"client") {
    const LONG bars = WS_HSCROLL | WS_VSCROLL;
    RECT outer{0, 0, _wtoi(arg(2).c_str()), _wtoi(arg(3).c_str())};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(form, GWL_STYLE) & ~bars), FALSE,
                       static_cast<DWORD>(GetWindowLongW(form, GWL_EXSTYLE)));
    SetWindowPos(form, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    sendWaiting(form, WM_NULL, 0, 0);  // the window has handled its new size
    const LONG style = GetWindowLongW(form, GWL_STYLE);
    std::printf("horizontal=%d vertical=%d\n", (style & WS_HSCROLL) ? 1 : 0,
                (style & WS_VSCROLL) ? 1 : 0);
    return 0;
  }
  if (command == L"scroll-step") {
    sendWaiting(form, WM_VSCROLL, SB_LINEDOWN, 0);
    sendWaiting(form, WM_HSCROLL, SB_LINERIGHT, 0);
    printLog(form);
    return 0;
  }
  if (command == L"close-box") return closeBox(form);
  if (command == L"taskbar-close") {
    return PostMessageW(GetWindow(form, GW_OWNER), WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
  }
  if (command == L"accessible") {
    CoInitialize(nullptr);
    for (const HWND child : children(form)) {
      const std::wstring cls = className(child);
      printAccessible(cls == L"Edit" ? "Memo1" : utf8(text(child)).c_str(), child);
    }
    return 0;
  }
  return 2;
}
