#include "stats/statistics_run.hpp"

#include <array>
#include <cmath>

#include "stats/errors.hpp"
#include "stats/number_text.hpp"
#include "stats/run_texts.hpp"
#include "stats/working_format.hpp"

namespace tavrix {
namespace {

// Rounds a working-format value to the double that the run stores. A value
// beyond the double range would round to infinity: that is an overflow.
double toStored(Working v) {
  const double d = static_cast<double>(v);
  if (std::isinf(d)) raiseMathError<EOverflow>();
  return d;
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
  Working sum = 0;
  for (int k = 0; k < n; ++k) sum += values[k];
  const Working mean = sum / n;

  Working squares = 0, residuals = 0;
  for (int k = 0; k < n; ++k) {
    const Working d = values[k] - mean;
    squares += d * d;
    residuals += d;
  }
  Working spread = squares - residuals * residuals / n;
  if (spread < 0) spread = 0;
  return {static_cast<double>(mean), static_cast<double>(std::sqrt(spread / n))};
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
  while (n < kMaxValues) {
    const double value = askNumber(surroundings, formatCount(n + 1), texts::kDataPrompt);
    if (!(value >= lowerBound)) break;
    values[static_cast<std::size_t>(n++)] = value;
  }

  const Results results = meanAndDeviation(values.data(), n);
  surroundings.appendLines(report(values.data(), n, results));
}

}  // namespace tavrix
