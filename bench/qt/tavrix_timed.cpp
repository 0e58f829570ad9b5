// The program with the first-paint probe attached to its main window, for
// the start-up benchmark: the same start-up as the installed tavrix.
#include <QWidget>

#include "app/PTavrix.hpp"
#include "bench/qt/first_paint_probe.hpp"

int main(int argc, char* argv[]) {
  return tavrix::app::runProgram(argc, argv, [](QWidget& mainWindow) {
    tavrix::app::quitAfterFirstPaintIfAsked(&mainWindow);
  });
}
