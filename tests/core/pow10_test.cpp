// Every power-of-ten table entry must be the working-format value nearest to
// the exact power. Checked against exact integer arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "stats/pow10.hpp"
#include "stats/working/working.hpp"

namespace {

// Little-endian base-2^32 natural number, just enough for 10^4608.
using Big = std::vector<std::uint32_t>;

Big powerOfTen(int k) {
  Big n{1};
  for (int i = 0; i < k; ++i) {
    std::uint64_t carry = 0;
    for (auto& limb : n) {
      const std::uint64_t v = std::uint64_t{limb} * 10 + carry;
      limb = static_cast<std::uint32_t>(v);
      carry = v >> 32;
    }
    if (carry) n.push_back(static_cast<std::uint32_t>(carry));
  }
  return n;
}

int bitLength(const Big& n) {
  return static_cast<int>(n.size() * 32) - __builtin_clz(n.back());
}
bool bit(const Big& n, int i) {
  return (n[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1;
}

// The nearest 64-bit significand of n (ties to even) and its exponent, as
// (significand, shift) with n ≈ significand × 2^shift.
std::pair<std::uint64_t, int> nearest64(const Big& n) {
  const int length = bitLength(n);
  if (length <= 64) {
    std::uint64_t v = 0;
    for (int i = length - 1; i >= 0; --i) v = (v << 1) | bit(n, i);
    return {v << (64 - length), length - 64};
  }
  const int shift = length - 64;
  std::uint64_t top = 0;
  for (int i = length - 1; i >= shift; --i) top = (top << 1) | bit(n, i);
  const bool half = bit(n, shift - 1);
  bool below = false;
  for (int i = 0; i < shift - 1 && !below; ++i) below = bit(n, i);
  if (half && (below || (top & 1))) {
    if (++top == 0) return {std::uint64_t{1} << 63, shift + 1};
  }
  return {top, shift};
}

void expectNearest(const tavrix::working::ExtendedBits& entry, int k) {
  const auto [significand, shift] = nearest64(powerOfTen(k));
  EXPECT_FALSE(entry.negative) << "10^" << k;
  EXPECT_EQ(entry.significand, significand) << "10^" << k;
  EXPECT_EQ(entry.exponent - 16383 - 63, shift) << "10^" << k;
}

// Powers up to 10^27 fit 64 significant bits, so for them "nearest" means
// exactly equal.
TEST(PowerOfTenTables, EveryEntryIsTheNearestWorkingValue) {
  using namespace tavrix::pow10;
  for (int k = 0; k < 32; ++k) expectNearest(kSmallBits[static_cast<std::size_t>(k)], k);
  for (int k = 0; k < 16; ++k) expectNearest(kMidBits[static_cast<std::size_t>(k)], 32 * k);
  for (int k = 0; k < 10; ++k) expectNearest(kLargeBits[static_cast<std::size_t>(k)], 512 * k);
}

// The tables as values give back the same fields.
TEST(PowerOfTenTables, ValuesHoldTheFields) {
  const auto& values = tavrix::pow10::kTables<tavrix::Working>;
  for (std::size_t k = 0; k < 32; ++k) {
    const auto bits = values.small[k].bits();
    EXPECT_EQ(bits.significand, tavrix::pow10::kSmallBits[k].significand) << k;
    EXPECT_EQ(bits.exponent, tavrix::pow10::kSmallBits[k].exponent) << k;
  }
  EXPECT_EQ(values.large[9].bits().significand, tavrix::pow10::kLargeBits[9].significand);
}

TEST(PowerOfTenScaling, StepOrderAndLimits) {
  using tavrix::Working;
  using tavrix::pow10::scaleByPowerOfTen;
  const auto& t = tavrix::pow10::kTables<Working>;
  const Working one = Working::fromInt(1);
  EXPECT_EQ(scaleByPowerOfTen(Working::fromInt(3), 0), Working::fromInt(3));
  EXPECT_TRUE(scaleByPowerOfTen(one, -5120).isZero());
  EXPECT_EQ(scaleByPowerOfTen(one, 2), Working::fromInt(100));
  // 10^33 is 10^1 × 10^32: the small factor is taken first.
  EXPECT_EQ(scaleByPowerOfTen(one, 33), t.small[1] * t.mid[1]);
  EXPECT_EQ(scaleByPowerOfTen(one, -33), one / t.small[1] / t.mid[1]);
  EXPECT_EQ(scaleByPowerOfTen(one, 545), t.small[1] * t.mid[1] * t.large[1]);
  EXPECT_EQ(scaleByPowerOfTen(one, -4940).bits().exponent, 0) << "a subnormal result";
  EXPECT_TRUE(scaleByPowerOfTen(Working::fromInt(2), 4932).isInf());
}

}  // namespace
