// The batch driver's whole work, callable more than once in one process: a
// test runs it over many answers without starting a program each time.
#pragma once

#include "batch/standard_streams.hpp"

namespace tavrix::batch {

// Runs tavrix-batch with the command line argv (argv[0] the program's name)
// on streams, and returns the exit status: 0 after a report or --help or
// --version, 1 after an error (reported on streams.error), 2 on a usage
// error. Each call starts from the default floating-point environment and
// reads the user's decimal separator again.
int runBatch(int argc, char** argv, const StandardStreams& streams);

}  // namespace tavrix::batch
