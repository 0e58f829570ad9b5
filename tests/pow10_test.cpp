// Every power-of-ten table entry must be the working-format value nearest to
// the exact power. Checked against exact integer arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "stats/pow10.hpp"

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

void expectNearest(tavrix::Working entry, int k) {
  const auto [significand, shift] = nearest64(powerOfTen(k));
  std::uint64_t bits;
  std::memcpy(&bits, &entry, sizeof bits);
  std::uint16_t exponentField;
  std::memcpy(&exponentField, reinterpret_cast<const char*>(&entry) + 8, sizeof exponentField);
  EXPECT_EQ(bits, significand) << "10^" << k;
  EXPECT_EQ(exponentField - 16383 - 63, shift) << "10^" << k;
}

// Powers up to 10^27 fit 64 significant bits, so for them "nearest" means
// exactly equal.
TEST(PowerOfTenTables, EveryEntryIsTheNearestWorkingValue) {
  for (int k = 0; k < 32; ++k) expectNearest(tavrix::kPow10Small[static_cast<std::size_t>(k)], k);
  for (int k = 1; k < 16; ++k)
    expectNearest(tavrix::kPow10Mid[static_cast<std::size_t>(k)], 32 * k);
  for (int k = 1; k < 10; ++k)
    expectNearest(tavrix::kPow10Large[static_cast<std::size_t>(k)], 512 * k);
}

TEST(PowerOfTenScaling, StepOrderAndLimits) {
  using tavrix::scaleByPowerOfTen;
  EXPECT_EQ(scaleByPowerOfTen(3.0L, 0), 3.0L);
  EXPECT_EQ(scaleByPowerOfTen(1.0L, -5120), 0.0L);
  EXPECT_EQ(scaleByPowerOfTen(1.0L, 2), 100.0L);
  // 10^33 is 10^1 × 10^32: the small factor is taken first.
  EXPECT_EQ(scaleByPowerOfTen(1.0L, 33), 10.0L * 1e32L);
  EXPECT_EQ(scaleByPowerOfTen(1.0L, -33), 1.0L / 10.0L / 1e32L);
  EXPECT_EQ(scaleByPowerOfTen(1.0L, 545), 1e1L * 1e32L * 1e512L);
}

}  // namespace

namespace {

using tavrix::Unpacked;

// Random positive working-format values with binary exponents in [-range, range].
class RandomWorking {
 public:
  explicit RandomWorking(int range) : exponent_(-range, range) {}
  Unpacked next() {
    // Mostly random significands, with the patterns where carries and ties
    // happen mixed in.
    static constexpr std::uint64_t kEdges[] = {1ull << 63, ~0ull, (1ull << 63) | 1,
                                               0xFFFFFFFFFFFFFFFEull, 0xC000000000000000ull};
    const std::uint64_t pick = bits_();
    const std::uint64_t significand =
        pick % 8 == 0 ? kEdges[(pick >> 3) % 5] : (bits_() | (1ull << 63));
    return {significand, exponent_(bits_) - 63};
  }

 private:
  std::mt19937_64 bits_{20261215};
  std::uniform_int_distribution<int> exponent_;
};

tavrix::Working packed(Unpacked u) {
  return tavrix::pack(u, false);
}

TEST(IntegerArithmetic, RoundsExactlyAsTheX87) {
  RandomWorking random(8000);
  for (int i = 0; i < 200000; ++i) {
    const Unpacked a = random.next(), b = random.next();
    const tavrix::Working x = packed(a), y = packed(b);
    ASSERT_EQ(packed(tavrix::multiplyRounded(a, b)), x * y) << i;
    ASSERT_EQ(packed(tavrix::divideRounded(a, b)), x / y) << i;
  }
}

TEST(IntegerArithmetic, ScalesExactlyAsTheX87) {
  RandomWorking random(64);
  std::mt19937_64 bits(7);
  std::uniform_int_distribution<int> power(-4000, 4000);
  for (int i = 0; i < 100000; ++i) {
    const Unpacked v = random.next();
    const int n = power(bits);
    ASSERT_EQ(packed(tavrix::scaleByPowerOfTen(v, n)), tavrix::scaleByPowerOfTen(packed(v), n))
        << i << " n=" << n;
  }
}

}  // namespace
