#include "win/value_prompt.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "frontend/form_description.hpp"
#include "frontend/layout_scaling.hpp"
#include "frontend/program_texts.hpp"
#include "win/accessibility.hpp"
#include "win/application_window.hpp"
#include "win/byte_limited_edit.hpp"
#include "win/cp932_text.hpp"
#include "win/japanese_font.hpp"
#include "win/thread_windows.hpp"
#include "win/utf16_view.hpp"

namespace tavrix::win {
namespace {

using frontend::mulDiv;

constexpr WORD kLabelId = 100;
constexpr WORD kEditId = 101;
// Lengths in dialog units: quarters of the font's average letter width
// across, eighths of its height down.
constexpr int kMarginX = 8, kMarginY = 8;
constexpr int kEditHeight = 12, kGapBelowLabel = 4, kGapAboveButtons = 8;
constexpr int kButtonWidth = 50, kButtonHeight = 14, kButtonGap = 4;

// A dialog template in memory: the dialog, then its controls in focus order.
// Its sizes are placeholders; the dialog lays itself out from its font.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, const std::wstring& caption) {
    add(style);
    add(DWORD{0});             // extended style
    countAt_ = words_.size();  // number of controls, filled in by control()
    add(WORD{0});
    add(WORD{0}), add(WORD{0}), add(WORD{0}), add(WORD{0});  // x, y, cx, cy
    add(WORD{0});                                            // no menu
    add(WORD{0});                                            // the standard dialog class
    addText(caption);
  }

  void control(WORD classAtom, const std::wstring& text, DWORD style, WORD id, DWORD exStyle = 0) {
    if (words_.size() % 2) add(WORD{0});  // items start on a DWORD boundary
    add(style | WS_CHILD | WS_VISIBLE);
    add(exStyle);
    add(WORD{0}), add(WORD{0}), add(WORD{0}), add(WORD{0});
    add(id);
    add(WORD{0xFFFF}), add(classAtom);
    addText(text);
    add(WORD{0});  // no creation data
    ++words_[countAt_];
  }

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void add(WORD w) { words_.push_back(w); }
  void add(DWORD d) {
    add(static_cast<WORD>(d & 0xFFFF));
    add(static_cast<WORD>(d >> 16));
  }
  void addText(const std::wstring& text) {
    for (const wchar_t c : text) add(static_cast<WORD>(c));
    add(WORD{0});
  }

  std::vector<WORD> words_;
  std::size_t countAt_;
};

constexpr WORD kButtonAtom = 0x0080, kEditAtom = 0x0081, kStaticAtom = 0x0082;

struct Prompt {
  std::wstring caption, prompt, defaultText;
  HWND dialog = nullptr;
  HWND edit = nullptr;
  HFONT font = nullptr;
  std::wstring accepted;  // the edit box's text within the byte limit
  bool done = false;
  bool confirmed = false;
  std::wstring result;
};

void layOut(Prompt& p) {
  const HWND label = GetDlgItem(p.dialog, kLabelId);
  const HWND ok = GetDlgItem(p.dialog, IDOK);
  const HWND cancel = GetDlgItem(p.dialog, IDCANCEL);
  HDC dc = GetDC(p.dialog);
  p.font =
      createDesignFont(-MulDiv(frontend::kPromptFontPoints, GetDeviceCaps(dc, LOGPIXELSY), 72));
  const HGDIOBJ previous = SelectObject(dc, p.font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE letters{};
  GetTextExtentPoint32W(dc, kLetters, 52, &letters);
  const int letterWidth = mulDiv(letters.cx, 1, 52);
  const auto across = [&](int units) { return mulDiv(units, letterWidth, 4); };
  const auto down = [&](int units) { return mulDiv(units, metrics.tmHeight, 8); };

  // The prompt wraps at word breaks within the edit box's width.
  const int width = across(frontend::kPromptEditWidth);
  RECT text{0, 0, width, 0};
  DrawTextW(dc, p.prompt.c_str(), static_cast<int>(p.prompt.size()), &text,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
  SelectObject(dc, previous);
  ReleaseDC(p.dialog, dc);
  const int labelHeight = std::max<int>(text.bottom, metrics.tmHeight);

  for (const HWND control : {p.dialog, label, p.edit, ok, cancel})
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(p.font), FALSE);

  const int left = across(kMarginX);
  int y = down(kMarginY);
  MoveWindow(label, left, y, width, labelHeight, FALSE);
  y += labelHeight + down(kGapBelowLabel);
  MoveWindow(p.edit, left, y, width, down(kEditHeight), FALSE);
  y += down(kEditHeight) + down(kGapAboveButtons);
  const int clientWidth = width + 2 * left;
  const int buttonWidth = across(kButtonWidth);
  const int buttonsLeft = (clientWidth - 2 * buttonWidth - across(kButtonGap)) / 2;
  MoveWindow(ok, buttonsLeft, y, buttonWidth, down(kButtonHeight), FALSE);
  MoveWindow(cancel, buttonsLeft + buttonWidth + across(kButtonGap), y, buttonWidth,
             down(kButtonHeight), FALSE);
  const int clientHeight = y + down(kButtonHeight) + down(kMarginY);

  // Centred in the work area of the screen that shows the owner.
  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(p.dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(p.dialog, GWL_EXSTYLE)));
  MONITORINFO monitor{sizeof monitor, {}, {}, 0};
  GetMonitorInfoW(MonitorFromWindow(GetWindow(p.dialog, GW_OWNER), MONITOR_DEFAULTTOPRIMARY),
                  &monitor);
  const int outerWidth = outer.right - outer.left;
  const int outerHeight = outer.bottom - outer.top;
  const RECT& work = monitor.rcWork;
  SetWindowPos(p.dialog, nullptr, work.left + (work.right - work.left - outerWidth) / 2,
               work.top + (work.bottom - work.top - outerHeight) / 2, outerWidth, outerHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void finish(Prompt& p, bool confirmed) {
  p.confirmed = confirmed;
  if (confirmed) p.result = p.accepted;
  p.done = true;
}

INT_PTR CALLBACK promptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* p = reinterpret_cast<Prompt*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      p = reinterpret_cast<Prompt*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      p->dialog = dialog;
      p->edit = GetDlgItem(dialog, kEditId);
      SetWindowTextW(p->edit, p->defaultText.c_str());
      p->accepted = p->defaultText;
      layOut(*p);
      annotate(p->edit, nullptr, wideFromUtf16(frontend::texts::kValueEditDescription).c_str());
      annotate(GetDlgItem(dialog, IDOK), nullptr,
               wideFromUtf16(frontend::texts::kOkDescription).c_str());
      annotate(GetDlgItem(dialog, IDCANCEL), nullptr,
               wideFromUtf16(frontend::texts::kCancelDescription).c_str());
      return FALSE;  // the focus is set once the dialog is shown
    case WM_COMMAND:
      if (!p) return FALSE;
      switch (LOWORD(wParam)) {
        case IDOK:
          finish(*p, true);
          return TRUE;
        case IDCANCEL:  // also Esc, the close box and Alt+F4
          finish(*p, false);
          return TRUE;
        case kEditId:
          if (HIWORD(wParam) == EN_CHANGE) keepByteLimit(p->edit, p->accepted);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_DESTROY:
      if (p)
        for (const int id : {int{kEditId}, IDOK, IDCANCEL})
          removeAnnotations(GetDlgItem(dialog, id));
      return FALSE;
    default:
      return FALSE;
  }
}

// Enter and Esc act only without Shift, Ctrl or Alt; the dialog manager
// would take them with those held too.
bool isModifiedEnterOrEsc(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_CHAR) return false;
  const bool enterOrEsc = message.message == WM_KEYDOWN
                              ? message.wParam == VK_RETURN || message.wParam == VK_ESCAPE
                              : message.wParam == L'\r' || message.wParam == 0x1B;
  const auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
  return enterOrEsc && (held(VK_SHIFT) || held(VK_CONTROL) || held(VK_MENU));
}

}  // namespace

std::wstring valuePrompt(std::wstring_view caption, std::wstring_view prompt,
                         std::wstring_view defaultText) {
  if (applicationTerminating()) return std::wstring(defaultText);
  Prompt p;
  p.caption = caption;
  p.prompt = prompt;
  p.defaultText = defaultText;

  DialogTemplate dialog(DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU, p.caption);
  dialog.control(kStaticAtom, p.prompt, SS_LEFT, kLabelId);
  dialog.control(kEditAtom, L"", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, kEditId, WS_EX_CLIENTEDGE);
  dialog.control(kButtonAtom, wideFromUtf16(frontend::texts::kOkCaption),
                 WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
  dialog.control(kButtonAtom, wideFromUtf16(frontend::texts::kCancelCaption),
                 WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);

  const HWND previouslyActive = GetActiveWindow();
  const HWND owner = previouslyActive ? previouslyActive : applicationWindow();
  const std::vector<HWND> disabled = disableThreadWindows();
  const HWND window = CreateDialogIndirectParamW(applicationInstance(), dialog.get(), owner,
                                                 promptProc, reinterpret_cast<LPARAM>(&p));
  if (!window) {
    enableWindows(disabled);
    throw std::runtime_error("the value prompt could not be created");
  }
  ShowWindow(window, SW_SHOW);
  // The edit box takes the focus with its whole text selected.
  SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(p.edit), TRUE);

  bool quit = false;
  WPARAM quitCode = 0;
  while (!p.done) {
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // The program is ending: that counts as cancel, and the event loop
      // gets the quit message back.
      quit = got == 0;
      quitCode = message.wParam;
      break;
    }
    if (isModifiedEnterOrEsc(message) && IsChild(window, message.hwnd)) continue;
    if (!IsDialogMessageW(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  // The other windows are enabled before the dialog goes, so that the
  // activation returns to the window it was opened over.
  enableWindows(disabled);
  const HWND activeAtEnd = GetActiveWindow();
  if (previouslyActive && IsWindow(previouslyActive) && (activeAtEnd == window || !activeAtEnd))
    SetActiveWindow(previouslyActive);
  DestroyWindow(window);
  DeleteObject(p.font);
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return p.confirmed ? p.result : std::wstring(defaultText);
}

}  // namespace tavrix::win
