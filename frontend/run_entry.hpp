// Where a front end starts a statistics run. The window programs and the page
// speak UTF-16 and the core code page 932; the run entry converts between
// them. It also keeps the floating-point environment the core computes in:
// while a prompt is open, other code runs on the thread (an input method, a
// hook, a plugin) and may change the rounding or the precision, so the
// environment is put back after every prompt, not only before the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stats/statistics_run.hpp"

namespace tavrix::frontend {

// What a run needs from a window system, in UTF-16.
class RunPort {
 public:
  virtual ~RunPort() = default;

  // Shows the value prompt and returns the text the user confirmed, or
  // defaultText when the user cancels.
  virtual std::u16string prompt(std::u16string_view caption, std::u16string_view prompt,
                                std::u16string_view defaultText) = 0;

  // Called once the series is read, before the report's texts are made (see
  // RunSurroundings::seriesComplete).
  virtual void seriesComplete() {}

  // Appends the whole report to the log, its lines in order; called only
  // when the run has succeeded.
  virtual void appendReport(const std::vector<std::u16string>& lines) = 0;
};

// One run over a port: texts go to the port in UTF-16 and come back to the
// core in code page 932 (a character it cannot represent becomes "?"). The
// floating-point environment is reset before the run and after every prompt
// that returns (one that throws ends the run). Errors of the run, and of the
// port, pass through.
void runStatistics(RunPort& port);

// The same for surroundings that speak code page 932 themselves (the batch
// driver): no conversion, the same resets.
void runInDefaultEnvironment(RunSurroundings& surroundings);

}  // namespace tavrix::frontend
