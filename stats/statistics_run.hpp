// One statistics run: ask for a lower bound and then for values until one is
// below it, and append the values, their count, mean and population standard
// deviation to the log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

// Everything a run needs from around it. All texts are code page 932.
class RunSurroundings {
 public:
  virtual ~RunSurroundings() = default;

  // Asks the user for a text; returns defaultText when the user cancels.
  virtual std::string valuePrompt(std::string_view caption, std::string_view prompt,
                                  std::string_view defaultText) = 0;

  // Called once the series is read, before its results are computed and the
  // report's texts are made: surroundings that let the decimal separator
  // change between answers set the one the report is written with here.
  virtual void seriesComplete() {}

  // Appends the whole report to the log, its lines in order. Called once, and
  // only after the run has succeeded, so that a log takes it in one edit.
  virtual void appendReport(const std::vector<std::string>& lines) = 0;
};

// The most values one run counts. The answer after the last of them is still
// asked for, read and compared; it ends the series, below the bound or not.
inline constexpr int kMaxValues = 300;

// Performs one run. On an error (EConvertError for a text that is not a
// number or a cancelled prompt, EOverflow, EInvalidOp for an empty series)
// it throws, having appended nothing, with the floating-point environment
// back at its default.
void runStatistics(RunSurroundings& surroundings);

}  // namespace tavrix
