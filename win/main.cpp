// The program's entry: everything happens in the start-up of PTavrix.
#include <windows.h>

#include "win/PTavrix.hpp"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  return tavrix::win::runProgram(instance, showCommand);
}
