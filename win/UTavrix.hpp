// UTavrix: the main window. It holds the log, "GO", which starts a statistics
// run, and "Close", which ends the program.
#pragma once

#include <windows.h>

#include "frontend/layout_scaling.hpp"

class TForm1 {
 public:
  // Builds the window from its stored layout, hidden, owned by the
  // application window, then runs FormCreate.
  explicit TForm1(HWND owner);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle = nullptr;
  HWND Memo1 = nullptr;
  HWND GOButton = nullptr;
  HWND CloseButton = nullptr;

  void CloseButtonClick(HWND Sender);
  void GOButtonClick(HWND Sender);
  void FormCreate(HWND Sender);

  // The controls' places after the layout scaling, in the client area
  // before any scrolling.
  tavrix::frontend::Rect controlPlace(HWND control) const;

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK controlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR form);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool handleControlKey(HWND control, UINT message, WPARAM wParam);
  void createControls();
  void annotateControls();
  void showFocusCues();
  void focusNeighbour(HWND control, int step);
  void scrollIntoView(HWND control);
  void updateScrollBars();
  void scrollTo(int x, int y);
  void scrollBy(int bar, WPARAM request);

  HFONT font_ = nullptr;
  HWND lastFocused_ = nullptr;
  tavrix::frontend::Rect places_[3];
  SIZE extent_{};         // the lowest and rightmost control edges
  POINT scrolled_{0, 0};  // how far the content is scrolled
  bool updatingScrollBars_ = false;
  bool annotated_ = false;
};

// The program's one main window, created at start-up.
extern TForm1* Form1;
