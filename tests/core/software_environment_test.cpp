// The software format computes in integers only: parsing, formatting and a
// run, completed or failed, leave the x87 control word and status flags and
// the SSE control and status register exactly as the caller had them.
// Built where there is an x87 and the software format is chosen.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "stats/errors.hpp"
#include "stats/number_text.hpp"
#include "stats/statistics_run.hpp"
#include "stats/working/x87_environment.hpp"

namespace {

namespace x87 = tavrix::working::x87;

// The whole hardware floating-point state a conversion could touch.
struct HardwareState {
  std::uint16_t controlWord;
  std::uint16_t statusWord;
  std::uint32_t mxcsr;
  bool operator==(const HardwareState&) const = default;
};

HardwareState current() {
  return {x87::controlWord(), x87::statusWord(), _mm_getcsr()};
}

// Loads x87 flags: fnstenv / fldenv carry the status word as it is written.
void loadX87Status(std::uint16_t status) {
  unsigned char environment[28];
  asm volatile("fnstenv %0" : "=m"(environment));
  std::memcpy(environment + 4, &status, sizeof status);
  asm volatile("fldenv %0" : : "m"(environment));
}

class Answers : public tavrix::RunSurroundings {
 public:
  explicit Answers(std::vector<std::string> answers) : answers_(std::move(answers)) {}
  std::string valuePrompt(std::string_view, std::string_view, std::string_view) override {
    return next_ < answers_.size() ? answers_[next_++] : std::string();
  }
  void appendReport(const std::vector<std::string>& lines) override { log = lines; }
  std::vector<std::string> log;

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
};

TEST(SoftwareFormat, LeavesTheHardwareFloatingPointStateAlone) {
  const HardwareState saved = current();
  // 53-bit precision rounding up, all masked; precision, zero-divide and
  // invalid flags. MXCSR rounding down, all masked, zero-divide and invalid
  // flags set.
  x87::loadControlWord(0x0A3F);
  loadX87Status(0x0025);
  _mm_setcsr(0x3F80 | 0x0005);
  const HardwareState before = current();

  tavrix::Working parsed[4];
  std::string texts[4];
  bool convertErrorRaised = false;
  std::size_t reportLines = 0;
  bool overflowRaised = false, invalidRaised = false;
  {
    parsed[0] = tavrix::parseNumber("1.5");
    parsed[1] = tavrix::parseNumber("3e-4940");                    // subnormal
    parsed[2] = tavrix::parseNumber("0.33333333333333333333333");  // digit by digit
    parsed[3] = tavrix::parseNumber("1e4932");
    try {
      tavrix::parseNumber("1e5000");
    } catch (const tavrix::EConvertError&) {
      convertErrorRaised = true;
    }
    for (int k = 0; k < 4; ++k) texts[k] = tavrix::formatNumber(parsed[k]);
    Answers completed({"0", "1", "1E-310", "2.5", "-1"});
    tavrix::runStatistics(completed);
    reportLines = completed.log.size();
    Answers overflowing({"0", "1E309"});
    try {
      tavrix::runStatistics(overflowing);
    } catch (const tavrix::EOverflow&) {
      overflowRaised = true;
    }
    Answers empty({"10", "9"});
    try {
      tavrix::runStatistics(empty);
    } catch (const tavrix::EInvalidOp&) {
      invalidRaised = true;
    }
  }
  const HardwareState after = current();
  x87::loadControlWord(saved.controlWord);
  loadX87Status(saved.statusWord);
  _mm_setcsr(saved.mxcsr);

  EXPECT_EQ(before.controlWord, 0x0A3F);
  EXPECT_EQ(before.statusWord & 0x3F, 0x25);
  EXPECT_EQ(before.mxcsr, 0x3F85u);
  EXPECT_EQ(after.controlWord, before.controlWord);
  EXPECT_EQ(after.statusWord, before.statusWord);
  EXPECT_EQ(after.mxcsr, before.mxcsr);
  // And the work was done, with the digits of every build.
  EXPECT_EQ(texts[0], "1.5");
  EXPECT_EQ(texts[1], "2.99999999998816E-4940");
  EXPECT_EQ(texts[2], "0.333333333333333");
  EXPECT_EQ(texts[3], "1E4932");
  EXPECT_TRUE(convertErrorRaised);
  EXPECT_EQ(reportLines, 9u);
  EXPECT_TRUE(overflowRaised);
  EXPECT_TRUE(invalidRaised);
}

}  // namespace
