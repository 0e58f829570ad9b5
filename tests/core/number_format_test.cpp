#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "stats/decimal_exponent.hpp"
#include "stats/number_text.hpp"
#include "tests/support/test_support.hpp"

namespace {

using tavrix::formatNumber;
using tavrix::Working;

struct FormatCase {
  double value;
  const char* text;
};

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
  tavrix::testing::SeparatorScope comma(',');
  for (const auto& c : kFormatCases) {
    std::string expected = c.text;
    for (char& ch : expected)
      if (ch == '.') ch = ',';
    EXPECT_EQ(formatNumber(c.value), expected) << c.text;
  }
}

Working fromFields(bool negative, std::uint16_t exponent, std::uint64_t significand) {
  return Working::fromBits({negative, exponent, significand});
}

TEST(NumberFormatting, WorkingFormatExtremesStayWithinTheBufferSize) {
  const Working largest = fromFields(false, 0x7FFE, ~std::uint64_t{0});
  const Working extremes[] = {largest, -largest,
                              fromFields(false, 1, std::uint64_t{1} << 63),  // smallest normal
                              fromFields(true, 0, 1),                        // smallest subnormal
                              tavrix::parseNumber("-1.23456789012345e-4900")};
  for (const Working& v : extremes) {
    const std::string text = formatNumber(v);
    EXPECT_LE(text.size(), tavrix::kMaxNumberText) << text;
  }
  EXPECT_EQ(formatNumber(extremes[4]), "-1.23456789012345E-4900");
  EXPECT_EQ(formatNumber(largest), "1.18973149535723E4932");
  EXPECT_EQ(formatNumber(extremes[2]), "3.36210314311209E-4932");
  EXPECT_EQ(formatNumber(extremes[3]), "-3.64519953188247E-4951");
}

// The decimal exponent estimate over every binary exponent of the format:
// what decimal_exponent.hpp says of it, and formatting right at both ends of
// each binade, 2^e and the largest value below 2^(e+1), where a wrong
// decimal exponent would show first.
TEST(DecimalExponentEstimate, HoldsOverTheWholeExponentRange) {
  int offByOne = 0;
  for (int e = tavrix::kMinBinaryExponent; e <= tavrix::kMaxBinaryExponent; ++e) {
    // floor(e × log10(2)) in doubles: e × log10(2) stays at least 2.7e-5 from
    // an integer over this range, far above the rounding error.
    const double product = e * 0.30102999566398119521;
    const double f = std::floor(product);
    ASSERT_TRUE(e == 0 || (product - f > 1e-9 && f + 1 - product > 1e-9)) << e;
    const int difference = tavrix::decimalExponentEstimate(e) - static_cast<int>(f);
    if (e >= 0)
      ASSERT_TRUE(difference == 0 || difference == -1) << e;
    else
      ASSERT_TRUE(difference == 0 || difference == 1) << e;
    if (e >= -680 && e <= 680) {
      ASSERT_EQ(difference, 0) << e;
    }
    offByOne += difference != 0;

    for (const bool top : {false, true}) {
      // 2^e, or 2^(e+1) less one unit in the last place.
      Working v;
      if (e >= -16382)
        v = fromFields(false, static_cast<std::uint16_t>(e + 16383),
                       top ? ~std::uint64_t{0} : std::uint64_t{1} << 63);
      else
        v = fromFields(false, 0, (std::uint64_t{1} << (e + 16445)) * (top ? 2 : 1) - (top ? 1 : 0));
      const std::string text = formatNumber(v);
      // The text read back is v to 15 digits (half a unit of the 15th digit
      // and of the 18th, as the digits are rounded to 18 first), or, below
      // the normal range, to the precision the value has.
      const Working read = tavrix::parseNumber(text);
      const Working error = read > v ? read - v : v - read;
      const Working bound = v * Working::fromDouble(5.0051e-15) + fromFields(false, 0, 1);
      ASSERT_TRUE(error <= bound) << e << (top ? " top: " : " bottom: ") << text;
    }
  }
  EXPECT_EQ(offByOne, 1241);
}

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
