// PTavrix: the program. It sets up the floating-point environment and the
// decimal separator, creates the application window and the main window, and
// runs the event loop until the main window is closed.
#pragma once

#include <windows.h>

#include <functional>

class TForm1;

namespace tavrix::win {

// Called with the main window after it is made and before it is shown.
using BeforeShow = std::function<void(TForm1&)>;

// Runs the program; showCommand is the one the process was started with.
// Returns the exit status: 0 after a normal end, 1 after an error outside the
// event loop (shown in an "Application Error" box).
int runProgram(HINSTANCE instance, int showCommand, const BeforeShow& beforeShow = {});

}  // namespace tavrix::win
