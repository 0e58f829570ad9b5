// PTavrix: the program's start-up, its event loop and its end, in one
// function that the program's entry calls.
#pragma once

#include <functional>

class QWidget;

namespace tavrix::app {

// Called with the main window just before it is shown.
using BeforeShow = std::function<void(QWidget& mainWindow)>;

// Runs the program and returns its exit code: 0 after a normal end, 1 after
// an error outside the event loop or when no display can be reached.
int runProgram(int argc, char* argv[], const BeforeShow& beforeShow = {});

}  // namespace tavrix::app
