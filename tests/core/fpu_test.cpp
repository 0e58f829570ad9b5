// With the x87 implementation, the conversions must leave the caller's
// control word exactly as they found it and the status flags clear, on every
// way out, and a run must leave the program's environment as it starts in.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "stats/errors.hpp"
#include "stats/number_text.hpp"
#include "stats/statistics_run.hpp"
#include "stats/working/environment.hpp"
#include "stats/working/x87_environment.hpp"

namespace {

namespace x87 = tavrix::working::x87;
using tavrix::working::X87Extended;
using x87::controlWord;
using x87::exceptionFlags;
using x87::loadControlWord;

class ControlWordRestored : public ::testing::TestWithParam<std::uint16_t> {
 protected:
  void TearDown() override { tavrix::working::resetEnvironment(); }
};

TEST_P(ControlWordRestored, ByParsingAndFormatting) {
  const std::uint16_t callers = GetParam();
  // Short and long digit strings, the limits, and invalid texts.
  const char* texts[] = {
      "1.5", "1e4000", "1e-4000", "abc", "1e4933", "", "0.333333333333333333333", "1e-4950"};
  for (const char* text : texts) {
    loadControlWord(callers);
    try {
      (void)tavrix::parseNumber(text);
    } catch (const tavrix::EConvertError&) {
    }
    EXPECT_EQ(controlWord(), callers) << text;
    EXPECT_EQ(exceptionFlags(), 0) << text;
  }
  const long double values[] = {1.0L / 3,
                                1e308L,
                                4.9e-324L,
                                1e-4940L,
                                std::numeric_limits<long double>::max(),
                                std::numeric_limits<long double>::quiet_NaN()};
  for (long double v : values) {
    loadControlWord(callers);
    (void)tavrix::formatNumber(X87Extended::fromLongDouble(v));
    EXPECT_EQ(controlWord(), callers);
    EXPECT_EQ(exceptionFlags(), 0);
  }
}

// The default; the hardware's own start value; 53-bit precision rounding up
// with traps on; 24-bit precision rounding toward zero.
INSTANTIATE_TEST_SUITE_P(CallerSettings, ControlWordRestored,
                         ::testing::Values(0x133F, 0x033F, 0x1A32, 0x0C3F));

TEST(ConversionsUnderOtherSettings, GiveTheSameResults) {
  // Results must not depend on the caller's precision or rounding mode.
  for (std::uint16_t callers : {0x033F, 0x023F, 0x0E3F, 0x043F}) {
    loadControlWord(callers);
    const long double third = tavrix::parseNumber("0.333333333333333333").toLongDouble();
    const long double longThird = tavrix::parseNumber("0.3333333333333333333333").toLongDouble();
    const std::string big = tavrix::formatNumber(6.381817129917925e164);
    tavrix::working::resetEnvironment();
    EXPECT_EQ(third, 0.333333333333333333L) << std::hex << callers;
    EXPECT_EQ(longThird, tavrix::parseNumber("0.3333333333333333333333").toLongDouble())
        << std::hex << callers;
    EXPECT_EQ(big, "6.38181712991793E164") << std::hex << callers;
  }
}

TEST(FaultMapping, ResetsTheEnvironmentBeforeRaising) {
  loadControlWord(0x023F);
  EXPECT_THROW(tavrix::raiseFault(0xC0000091), tavrix::EOverflow);
  EXPECT_EQ(controlWord(), x87::kDefaultControlWord);
  EXPECT_EQ(exceptionFlags(), 0);
}

class Answers : public tavrix::RunSurroundings {
 public:
  explicit Answers(std::vector<std::string> answers) : answers_(std::move(answers)) {}
  std::string valuePrompt(std::string_view, std::string_view, std::string_view) override {
    return next_ < answers_.size() ? answers_[next_++] : std::string();
  }
  void appendReport(const std::vector<std::string>&) override {}

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
};

// Runs start in the program's environment; they leave its control word, and
// after an error, whatever it was, the status flags clear.
TEST(Runs, KeepTheDefaultControlWordAndClearTheFlagsAfterAnError) {
  const std::vector<std::string> runs[] = {
      {"0", "1", "1E-310", "2", "-1"}, {"10", "9"}, {"0", "1E309"}, {"abc"}, {"0", "1"}};
  for (const auto& answers : runs) {
    tavrix::working::resetEnvironment();
    Answers run(answers);
    bool failed = false;
    try {
      tavrix::runStatistics(run);
    } catch (const tavrix::Exception&) {
      failed = true;
    }
    EXPECT_EQ(controlWord(), x87::kDefaultControlWord) << answers.back();
    if (failed) {
      EXPECT_EQ(exceptionFlags(), 0) << answers.back();
    }
  }
}

}  // namespace
