// The conversions scale in integers with the software type in every build;
// where there is an x87, that scaling must give the x87's own bits for every
// value a text of up to 19 digits can give, and for the values formatting
// scales, whatever the exponent: normal, subnormal, overflowing.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "stats/pow10.hpp"
#include "stats/working/extended_bits.hpp"
#include "stats/working/soft_extended.hpp"
#include "stats/working/x87_environment.hpp"
#include "stats/working/x87_extended.hpp"

namespace {

using tavrix::pow10::scaleByPowerOfTen;
using tavrix::working::ExtendedBits;
using tavrix::working::SoftExtended;
using tavrix::working::X87Extended;

void expectSameScaling(const ExtendedBits& v, int n) {
  const ExtendedBits soft = scaleByPowerOfTen(SoftExtended::fromBits(v), n).bits();
  const ExtendedBits hard = scaleByPowerOfTen(X87Extended::fromBits(v), n).bits();
  ASSERT_TRUE(soft.negative == hard.negative && soft.exponent == hard.exponent &&
              soft.significand == hard.significand)
      << std::hex << v.exponent << ":" << v.significand << std::dec << " × 10^" << n;
}

class ScalingAgainstTheX87 : public ::testing::Test {
 protected:
  // Precision 64 bits, rounding to nearest, whatever the process started with.
  tavrix::working::x87::ConversionScope arithmetic;
  std::mt19937_64 bits{20261215};
};

TEST_F(ScalingAgainstTheX87, DigitValuesByEveryPower) {
  std::uniform_int_distribution<int> power(-5119, 5119);
  for (int i = 0; i < 100000; ++i) {
    // A digit value of 1 to 19 digits, as parsing reads it.
    const std::uint64_t digits = bits() >> (bits() % 64);
    if (digits == 0) continue;
    const ExtendedBits v = SoftExtended::fromUnsigned(digits).bits();
    expectSameScaling(v, power(bits));
  }
}

TEST_F(ScalingAgainstTheX87, ValuesOfAnyExponentToEighteenDigits) {
  // What formatting scales: any finite magnitude, by the power that brings it
  // near 10^17, give or take one.
  std::uniform_int_distribution<int> exponent(-16445, 16383);
  for (int i = 0; i < 100000; ++i) {
    const int e = exponent(bits);
    const std::uint64_t significand = bits() | (std::uint64_t{1} << 63);
    const ExtendedBits v =
        e >= -16382 ? ExtendedBits{false, static_cast<std::uint16_t>(e + 16383), significand}
                    : ExtendedBits{false, 0, significand >> (-16382 - e)};
    const int n = 17 - ((e * 19728) >> 16) + static_cast<int>(bits() % 3) - 1;
    expectSameScaling(v, n);
  }
}

}  // namespace
