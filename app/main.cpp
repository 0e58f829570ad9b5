// The program's entry: everything happens in the start-up of PTavrix.
#include "app/PTavrix.hpp"

int main(int argc, char* argv[]) {
  return tavrix::app::runProgram(argc, argv);
}
