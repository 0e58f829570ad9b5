#include "stats/statistics_run.hpp"

#include <array>
#include <cstdint>

#include "stats/errors.hpp"
#include "stats/number_text.hpp"
#include "stats/run_texts.hpp"
#include "stats/working/bit_cast.hpp"
#include "stats/working/working.hpp"

namespace tavrix {
namespace {

// Rounds a working-format value to the double that the run stores. A value
// beyond the double range would round to infinity: that is an overflow.
// (The test reads the bits: a hardware comparison would be floating-point
// arithmetic, which the software format never does.)
double toStored(const Working& v) {
  const double d = v.toDouble();
  if ((tavrix::bitCast<std::uint64_t>(d) << 1) == std::uint64_t{0x7FF} << 53) {
    raiseMathError<EOverflow>();
  }
  return d;
}

// a >= b for doubles, compared in the working format (which holds every
// double exactly), so that the run's comparisons are the working type's too.
bool atLeast(double a, double b) {
  return Working::fromDouble(a) >= Working::fromDouble(b);
}

double askNumber(RunSurroundings& surroundings, std::string_view caption, std::string_view prompt) {
  return toStored(parseNumber(surroundings.valuePrompt(caption, prompt, "")));
}

struct Results {
  double mean;
  double deviation;
};

// Mean and population standard deviation by the corrected two-pass method:
// the second sum c takes out the rounding error of the mean, so values that
// share most of their leading digits still get an exact-looking deviation.
Results meanAndDeviation(const double* values, int n) {
  if (n == 0) raiseMathError<EInvalidOp>();
  const Working count = Working::fromInt(n);
  Working sum;
  for (int k = 0; k < n; ++k) sum += Working::fromDouble(values[k]);
  const Working mean = sum / count;

  Working squares, residuals;
  for (int k = 0; k < n; ++k) {
    const Working d = Working::fromDouble(values[k]) - mean;
    squares += d * d;
    residuals += d;
  }
  Working spread = squares - residuals * residuals / count;
  if (spread < Working()) spread = Working();
  return {mean.toDouble(), sqrt(spread / count).toDouble()};
}

std::string numberLine(std::string_view label, double value) {
  std::string line(label);
  char text[kMaxNumberText];
  line.append(text, formatNumber(value, text));
  return line;
}

std::vector<std::string> report(const double* values, int n, const Results& results) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(n) + 6);
  lines.emplace_back();
  lines.emplace_back(texts::kReportHeading);
  for (int k = 0; k < n; ++k) lines.push_back(numberLine(texts::kValueIndent, values[k]));
  lines.emplace_back();
  lines.push_back(std::string(texts::kCountLabel) + formatCount(n));
  lines.emplace_back();
  lines.push_back(numberLine(texts::kMeanLabel, results.mean) +
                  numberLine(texts::kDeviationLabel, results.deviation));
  return lines;
}

}  // namespace

void runStatistics(RunSurroundings& surroundings) {
  const double lowerBound = askNumber(surroundings, "", texts::kLowerBoundPrompt);

  std::array<double, kMaxValues> values;
  int n = 0;
  for (;;) {
    const double value = askNumber(surroundings, formatCount(n + 1), texts::kDataPrompt);
    // With the table full the next answer ends the series, below the bound
    // or not. It is still read and converted like any other, so a cancel, a
    // text that is no number or an overflow ends the run with its error; it
    // is neither stored nor counted.
    if (!atLeast(value, lowerBound) || n == kMaxValues) break;
    values[static_cast<std::size_t>(n++)] = value;
  }

  surroundings.seriesComplete();
  const Results results = meanAndDeviation(values.data(), n);
  surroundings.appendReport(report(values.data(), n, results));
}

}  // namespace tavrix
