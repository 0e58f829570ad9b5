// The conversions must leave the caller's x87 control word exactly as they
// found it and the status flags clear, on every way out.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "stats/errors.hpp"
#include "stats/fpu.hpp"
#include "stats/number_text.hpp"

namespace {

using tavrix::fpu::controlWord;
using tavrix::fpu::exceptionFlags;
using tavrix::fpu::loadControlWord;

class ControlWordRestored : public ::testing::TestWithParam<std::uint16_t> {
 protected:
  void TearDown() override { tavrix::fpu::resetToDefault(); }
};

TEST_P(ControlWordRestored, ByParsingAndFormatting) {
  const std::uint16_t callers = GetParam();
  const char* texts[] = {"1.5", "1e4000", "1e-4000", "abc", "1e4933", ""};
  for (const char* text : texts) {
    loadControlWord(callers);
    try {
      volatile long double v = tavrix::parseNumber(text);
      (void)v;
    } catch (const tavrix::EConvertError&) {
    }
    EXPECT_EQ(controlWord(), callers) << text;
    EXPECT_EQ(exceptionFlags(), 0) << text;
  }
  const long double values[] = {1.0L / 3, 1e308L, 4.9e-324L,
                                std::numeric_limits<long double>::max(),
                                std::numeric_limits<long double>::quiet_NaN()};
  for (long double v : values) {
    loadControlWord(callers);
    (void)tavrix::formatNumber(v);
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
    const long double third = tavrix::parseNumber("0.333333333333333333");
    const std::string big = tavrix::formatNumber(6.381817129917925e164);
    tavrix::fpu::resetToDefault();
    EXPECT_EQ(third, 0.333333333333333333L) << std::hex << callers;
    EXPECT_EQ(big, "6.38181712991793E164") << std::hex << callers;
  }
}

TEST(FaultMapping, ResetsTheEnvironmentBeforeRaising) {
  loadControlWord(0x023F);
  EXPECT_THROW(tavrix::raiseFault(0xC0000091), tavrix::EOverflow);
  EXPECT_EQ(controlWord(), tavrix::fpu::kDefaultControlWord);
  EXPECT_EQ(exceptionFlags(), 0);
}

}  // namespace
