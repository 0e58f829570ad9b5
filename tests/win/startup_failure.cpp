// The window program whose start-up fails after the main window is made:
// it must show the "Application Error" box and end with status 1.
#include <windows.h>

#include "stats/errors.hpp"
#include "win/PTavrix.hpp"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  return tavrix::win::runProgram(instance, showCommand, [](TForm1&) {
    throw tavrix::EConvertError("'x' is not a valid floating point value");
  });
}
