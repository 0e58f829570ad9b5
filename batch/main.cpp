// tavrix-batch: one statistics run without a window. The answers to the
// prompts come from standard input, one per line; the report goes to
// standard output.
#include "batch/driver.hpp"

int main(int argc, char** argv) {
  return tavrix::batch::runDriver(argc, argv);
}
