#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "stats/errors.hpp"
#include "stats/number_text.hpp"
#include "tests/support/test_support.hpp"

namespace {

using tavrix::parseNumber;

double stored(const std::string& text) {
  return parseNumber(text).toDouble();
}

struct ValidCase {
  std::string text;
  double expected;
};

TEST(NumberParsing, ValidTextsGiveTheStoredDouble) {
  const double above2e126 = std::nextafter(2e126, INFINITY);
  const ValidCase cases[] = {
      {"12", 12},
      {"+12", 12},
      {"00012", 12},
      {"  12  ", 12},
      {"-12", -12},
      {"   -12", -12},
      {".", 0},
      {"+.", 0},
      {".e5", 0},
      {".5", 0.5},
      {"5.", 5},
      {"-.5", -0.5},
      {"1e3", 1000},
      {"1E3", 1000},
      {"1e+3", 1000},
      {"1e+03", 1000},
      {"5e3 ", 5000},
      {"1e-3", 0.001},
      {"1e", 1},
      {"1e+", 1},
      {"1e-", 1},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      // The scaling factors are taken small first and rounded after each:
      // one unit in the last place above the nearest double.
      {"2e126", above2e126},
      {"0.2e127", above2e126},
      {"1e-400", 0},
      {"1e-4999", 0},
      {"0." + std::string(130, '0') + "1e-4999", 0},
      {"3e-324", std::numeric_limits<double>::denorm_min()},
      {"2e-324", 0},
      {"0.10000000000000000001", 0.1},
      {"1.50", 1.5},
      {" 3 ", 3},
      {"9999999999999999999999", 1e22},  // past 2^64 the digits round at each step
  };
  for (const auto& c : cases) {
    const double value = stored(c.text);
    EXPECT_EQ(value, c.expected) << "'" << c.text << "'";
    EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << "'" << c.text << "'";
  }
}

TEST(NumberParsing, NegativeZeroKeepsItsSign) {
  for (const char* text : {"-0", "-.", "-0e5", "-1e-400"}) {
    const double value = stored(text);
    EXPECT_EQ(value, 0.0) << text;
    EXPECT_TRUE(std::signbit(value)) << text;
  }
}

TEST(NumberParsing, ValuesBeyondDoubleButWithinTheWorkingFormatParse) {
  for (const char* text : {"1e0500", "1e4932", "1e309", "-1E309"}) {
    const tavrix::Working v = parseNumber(text);
    EXPECT_TRUE(v.isFinite()) << text;
    EXPECT_GT(v.signBit() ? -v : v, tavrix::Working::fromDouble(DBL_MAX)) << text;
  }
}

TEST(NumberParsing, InvalidTextsRaiseConvertErrorWithTheWholeText) {
  const std::string invalid[] = {
      "",
      " ",
      "   ",
      "-",
      "+",
      "e5",
      "1,000",
      "1 000",
      "1..5",
      "1.2.3",
      "5 e3",
      "5e 3",
      "- 5",
      "++1",
      "+-1",
      "1e--3",
      "1e5.5",
      "0x10",
      "inf",
      "nan",
      "abc",
      "\t5",
      "1e4933",
      "1e4999",
      "1e5000",
      "\x82\x50\x82\x51",  // full-width digits
      "\x81\x40"
      "12",                    // after a full-width blank
      "12\x81\x40",            // before one
      std::string(5000, '9'),  // the digits alone exceed the working format
      std::string(5000, '9') + "e-5000",
  };
  for (const auto& text : invalid) {
    try {
      parseNumber(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const tavrix::EConvertError& error) {
      EXPECT_EQ(error.message(), "'" + text + "' is not a valid floating point value");
      EXPECT_STREQ(error.className(), "EConvertError");
    }
  }
}

TEST(NumberParsing, OtherSeparatorReplacesThePoint) {
  tavrix::testing::SeparatorScope comma(',');
  EXPECT_EQ(stored("1,5"), 1.5);
  EXPECT_EQ(stored(",25e1"), 2.5);
  EXPECT_THROW(parseNumber("1.5"), tavrix::EConvertError);
}

TEST(NumberParsing, LongTextsAreReadWhole) {
  const std::string blanks(1 << 20, ' ');
  EXPECT_EQ(stored(blanks + "5" + blanks), 5);
  // A megabyte of fraction digits: the scaling takes the value to zero.
  EXPECT_EQ(stored("0." + std::string(1 << 20, '0') + "1"), 0);
  // Every digit goes through v × 10 + d, so thousands of significant digits
  // exceed the working format even behind the separator.
  EXPECT_THROW(parseNumber("0." + std::string(5000, '3')), tavrix::EConvertError);
  EXPECT_THROW(parseNumber(blanks + "5" + blanks + "x"), tavrix::EConvertError);
}

}  // namespace
