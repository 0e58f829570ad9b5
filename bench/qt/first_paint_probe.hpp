// A start-up measurement aid, compiled only into the benchmark's builds
// (bench/qt/tavrix_timed and bench/qt/bare_window). When the environment variable
// TAVRIX_QUIT_AFTER_FIRST_PAINT is set, the program
// writes the monotonic clock, in nanoseconds, to standard output as soon as
// its main window has been painted for the first time, and quits. Without the
// variable it does nothing.
#pragma once

class QWidget;

namespace tavrix::app {

// Call before the window is shown.
void quitAfterFirstPaintIfAsked(QWidget* window);

}  // namespace tavrix::app
