// The application window: never seen itself, it carries the application
// title, which the taskbar button shows, owns the main window and every error
// box, and stands for the program on the taskbar (restore, minimize, close).
#pragma once

#include <windows.h>

#include <string>

namespace tavrix::win {

// Creates the window with the title derived from the program file's name.
void createApplicationWindow(HINSTANCE instance);

HWND applicationWindow();
HINSTANCE applicationInstance();
const std::wstring& applicationTitle();

// The main window, which the taskbar button shows and hides.
void setMainWindow(HWND window);

// Ends the event loop with status 0. From then on a value prompt cancels at
// once and errors are no longer shown.
void terminateApplication();
bool applicationTerminating();

// What every top-level window of the program answers to the end of the
// Windows session and to a change of the user's settings; true when handled.
bool handleSessionAndSettings(UINT message, WPARAM wParam, LRESULT& result);

}  // namespace tavrix::win
