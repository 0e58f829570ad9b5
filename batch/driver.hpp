// The batch driver's whole work for one command line: options, the run on
// the standard streams, the report or the error line. Apart from main so that
// a test can run it again and again in one process.
#pragma once

namespace tavrix::batch {

// Returns the exit status: 0 after a report, 1 after an error, 2 on a usage
// error.
int runDriver(int argc, char** argv);

}  // namespace tavrix::batch
