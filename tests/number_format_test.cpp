/*
 * Checks how numbers become text: floating-point values with at most 15 significant digits, and
 * 32-bit counts as plain decimals. One table of doubles and expected texts serves two tests, first
 * as it stands and then with a comma for each point. The decimal separator is not an argument of
 * formatNumber but state set from outside, so the comma test changes it through a scope object.
 * The long double extremes are checked against the length limit as well as for their text.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "stats/number_text.hpp"
#include "tests/test_support.hpp"

namespace {

using tavrix::formatNumber;

struct FormatCase {
  double value;
  const char* text;
};

// Rounding to 15 digits comes before the choice of notation, so 999999999999999.5 becomes 1E15.
// Values from 0.0001 up to 15 integer digits are written out; others take an exponent without plus
// sign or padding. Trailing zeros go: DBL_MIN rounds to 2.22507385850720 and loses its last digit.
// Zero and NAN show no sign, infinity does.
const FormatCase kFormatCases[] = {
    {0.0, "0"},
    {-0.0, "0"},
    {1.0, "1"},
    {-2.5, "-2.5"},
    {0.1, "0.1"},
    {1.0 / 3.0, "0.333333333333333"},
    {2.0 / 3.0, "0.666666666666667"},
    {100.0, "100"},
    {1e14, "100000000000000"},
    {1e15, "1E15"},
    {123456789012345.0, "123456789012345"},
    {1234567890123456.0, "1.23456789012346E15"},
    {1234567890123445.0, "1.23456789012345E15"},  // exactly halfway at the 16th digit
    {-1234567890123445.0, "-1.23456789012345E15"},
    {6.381817129917925e164, "6.38181712991793E164"},  // 18 digits ...792500: up, not to even
    {999999999999999.5, "1E15"},
    {999999999999999.875, "1E15"},
    {999999999999999.4, "999999999999999"},
    {1.0 - 0x1p-53, "1"},
    {12345.678, "12345.678"},
    {-1234.5, "-1234.5"},
    {0.0001, "0.0001"},
    {0.00012345, "0.00012345"},
    {0.00001, "1E-5"},
    {0.000012345, "1.2345E-5"},
    {1.5e-7, "1.5E-7"},
    {-1e-10, "-1E-10"},
    {0.1 + 0.2, "0.3"},
    {0x1p53, "9.00719925474099E15"},
    {1e300, "1E300"},
    {DBL_MAX, "1.79769313486232E308"},
    {DBL_MIN, "2.2250738585072E-308"},
    {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    {9.99999999999997e-311, "9.99999999999997E-311"},
    {std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {-std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {INFINITY, "INF"},
    {-INFINITY, "-INF"},
    {1e-4, "0.0001"},
    {123456789.0, "123456789"},
    {1e16, "1E16"},
    {1.5e15, "1.5E15"},
};

TEST(NumberFormatting, GeneralFormatWithFifteenDigits) {
  for (const auto& c : kFormatCases) EXPECT_EQ(formatNumber(c.value), c.text) << c.text;
}

TEST(NumberFormatting, OtherSeparatorReplacesEveryPoint) {
  // The object must stay alive through the loop, since the separator is read anew by each
  // formatNumber call.
  tavrix::testing::SeparatorScope comma(',');
  for (const auto& c : kFormatCases) {
    std::string expected = c.text;
    for (char& ch : expected)
      if (ch == '.') ch = ',';
    EXPECT_EQ(formatNumber(c.value), expected) << c.text;
  }
}

// The longest shape has a sign, 15 digits, a point, "E", a minus and four exponent digits:
// -1.23456789012345E-4900 is 23 characters.
TEST(NumberFormatting, WorkingFormatExtremesStayWithinTheBufferSize) {
  const long double extremes[] = {
      std::numeric_limits<long double>::max(), -std::numeric_limits<long double>::max(),
      std::numeric_limits<long double>::min(), -std::numeric_limits<long double>::denorm_min(),
      -1.23456789012345e-4900L};
  for (long double v : extremes) {
    const std::string text = formatNumber(v);
    EXPECT_LE(text.size(), tavrix::kMaxNumberText) << text;
  }
  EXPECT_EQ(formatNumber(-1.23456789012345e-4900L), "-1.23456789012345E-4900");
  EXPECT_EQ(formatNumber(std::numeric_limits<long double>::max()), "1.18973149535723E4932");
}

// Thousands are not grouped. INT32_MIN is the edge case: its magnitude, 2147483648, does not fit a
// signed 32-bit integer, so it cannot simply be negated first.
TEST(CountFormatting, DecimalDigitsWithSign) {
  const std::pair<std::int32_t, const char*> cases[] = {{0, "0"},
                                                        {1, "1"},
                                                        {300, "300"},
                                                        {1000, "1000"},
                                                        {-5, "-5"},
                                                        {INT32_MIN, "-2147483648"},
                                                        {INT32_MAX, "2147483647"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(tavrix::formatCount(n), text);
}

}  // namespace
