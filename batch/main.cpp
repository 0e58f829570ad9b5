// tavrix-batch: one statistics run without a window. The answers to the
// prompts come from standard input, one per line; the report goes to
// standard output.
#include "batch/run_batch.hpp"

int main(int argc, char** argv) {
  tavrix::batch::guardStandardStreams();
  return tavrix::batch::runBatch(argc, argv, tavrix::batch::StandardStreams{});
}
