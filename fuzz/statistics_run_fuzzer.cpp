// The statistics run on a fuzzed list of answers.
//
// Input: the answers to the prompts, separated by "\n"; once they run out,
// every further prompt is cancelled (it returns its empty default).
//
// Checked: the prompts are the lower-bound prompt and then the data prompts
// with captions 1, 2, 3 and so on, never more than 301 of them; the run
// either appends its whole report, exactly n + 6 lines for n values, or
// nothing; it raises only EConvertError, EOverflow or EInvalidOp, and the
// one that the answers call for; the report lists the stored values, the
// count, and a mean and a deviation that lie within the values' range; the
// control word is the program's default afterwards (and the status flags are
// clear after an error) where the x87 implementation is used. ASan watches the run's table on the
// stack.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "stats/errors.hpp"
#include "stats/number_text.hpp"
#include "stats/run_texts.hpp"
#include "stats/statistics_run.hpp"
#include "stats/working/environment.hpp"
#include "stats/working/working.hpp"

namespace {

using tavrix::Working;
using tavrix::fuzz::check;
using namespace tavrix::texts;

class ScriptedRun final : public tavrix::RunSurroundings {
 public:
  explicit ScriptedRun(std::vector<std::string_view> answers) : answers_(std::move(answers)) {}

  std::string valuePrompt(std::string_view caption, std::string_view prompt,
                          std::string_view defaultText) override {
    check(defaultText.empty(), "a prompt with a default text");
    const std::size_t shown = prompts++;
    if (shown == 0) {
      check(caption.empty() && prompt == kLowerBoundPrompt, "first prompt is not the lower bound");
    } else {
      check(shown <= static_cast<std::size_t>(tavrix::kMaxValues) + 1,
            "more than 301 data prompts");
      check(
          caption == tavrix::formatCount(static_cast<std::int32_t>(shown)) && prompt == kDataPrompt,
          "data prompt with a wrong caption", caption);
    }
    return shown < answers_.size() ? std::string(answers_[shown]) : std::string(defaultText);
  }
  void appendReport(const std::vector<std::string>& lines) override {
    check(!reported, "a second report");
    reported = true;
    log = lines;
  }

  std::size_t prompts = 0;
  bool reported = false;
  std::vector<std::string> log;

 private:
  std::vector<std::string_view> answers_;
};

// What the answers call for, read the way the run reads them.
struct Expected {
  enum Kind { kConvertError, kOverflow, kNoValue, kComputed } kind = kComputed;
  std::size_t prompts = 0;
  std::string badText;
  std::vector<double> values;
};

Expected expect(const std::vector<std::string_view>& answers) {
  Expected e;
  auto answer = [&](std::size_t k) {
    ++e.prompts;
    return k < answers.size() ? answers[k] : std::string_view();
  };
  auto stored = [&](std::string_view text, double& out) {
    try {
      out = tavrix::parseNumber(text).toDouble();
    } catch (const tavrix::EConvertError&) {
      e.kind = Expected::kConvertError;
      e.badText = text;
      return false;
    }
    if (std::isinf(out)) e.kind = Expected::kOverflow;
    return !std::isinf(out);
  };
  double bound;
  if (!stored(answer(0), bound)) return e;
  // The answer after the 300th value is read like every other and ends the
  // series, below the bound or not.
  for (;;) {
    double value;
    if (!stored(answer(e.values.size() + 1), value)) return e;
    if (!(value >= bound) || e.values.size() == static_cast<std::size_t>(tavrix::kMaxValues)) break;
    e.values.push_back(value);
  }
  if (e.values.empty()) e.kind = Expected::kNoValue;
  return e;
}

Working readBack(const std::string& text) {
  try {
    return tavrix::parseNumber(text);
  } catch (const tavrix::EConvertError&) {
    tavrix::fuzz::fail("a result text does not parse", text);
  }
}

void checkReport(const std::vector<std::string>& log, const std::vector<double>& values) {
  const std::size_t n = values.size();
  check(log.size() == n + 6, "the report is not n + 6 lines");
  check(log[0].empty() && log[1] == kReportHeading, "report heading");
  for (std::size_t k = 0; k < n; ++k)
    check(log[k + 2] == std::string(kValueIndent) + tavrix::formatNumber(values[k]),
          "value line does not show the stored value", log[k + 2]);
  check(log[n + 2].empty() && log[n + 4].empty(), "empty lines of the report");
  check(log[n + 3] == std::string(kCountLabel) + std::to_string(n), "count line", log[n + 3]);

  const std::string& result = log[n + 5];
  check(result.starts_with(kMeanLabel), "result line", result);
  const std::size_t deviationAt = result.find(kDeviationLabel, kMeanLabel.size());
  check(deviationAt != std::string::npos, "result line", result);
  const std::string meanText = result.substr(kMeanLabel.size(), deviationAt - kMeanLabel.size());
  const std::string deviationText = result.substr(deviationAt + kDeviationLabel.size());
  const Working mean = readBack(meanText);
  const Working deviation = readBack(deviationText);

  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  const Working low = Working::fromDouble(*lowest), high = Working::fromDouble(*highest);
  const Working largest = Working::fromDouble(std::max(std::fabs(*lowest), std::fabs(*highest)));
  // The texts carry 15 digits, and a result in the subnormal range is
  // rounded to a multiple of the smallest double: that much slack. The
  // population deviation is at most half the range.
  const Working slack = largest * Working::fromDouble(1e-14) + Working::fromDouble(1e-323);
  check(mean >= low - slack && mean <= high + slack, "mean outside the values", result);
  check(
      deviation >= Working() &&
          deviation <= (high - low) / Working::fromInt(2) * Working::fromDouble(1 + 1e-14) + slack,
      "deviation larger than half the range", result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string_view> answers;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start <= size;) {
    const std::size_t end = std::min(input.find('\n', start), size);
    answers.push_back(input.substr(start, end - start));
    start = end + 1;
  }

  tavrix::setDecimalSeparator('.');
  tavrix::working::resetEnvironment();
  const Expected expected = expect(answers);

  ScriptedRun run(answers);
  std::string raised;
  std::string message;
  try {
    tavrix::runStatistics(run);
  } catch (const tavrix::Exception& error) {
    raised = error.className();
    message = error.message();
  }
#if TAVRIX_WORKING_X87
  check(tavrix::working::x87::controlWord() == tavrix::working::x87::kDefaultControlWord,
        "the run left another control word");
  check(raised.empty() || tavrix::working::x87::exceptionFlags() == 0,
        "status flags left after an error");
#endif
  tavrix::working::resetEnvironment();
  check(raised.empty() || run.log.empty(), "lines appended before an error", raised);

  switch (expected.kind) {
    case Expected::kConvertError:
      check(raised == "EConvertError" &&
                message == "'" + expected.badText + "' is not a valid floating point value",
            "expected EConvertError", raised + ": " + message);
      check(run.prompts == expected.prompts, "prompts after a rejected answer");
      break;
    case Expected::kOverflow:
      check(raised == "EOverflow", "expected EOverflow", raised);
      check(run.prompts == expected.prompts, "prompts after an overflow");
      break;
    case Expected::kNoValue:
      check(raised == "EInvalidOp", "expected EInvalidOp for no value", raised);
      check(run.prompts == 2, "prompts for no value");
      break;
    case Expected::kComputed:
      check(run.prompts == expected.prompts, "prompts of a whole series");
      // Once the series is complete nothing can fail: the sums are kept in
      // the 80-bit format and the spread is never negative.
      check(raised.empty(), "an error the run cannot raise", raised + ": " + message);
      checkReport(run.log, expected.values);
      break;
  }
  return 0;
}
