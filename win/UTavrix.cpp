#include "win/UTavrix.hpp"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/form_description.hpp"
#include "frontend/program_texts.hpp"
#include "frontend/run_entry.hpp"
#include "win/accessibility.hpp"
#include "win/application_window.hpp"
#include "win/cp932_text.hpp"
#include "win/error_report.hpp"
#include "win/japanese_font.hpp"
#include "win/log_memo.hpp"
#include "win/program_icon.hpp"
#include "win/utf16_view.hpp"
#include "win/value_prompt.hpp"

TForm1* Form1 = nullptr;

namespace {

using tavrix::frontend::Rect;
using tavrix::win::utf16FromWide;
using tavrix::win::wideFromUtf16;
namespace texts = tavrix::frontend::texts;

constexpr wchar_t kClassName[] = L"TForm1";
enum ControlId : int { kMemo1Id = 100, kGOButtonId = 101, kCloseButtonId = 102 };
constexpr UINT kAnnotateMessage = WM_APP + 1;

using tavrix::frontend::kCloseButtonGeometry;
using tavrix::frontend::kGOButtonGeometry;
using tavrix::frontend::kMemo1Geometry;
using tavrix::frontend::kScrollStep;

// What a run needs: value prompts over the window, and the log.
class FormPort final : public tavrix::frontend::RunPort {
 public:
  explicit FormPort(HWND log) : log_(log) {}

  std::u16string prompt(std::u16string_view caption, std::u16string_view prompt,
                        std::u16string_view defaultText) override {
    return utf16FromWide(tavrix::win::valuePrompt(wideFromUtf16(caption), wideFromUtf16(prompt),
                                                  wideFromUtf16(defaultText)));
  }

  void appendReport(const std::vector<std::u16string>& lines) override {
    std::vector<std::wstring> converted;
    converted.reserve(lines.size());
    for (const std::u16string& line : lines) converted.push_back(wideFromUtf16(line));
    tavrix::win::appendLogLines(log_, converted);
  }

 private:
  HWND log_;
};

void registerWindowClass(HINSTANCE instance) {
  static const bool registered = [instance] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &DefWindowProcW;  // replaced per window below
    windowClass.hInstance = instance;
    // The title bar shows the program's icon.
    windowClass.hIcon = tavrix::win::programIcon(instance, false);
    windowClass.hIconSm = tavrix::win::programIcon(instance, true);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  if (!registered) throw std::runtime_error("RegisterClassEx failed for the main window");
}

bool keyDown(int key) {
  return (GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

TForm1::TForm1(HWND owner) {
  const HINSTANCE instance = tavrix::win::applicationInstance();
  registerWindowClass(instance);
  const Rect outer = tavrix::frontend::kForm1OuterGeometry;
  Handle = CreateWindowExW(0, kClassName, wideFromUtf16(texts::kFormCaption).c_str(),
                           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, outer.left, outer.top,
                           outer.width, outer.height, owner, nullptr, instance, nullptr);
  if (!Handle) throw std::runtime_error("CreateWindowEx failed for the main window");
  SetWindowLongPtrW(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm1::windowProc));
  tavrix::win::setProgramIcons(Handle, instance);
  createControls();

  // Construction is complete here, which is when the creation handler runs;
  // an error in it is shown and the window is built all the same.
  try {
    FormCreate(Handle);
  } catch (...) {
    tavrix::win::reportError(std::current_exception());
  }
}

TForm1::~TForm1() {
  if (Handle) DestroyWindow(Handle);
  if (font_) DeleteObject(font_);
}

void TForm1::createControls() {
  // The font's height follows the desktop's dpi, and the layout the height
  // of the text "0" in the font actually obtained.
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  font_ = tavrix::win::createDesignFont(tavrix::frontend::scaledFontHeight(dpi));
  const int textHeight = tavrix::win::textHeightOfZero(font_);

  const HINSTANCE instance = tavrix::win::applicationInstance();
  Memo1 = tavrix::win::createLogEdit(Handle, kMemo1Id);
  const auto button = [&](std::u16string_view caption, int id) {
    return CreateWindowExW(0, L"BUTTON", wideFromUtf16(caption).c_str(),
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, Handle,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  };
  GOButton = button(texts::kGoCaption, kGOButtonId);
  CloseButton = button(texts::kCloseCaption, kCloseButtonId);

  const HWND controls[] = {Memo1, GOButton, CloseButton};
  const Rect designed[] = {kMemo1Geometry, kGOButtonGeometry, kCloseButtonGeometry};
  for (int i = 0; i < 3; ++i) {
    places_[i] = tavrix::frontend::scaledGeometry(designed[i], textHeight);
    MoveWindow(controls[i], places_[i].left, places_[i].top, places_[i].width, places_[i].height,
               FALSE);
    SendMessageW(controls[i], WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SetWindowSubclass(controls[i], &TForm1::controlProc, 0, reinterpret_cast<DWORD_PTR>(this));
    extent_.cx = std::max<LONG>(extent_.cx, places_[i].right());
    extent_.cy = std::max<LONG>(extent_.cy, places_[i].bottom());
  }

  updateScrollBars();
}

// Names and descriptions for screen readers.
void TForm1::annotateControls() {
  tavrix::win::annotate(Memo1, wideFromUtf16(texts::kLogName).c_str(),
                        wideFromUtf16(texts::kLogDescription).c_str());
  tavrix::win::annotate(GOButton, nullptr, wideFromUtf16(texts::kGoDescription).c_str());
  tavrix::win::annotate(CloseButton, nullptr, wideFromUtf16(texts::kCloseDescription).c_str());
}

Rect TForm1::controlPlace(HWND control) const {
  const HWND controls[] = {Memo1, GOButton, CloseButton};
  for (int i = 0; i < 3; ++i)
    if (controls[i] == control) return places_[i];
  return {};
}

void TForm1::CloseButtonClick(HWND /*Sender*/) {
  SendMessageW(Handle, WM_CLOSE, 0, 0);
}

void TForm1::GOButtonClick(HWND /*Sender*/) {
  FormPort port(Memo1);
  tavrix::frontend::runStatistics(port);
}

void TForm1::FormCreate(HWND /*Sender*/) {
  SetWindowTextW(Memo1, L"");
  tavrix::win::appendLogLines(Memo1, {wideFromUtf16(texts::kGreeting)});
}

LRESULT CALLBACK TForm1::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  // An error that escapes the handling of a message is reported, and the
  // window goes on.
  try {
    return form->handle(message, wParam, lParam);
  } catch (...) {
    tavrix::win::reportError(std::current_exception());
    return 0;
  }
}

LRESULT TForm1::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (tavrix::win::handleSessionAndSettings(message, wParam, result)) return result;
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kMemo1Id) {
        tavrix::win::noteLogNotification(HIWORD(wParam));
        return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == kGOButtonId) GOButtonClick(GOButton);
        if (LOWORD(wParam) == kCloseButtonId) CloseButtonClick(CloseButton);
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // The focus goes to the control that had it last, at first to Memo1.
      if (LOWORD(wParam) != WA_INACTIVE) {
        const HWND target = lastFocused_ && IsWindow(lastFocused_) ? lastFocused_ : Memo1;
        SetFocus(target);
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      // Minimizing leaves only the taskbar button, which the application
      // window keeps.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        ShowWindow(Handle, SW_HIDE);
        ShowWindow(tavrix::win::applicationWindow(), SW_MINIMIZE);
        return 0;
      }
      break;
    case WM_CLOSE:
      // Every way of closing the main window ends the program, without a
      // question; the window stays until the program ends.
      tavrix::win::terminateApplication();
      return 0;
    case WM_SIZE:
      updateScrollBars();
      break;
    case WM_PAINT:
      // The controls are annotated once the window has first been painted:
      // the annotation service takes a while to load.
      if (!annotated_) {
        annotated_ = true;
        PostMessageW(Handle, kAnnotateMessage, 0, 0);
      }
      break;
    case kAnnotateMessage:
      annotateControls();
      return 0;
    case WM_HSCROLL:
      scrollBy(SB_HORZ, wParam);
      return 0;
    case WM_VSCROLL:
      scrollBy(SB_VERT, wParam);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(Handle, message, wParam, lParam);
}

LRESULT CALLBACK TForm1::controlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR /*id*/, DWORD_PTR formData) {
  auto* form = reinterpret_cast<TForm1*>(formData);
  if (message == WM_SETFOCUS) form->lastFocused_ = control;
  if (form->handleControlKey(control, message, wParam)) return 0;
  return DefSubclassProc(control, message, wParam, lParam);
}

// Keys the window handles itself: it is no dialog, so the system does not
// move the focus or click buttons for it, nor show the focus rectangles that
// it hides until the keyboard is used.
bool TForm1::handleControlKey(HWND control, UINT message, WPARAM wParam) {
  const bool ctrl = keyDown(VK_CONTROL);
  const bool alt = keyDown(VK_MENU);
  const bool shift = keyDown(VK_SHIFT);
  if (message == WM_KEYDOWN && wParam == VK_TAB && !ctrl && !alt) {
    showFocusCues();
    focusNeighbour(control, shift ? -1 : 1);
    return true;
  }
  if (control == Memo1) {
    // Tab moves on instead of typing a tab. Wine's edit box has no Ctrl+A.
    if (message == WM_CHAR && (wParam == L'\t' || wParam == 0x1B || wParam == 0x01)) return true;
    if (message == WM_KEYDOWN && wParam == 'A' && ctrl && !alt && !shift) {
      SendMessageW(Memo1, EM_SETSEL, 0, -1);
      return true;
    }
    return false;
  }
  // A button: Enter clicks it, the arrow keys move the focus. The focus
  // comes back to the button after a run it started, and shows there.
  if (message == WM_KEYDOWN) {
    switch (wParam) {
      case VK_RETURN:
        if (ctrl || alt || shift) return false;
        showFocusCues();
        SendMessageW(Handle, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                     reinterpret_cast<LPARAM>(control));
        return true;
      case VK_SPACE:
        showFocusCues();
        return false;  // the button clicks itself when the key goes up
      case VK_LEFT:
      case VK_UP:
        showFocusCues();
        focusNeighbour(control, -1);
        return true;
      case VK_RIGHT:
      case VK_DOWN:
        showFocusCues();
        focusNeighbour(control, 1);
        return true;
      default:
        return false;
    }
  }
  return message == WM_CHAR && (wParam == L'\r' || wParam == L'\t');
}

// The window and its controls draw the focus rectangle from now on.
void TForm1::showFocusCues() {
  SendMessageW(Handle, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

void TForm1::focusNeighbour(HWND control, int step) {
  const HWND order[] = {Memo1, GOButton, CloseButton};
  int at = 0;
  while (at < 3 && order[at] != control) ++at;
  const HWND next = order[(at + 3 + step) % 3];
  SetFocus(next);
  scrollIntoView(next);
}

// The content scrolls so that a control that gets the focus is in view.
void TForm1::scrollIntoView(HWND control) {
  const Rect place = controlPlace(control);
  RECT client;
  GetClientRect(Handle, &client);
  int x = scrolled_.x, y = scrolled_.y;
  if (place.right() > x + client.right) x = place.right() - client.right;
  if (place.left < x) x = place.left;
  if (place.bottom() > y + client.bottom) y = place.bottom() - client.bottom;
  if (place.top < y) y = place.top;
  scrollTo(x, y);
}

// A scroll bar appears when the client area, without bars, is narrower or
// shorter than the controls need, and goes when it is large enough. A bar
// takes room from the other direction, so one bar may bring the other; both
// are decided at once from the room there is without them.
void TForm1::updateScrollBars() {
  if (updatingScrollBars_) return;
  updatingScrollBars_ = true;
  RECT client;
  GetClientRect(Handle, &client);
  const LONG style = GetWindowLongW(Handle, GWL_STYLE);
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  const int width = client.right + ((style & WS_VSCROLL) ? barWidth : 0);
  const int height = client.bottom + ((style & WS_HSCROLL) ? barHeight : 0);
  bool across = extent_.cx > width;
  bool down = extent_.cy > height;
  if (across && !down) down = extent_.cy > height - barHeight;
  if (down && !across) across = extent_.cx > width - barWidth;
  // A bar shows exactly when its page is smaller than its range.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  info.nMax = extent_.cx - 1;
  info.nPage = static_cast<UINT>(std::max(0, width - (down ? barWidth : 0)));
  SetScrollInfo(Handle, SB_HORZ, &info, TRUE);
  info.nMax = extent_.cy - 1;
  info.nPage = static_cast<UINT>(std::max(0, height - (across ? barHeight : 0)));
  SetScrollInfo(Handle, SB_VERT, &info, TRUE);
  GetClientRect(Handle, &client);
  updatingScrollBars_ = false;
  scrollTo(std::min<int>(scrolled_.x, std::max<int>(0, extent_.cx - client.right)),
           std::min<int>(scrolled_.y, std::max<int>(0, extent_.cy - client.bottom)));
}

void TForm1::scrollTo(int x, int y) {
  RECT client;
  GetClientRect(Handle, &client);
  x = std::clamp<int>(x, 0, std::max<int>(0, extent_.cx - client.right));
  y = std::clamp<int>(y, 0, std::max<int>(0, extent_.cy - client.bottom));
  if (x == scrolled_.x && y == scrolled_.y) return;
  ScrollWindowEx(Handle, scrolled_.x - x, scrolled_.y - y, nullptr, nullptr, nullptr, nullptr,
                 SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  scrolled_ = {x, y};
  SetScrollPos(Handle, SB_HORZ, x, TRUE);
  SetScrollPos(Handle, SB_VERT, y, TRUE);
}

void TForm1::scrollBy(int bar, WPARAM request) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(Handle, bar, &info);
  int position = info.nPos;
  switch (LOWORD(request)) {
    case SB_LINELEFT:
      position -= kScrollStep;
      break;
    case SB_LINERIGHT:
      position += kScrollStep;
      break;
    case SB_PAGELEFT:
      position -= static_cast<int>(info.nPage);
      break;
    case SB_PAGERIGHT:
      position += static_cast<int>(info.nPage);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = info.nTrackPos;
      break;
    case SB_LEFT:
      position = info.nMin;
      break;
    case SB_RIGHT:
      position = info.nMax;
      break;
    default:
      return;
  }
  if (bar == SB_HORZ) {
    scrollTo(position, scrolled_.y);
  } else {
    scrollTo(scrolled_.x, position);
  }
}
