/*
 * Feeds scripted answers to a statistics run and compares the prompts, the report and the raised
 * errors with exact expected texts. Each run goes through a ScriptedRun, which hands out one
 * answer per prompt and stores the appended lines; reportLines builds the report these are
 * compared with. Two parameterized suites cover runs that complete and runs that fail, and the
 * single tests below them cover captions, the value limit, the decimal separator and a run after
 * an error. The separator outlives a run object, so the test that changes it sets it back to '.'
 * at its end, which the other cases need.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stats/errors.hpp"
#include "stats/number_text.hpp"
#include "stats/run_texts.hpp"
#include "stats/statistics_run.hpp"
#include "tests/support/test_support.hpp"

namespace {

using namespace tavrix::texts;

// Answers the prompts from a list and records what was asked and appended.
class ScriptedRun : public tavrix::RunSurroundings {
 public:
  explicit ScriptedRun(std::vector<std::string> answers) : answers_(std::move(answers)) {}

  // Records the prompt before choosing an answer, so a prompt that goes unanswered is counted too.
  // Once the script is used up, the run gets the empty default text and fails with EConvertError,
  // which the Cancelled cases rely on.
  std::string valuePrompt(std::string_view caption, std::string_view prompt,
                          std::string_view defaultText) override {
    EXPECT_EQ(defaultText, "");
    prompts.push_back(std::string(caption) + "|" + std::string(prompt));
    if (next_ < answers_.size()) return answers_[next_++];
    return std::string(defaultText);  // the script ran out: the user cancels
  }
  void appendReport(const std::vector<std::string>& lines) override {
    // Adds to the log instead of replacing it, so a report appended twice would fail the exact
    // comparison.
    log.insert(log.end(), lines.begin(), lines.end());
  }

  std::vector<std::string> prompts;
  std::vector<std::string> log;

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
};

// Builds the full report for n values, which is n + 6 lines. The count is third from the end and
// the mean and deviation share the last line; tests below index the log by these positions.
std::vector<std::string> reportLines(const std::vector<std::string>& values, int count,
                                     const std::string& mean, const std::string& deviation) {
  std::vector<std::string> lines{"", std::string(kReportHeading)};
  for (const auto& v : values) lines.push_back(std::string(kValueIndent) + v);
  lines.push_back("");
  lines.push_back(std::string(kCountLabel) + std::to_string(count));
  lines.push_back("");
  lines.push_back(std::string(kMeanLabel) + mean + std::string(kDeviationLabel) + deviation);
  return lines;
}

// The answers start with the lower bound and include the one that ends the series. The values are
// the texts the report prints, which can differ from the typed ones: "1.50" is reported as "1.5".
struct ReportCase {
  const char* name;
  std::vector<std::string> answers;
  std::vector<std::string> values;
  std::string mean, deviation;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name where it
// would otherwise dump the bytes of the struct.
void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << c.name;
}

class CompletedRuns : public ::testing::TestWithParam<ReportCase> {};

TEST_P(CompletedRuns, AppendTheExactReport) {
  const ReportCase& c = GetParam();
  ScriptedRun run(c.answers);
  tavrix::runStatistics(run);
  EXPECT_EQ(run.log, reportLines(c.values, static_cast<int>(c.values.size()), c.mean, c.deviation));
  // One prompt for the lower bound and one for each answer after it.
  EXPECT_EQ(run.prompts.size(), c.answers.size());
}

// The deviation divides by n, not n - 1: for 1, 2, 3, 4 the squared distances from 2.5 add up to
// 5, and the root of 5 / 4 is 1.118. Values are printed with 15 significant digits but computed
// unrounded: in MeanErrorIsCorrected two values print as 1E15, yet the deviation is 3.5959. In
// LargestValues the sum, 2E308, is beyond the largest double, so a sum kept in a double would
// overflow.
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, CompletedRuns,
    ::testing::Values(
        ReportCase{"Integers",
                   {"0", "1", "2", "3", "4", "-1"},
                   {"1", "2", "3", "4"},
                   "2.5",
                   "1.11803398874989"},
        ReportCase{"Fractions",
                   {"1", "1.5", "2.25", "3", "0"},
                   {"1.5", "2.25", "3"},
                   "2.25",
                   "0.612372435695794"},
        ReportCase{"ValueEqualToBoundIsCounted",
                   {"-5", "-1.5", "-2", "-5", "-5.5"},
                   {"-1.5", "-2", "-5"},
                   "-2.83333333333333",
                   "1.54560308258262"},
        ReportCase{"OneTwoTwo",
                   {"0", "1", "2", "2", "-1"},
                   {"1", "2", "2"},
                   "1.66666666666667",
                   "0.471404520791032"},
        ReportCase{
            "EqualValuesHaveNoSpread", {"0", "0.1", "0.1", "-1"}, {"0.1", "0.1"}, "0.1", "0"},
        ReportCase{"SinglePointSeven", {"0", "0.7", "-1"}, {"0.7"}, "0.7", "0"},
        ReportCase{
            "ThreeTenths", {"0", "0.1", "0.1", "0.1", "-1"}, {"0.1", "0.1", "0.1"}, "0.1", "0"},
        ReportCase{"TinyValue", {"0", "1E-200", "-1"}, {"1E-200"}, "1E-200", "0"},
        ReportCase{"Fives", {"0", "5", "5", "-1"}, {"5", "5"}, "5", "0"},
        ReportCase{
            "BothZeros", {"0", "0", "-0", "3", "-2"}, {"0", "0", "3"}, "1", "1.4142135623731"},
        ReportCase{"UnderflowToZero", {"0", "1E-400", "-1"}, {"0"}, "0", "0"},
        ReportCase{
            "Subnormal", {"0", "1", "1E-310", "-1"}, {"1", "9.99999999999997E-311"}, "0.5", "0.5"},
        ReportCase{
            "RoundsToTheBound", {"0.1", "0.10000000000000000001", "0.09"}, {"0.1"}, "0.1", "0"},
        ReportCase{"LargeButSquarable", {"0", "2E154", "-1"}, {"2E154"}, "2E154", "0"},
        ReportCase{"TypedFormsAreNotKept",
                   {"0", "1.50", "+2", " 3 ", "-1"},
                   {"1.5", "2", "3"},
                   "2.16666666666667",
                   "0.623609564462324"},
        ReportCase{"SharedLeadingDigits",
                   {"0", "100000001", "100000002", "100000003", "-1"},
                   {"100000001", "100000002", "100000003"},
                   "100000002",
                   "0.816496580927726"},
        ReportCase{
            "LargestValues", {"0", "1E308", "1E308", "-1"}, {"1E308", "1E308"}, "1E308", "0"},
        ReportCase{"MeanErrorIsCorrected",
                   {"0", "1000000000000009.25", "1000000000000004", "1000000000000000.5", "-1"},
                   {"1.00000000000001E15", "1E15", "1E15"},
                   "1E15",
                   "3.59590816839857"}),
    [](const auto& info) { return std::string(info.param.name); });

// The data table holds 300 values. The answer after the 300th is still asked
// for (prompt 302, caption "301") and read; below the bound or not, it ends
// the series and stays out of the report.
std::vector<std::string> valueTexts(int count) {
  std::vector<std::string> texts;
  // The texts run 1 to 6, then 0, and repeat. For 300 values that is 42 full cycles of sum 21 plus
  // 1 to 6, so 903 / 300 = 3.01; for 299 the last 6 is absent and 897 / 299 is exactly 3.
  for (int i = 1; i <= count; ++i) texts.push_back(std::to_string(i % 7));
  return texts;
}

// A bound of 0, `count` values cycling through 0 to 6, then `after`.
std::vector<std::string> valuesThen(int count, const std::vector<std::string>& after) {
  std::vector<std::string> answers{"0"};
  for (const std::string& text : valueTexts(count)) answers.push_back(text);
  // With an empty `after`, the script ends at the last value and the next prompt counts as
  // cancelled.
  answers.insert(answers.end(), after.begin(), after.end());
  return answers;
}

// The bound 0 and 12345 are not below the bound, so only the full table keeps them out. If 12345
// were counted, the mean would be 13248 / 301, about 44, instead of 3.01.
INSTANTIATE_TEST_SUITE_P(
    FullTable, CompletedRuns,
    ::testing::Values(ReportCase{"TwoHundredNinetyNineThenBelow", valuesThen(299, {"-1"}),
                                 valueTexts(299), "3", "1.99162124510322"},
                      ReportCase{"ThreeHundredThenBelow", valuesThen(300, {"-1"}), valueTexts(300),
                                 "3.01", "1.9958039315858"},
                      ReportCase{"ThreeHundredThenTheBound", valuesThen(300, {"0"}),
                                 valueTexts(300), "3.01", "1.9958039315858"},
                      ReportCase{"ThreeHundredThenAbove", valuesThen(300, {"12345"}),
                                 valueTexts(300), "3.01", "1.9958039315858"}),
    [](const auto& info) { return std::string(info.param.name); });

// promptsShown includes the prompt for the bound and the one whose answer ended the run.
struct ErrorCase {
  const char* name;
  std::vector<std::string> answers;
  std::string className, message;
  std::size_t promptsShown;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class FailedRuns : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FailedRuns, RaiseTheErrorAndAppendNothing) {
  const ErrorCase& c = GetParam();
  ScriptedRun run(c.answers);
  try {
    tavrix::runStatistics(run);
    // This failure does not throw by default, so the checks after the catch still run.
    ADD_FAILURE() << "the run completed";
  } catch (const tavrix::Exception& error) {
    EXPECT_EQ(error.className(), c.className);
    EXPECT_EQ(error.message(), c.message);
  }
  // Values read before the error must not reach the log, so a report cannot be appended piece by
  // piece while answers come in.
  EXPECT_TRUE(run.log.empty());
  EXPECT_EQ(run.prompts.size(), c.promptsShown);
}

const std::string kInvalidOp = "Invalid floating point operation";
const std::string kOverflow = "Floating point overflow";

// An answer is converted before it is compared with the bound: -1E309 lies below 0, yet it raises
// EOverflow instead of ending the series. Answers queued after the failing one are not asked for,
// so ValueBeyondDouble stops at 3 prompts with "5" unread. CancelledAfterValues shows 5: the
// bound, three values and the unanswered prompt.
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, FailedRuns,
    ::testing::Values(
        ErrorCase{"NothingCounted", {"10", "9.99"}, "EInvalidOp", kInvalidOp, 2},
        ErrorCase{"ValueBeyondDouble", {"0", "1", "1E309", "5"}, "EOverflow", kOverflow, 3},
        ErrorCase{"NegativeValueBeyondDouble", {"0", "1", "-1E309"}, "EOverflow", kOverflow, 3},
        ErrorCase{"BoundBeyondDouble", {"1E309"}, "EOverflow", kOverflow, 1},
        ErrorCase{"BoundNotANumber",
                  {"abc"},
                  "EConvertError",
                  "'abc' is not a valid floating point value",
                  1},
        ErrorCase{"ValueNotANumber",
                  {"0", "1", "1,5", "2"},
                  "EConvertError",
                  "'1,5' is not a valid floating point value",
                  3},
        ErrorCase{"CancelledAfterValues",
                  {"0", "1", "2", "3"},
                  "EConvertError",
                  "'' is not a valid floating point value",
                  5},
        ErrorCase{
            "CancelledBound", {}, "EConvertError", "'' is not a valid floating point value", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The answer after the 300th value is converted like every other: its errors
// end the run.
INSTANTIATE_TEST_SUITE_P(
    FullTable, FailedRuns,
    ::testing::Values(ErrorCase{"ThenCancelled", valuesThen(300, {}), "EConvertError",
                                "'' is not a valid floating point value", 302},
                      ErrorCase{"ThenNotANumber", valuesThen(300, {"abc", "-1"}), "EConvertError",
                                "'abc' is not a valid floating point value", 302},
                      ErrorCase{"ThenBeyondDouble", valuesThen(300, {"1E309", "-1"}), "EOverflow",
                                kOverflow, 302},
                      ErrorCase{"ThenBelowButBeyondDouble", valuesThen(300, {"-1E309", "-1"}),
                                "EOverflow", kOverflow, 302}),
    [](const auto& info) { return std::string(info.param.name); });

// The bound has an empty caption and values are numbered from 1. The answer that ends the series
// has a number too, here 3, though only two values count.
TEST(RunPrompts, CaptionsCountTheValues) {
  ScriptedRun run({"0", "1", "2", "-1"});
  tavrix::runStatistics(run);
  const std::string data(kDataPrompt);
  EXPECT_EQ(run.prompts, (std::vector<std::string>{"|" + std::string(kLowerBoundPrompt),
                                                   "1|" + data, "2|" + data, "3|" + data}));
}

TEST(RunLimit, TheAnswerAfterTheThreeHundredthIsValue301AndTheLastAskedFor) {
  // More answers queued than the run reads: it asks for value 301 and stops.
  ScriptedRun run(valuesThen(300, {"7", "8", "-1"}));
  tavrix::runStatistics(run);
  // An assertion that stops the test, because the lines below read from the end of both vectors.
  // The 302 prompts are the bound, 300 values and value 301.
  ASSERT_EQ(run.prompts.size(), 302u);
  EXPECT_EQ(run.prompts.back(), "301|" + std::string(kDataPrompt));
  EXPECT_EQ(run.log[run.log.size() - 3], std::string(kCountLabel) + "300");
}

// Reads the answers with "," and, once the series is complete, has the report
// written with ".", as a window whose separator changed during the last
// prompt does.
class SeparatorChangingRun : public ScriptedRun {
 public:
  using ScriptedRun::ScriptedRun;
  std::string valuePrompt(std::string_view caption, std::string_view prompt,
                          std::string_view defaultText) override {
    // Set before every answer, the bound included, so each text is converted with ",".
    tavrix::setDecimalSeparator(',');
    return ScriptedRun::valuePrompt(caption, prompt, defaultText);
  }
  // Has to be called after the last answer is converted and before the report is formatted:
  // earlier, "-0,5" would be rejected; later, the report would show "2,5".
  void seriesComplete() override {
    ++completions;
    tavrix::setDecimalSeparator('.');
  }
  int completions = 0;
};

TEST(RunSeparator, TheReportTakesTheSeparatorSetOnceTheSeriesIsComplete) {
  // The last answer, below the bound, still needs ",": the series is
  // complete only after it is read.
  SeparatorChangingRun run({"0", "2,5", "0,5", "-0,5"});
  tavrix::runStatistics(run);
  EXPECT_EQ(run.completions, 1);
  EXPECT_EQ(run.log, reportLines({"2.5", "0.5"}, 2, "1.5", "1"));

  // The run fails on "x" before the series is complete, so seriesComplete is not called and the
  // separator is still ",".
  SeparatorChangingRun failing({"0", "2,5", "x"});
  EXPECT_THROW(tavrix::runStatistics(failing), tavrix::EConvertError);
  EXPECT_EQ(failing.completions, 0);
  tavrix::setDecimalSeparator('.');
}

// The first run counts no value and raises EInvalidOp. The second must give the same result as the
// OneTwoTwo case, with nothing carried over from the failure.
TEST(RunErrors, AfterAFloatingPointErrorTheNextRunStartsClean) {
  ScriptedRun failing({"10", "9"});
  EXPECT_THROW(tavrix::runStatistics(failing), tavrix::EInvalidOp);
  ScriptedRun next({"0", "1", "2", "2", "-1"});
  tavrix::runStatistics(next);
  EXPECT_EQ(next.log.back(), std::string(kMeanLabel) + "1.66666666666667" +
                                 std::string(kDeviationLabel) + "0.471404520791032");
}

}  // namespace
