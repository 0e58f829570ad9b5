// Worked cases of the software working format that hold on every processor:
// the byte image, the reading of non-canonical encodings, the 128-bit steps,
// and known results of each operation at the format's edges.
#include "stats/working/soft_extended.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <type_traits>

#include "stats/working/extended_bits.hpp"
#include "stats/working/uint128.hpp"
#include "tests/support/working_differential.hpp"

namespace tavrix::working {
namespace {

// Checks the software form of the x87 80-bit format against fixed results, mostly as bit patterns,
// because == treats the two zeros as equal and never holds for a NaN. Operands given as sign,
// exponent and significand go through value and SoftExtended::fromBits, so they are canonical
// before an operation sees them. The 128-bit multiply and divide steps are tested on their own
// with random operands and plain 64-bit arithmetic. The arithmetic cases form a table whose rows
// apply turns into operator calls, built from the constants above it; conversions and comparisons
// follow.
static_assert(std::is_trivially_copyable_v<SoftExtended>);

constexpr std::uint64_t kOneBit = kIntegerBit;
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

// A non-canonical encoding is converted here already, before any operation runs: exponent 0 with
// the integer bit set comes back as exponent 1.
SoftExtended value(bool negative, std::uint16_t exponent, std::uint64_t significand) {
  return SoftExtended::fromBits({negative, exponent, significand});
}
SoftExtended value(std::uint16_t exponent, std::uint64_t significand) {
  return value(false, exponent, significand);
}

TEST(ExtendedImage, LittleEndianWhateverTheMachine) {
  // -1.5: sign and exponent 0xBFFF, significand 0xC000000000000000.
  const ExtendedImage image = toImage({true, 0x3FFF, 0xC000000000000000});
  const ExtendedImage expected = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xBF};
  EXPECT_EQ(image, expected);
  // All ten bytes of this image differ, so two exchanged bytes cannot go unnoticed.
  const ExtendedBits bits{false, 0x1234, 0x8877665544332211};
  const ExtendedImage bytes = toImage(bits);
  EXPECT_EQ(bytes[0], 0x11);
  EXPECT_EQ(bytes[7], 0x88);
  EXPECT_EQ(bytes[8], 0x34);
  EXPECT_EQ(bytes[9], 0x12);
  EXPECT_EQ(fromImage(bytes), bits);
}

TEST(ExtendedBitsEncoding, NonCanonicalEncodingsReadAsTheX87ReadsThem) {
  // A pseudo-denormal is the normal number of the same value.
  EXPECT_EQ(value(0, kOneBit | 5).bits(), (ExtendedBits{false, 1, kOneBit | 5}));
  // Unnormals, pseudo-infinities and pseudo-NaNs are invalid operands.
  EXPECT_TRUE(value(0x3FFF, 0x4000000000000000).isNaN());
  EXPECT_TRUE(value(kMaxExponent, 0).isNaN());
  EXPECT_TRUE(value(kMaxExponent, 0x4000000000000000).isNaN());
  // Canonical ones come back unchanged.
  for (const ExtendedBits& bits : testing::specialMagnitudes()) {
    EXPECT_TRUE(isCanonical(bits));
    EXPECT_EQ(SoftExtended::fromBits(bits).bits(), bits) << testing::describe(bits);
  }
}

TEST(Uint128Steps, ProductAndQuotientAreExact) {
  // The fixed seed gives the same operands on every run, so a failure can be repeated.
  std::mt19937_64 random(128);
  for (int i = 0; i < 200000; ++i) {
    // Shifting by 0 to 63 bits mixes short and long operands; unshifted values would nearly all
    // fill the top bits.
    const std::uint64_t a = random() >> (random() % 64), b = random() >> (random() % 64);
    const Uint128 p = multiply64(a, b);
    // Checked in halves: (a × b) mod 2^32 pieces recombined.
    const std::uint64_t aLow = a & 0xFFFFFFFF, aHigh = a >> 32, bLow = b & 0xFFFFFFFF,
                        bHigh = b >> 32;
    EXPECT_EQ(p.low, a * b);
    // Sums the three 32-bit pieces at weight 2^32; they stay below 3 × 2^32, so the sum cannot
    // wrap, and its upper half is the carry into the high word. With a and b all ones the pieces
    // are 0xFFFFFFFE, 1 and 1, the sum is 2^32 and the carry is 1.
    const std::uint64_t cross =
        (aLow * bLow >> 32) + (aHigh * bLow & 0xFFFFFFFF) + (aLow * bHigh & 0xFFFFFFFF);
    EXPECT_EQ(p.high, aHigh * bHigh + (aHigh * bLow >> 32) + (aLow * bHigh >> 32) + (cross >> 32));

    // divisor normalized, high < divisor; quotient × divisor + remainder
    // gives the dividend back, and the remainder is below the divisor.
    const std::uint64_t divisor = random() | kOneBit;
    // Reducing high modulo the divisor keeps the quotient below 2^64; with high equal to the
    // divisor it would need a 65th bit.
    const std::uint64_t high = random() % divisor, low = random();
    std::uint64_t remainder;
    const std::uint64_t quotient = divide128(high, low, divisor, remainder);
    EXPECT_LT(remainder, divisor);
    const Uint128 back = multiply64(quotient, divisor);
    // Unsigned addition wraps, so a sum smaller than the remainder means a carry, which the check
    // of the high word adds back.
    const std::uint64_t backLow = back.low + remainder;
    EXPECT_EQ(backLow, low);
    EXPECT_EQ(back.high + (backLow < remainder ? 1 : 0), high);
  }
  // The largest quotient, and divisors at the ends.
  std::uint64_t remainder;
  // Here high is one below the divisor, the largest value allowed. With D = 2^64 - 1 the dividend
  // is D × D + (D - 1), so quotient and remainder both reach their maximum.
  EXPECT_EQ(divide128(kAllOnes - 1, kAllOnes, kAllOnes, remainder), kAllOnes);
  EXPECT_EQ(remainder, kAllOnes - 1);
  // The dividend is 2^127 - 1 and the divisor 2^63, the smallest normalized one: quotient 2^64 -
  // 1, remainder 2^63 - 1.
  EXPECT_EQ(divide128(kOneBit - 1, kAllOnes, kOneBit, remainder), kAllOnes);
  EXPECT_EQ(remainder, kOneBit - 1);
}

enum class Op { add, subtract, multiply, divide, squareRoot };

struct Worked {
  const char* what;
  Op op;
  // Square root rows leave b as {}, and apply ignores it for them.
  SoftExtended a, b;
  ExtendedBits expected;
};

const SoftExtended kOne = value(0x3FFF, kOneBit);
const SoftExtended kThree = SoftExtended::fromInt(3);
// One unit here is 2^-16445. Exponent 0 has the same scale as exponent 1, so the largest
// subnormal, 2^63 - 1 units, is just one unit below the smallest normal.
const SoftExtended kMinSubnormal = value(0, 1);
const SoftExtended kMaxSubnormal = value(0, kOneBit - 1);
const SoftExtended kMinNormal = value(1, kOneBit);
const SoftExtended kMax = value(0x7FFE, kAllOnes);
const SoftExtended kInfinity = SoftExtended::infinity(false);
const SoftExtended kZero;

SoftExtended apply(Op op, SoftExtended a, SoftExtended b) {
  switch (op) {
    case Op::add:
      return a + b;
    case Op::subtract:
      return a - b;
    case Op::multiply:
      return a * b;
    case Op::divide:
      return a / b;
    case Op::squareRoot:
      return sqrt(a);
  }
  // Each enumerator returns inside the switch; this only gives the function a value on the path
  // after it.
  return {};
}

// Ties follow from the spacing of neighbouring values. Above 1 it is 2^-63, so adding 2^-64 is a
// tie and the even significand wins; below 1 it is 2^-64, so subtracting 2^-64 is exact and 2^-65
// is the tie. The largest value has an odd significand, so its tie carries into infinity. The
// smallest subnormal, 2^-16445, has an odd power, so its root is sqrt(2) × 2^-8223, with the same
// significand as sqrt(2).
TEST(SoftExtendedArithmetic, WorkedCases) {
  const Worked cases[] = {
      {"1/3 rounds up", Op::divide, kOne, kThree, {false, 0x3FFD, 0xAAAAAAAAAAAAAAAB}},
      {"3/10", Op::divide, kThree, SoftExtended::fromInt(10), {false, 0x3FFD, 0x999999999999999A}},
      {"sqrt(2)",
       Op::squareRoot,
       SoftExtended::fromInt(2),
       {},
       {false, 0x3FFF, 0xB504F333F9DE6484}},
      {"sqrt(-0) = -0", Op::squareRoot, -kZero, {}, {true, 0, 0}},
      {"1 + 2^-64 ties to 1", Op::add, kOne, value(0x3FFF - 64, kOneBit), {false, 0x3FFF, kOneBit}},
      {"1 + 3 × 2^-65 rounds up",
       Op::add,
       kOne,
       value(0x3FFF - 64, 0xC000000000000000),
       {false, 0x3FFF, kOneBit | 1}},
      {"(1 + 2^-63) + 2^-64 ties up to even",
       Op::add,
       value(0x3FFF, kOneBit | 1),
       value(0x3FFF - 64, kOneBit),
       {false, 0x3FFF, kOneBit | 2}},
      {"1 - 2^-65 ties to 1",
       Op::subtract,
       kOne,
       value(0x3FFF - 65, kOneBit),
       {false, 0x3FFF, kOneBit}},
      {"1 - 2^-64 exact below 1",
       Op::subtract,
       kOne,
       value(0x3FFF - 64, kOneBit),
       {false, 0x3FFE, kAllOnes}},
      {"x - x = +0", Op::subtract, kThree, kThree, {false, 0, 0}},
      {"-0 + -0 = -0", Op::add, -kZero, -kZero, {true, 0, 0}},
      {"-0 - +0 = -0", Op::subtract, -kZero, kZero, {true, 0, 0}},
      {"largest subnormal + smallest = smallest normal",
       Op::add,
       kMaxSubnormal,
       kMinSubnormal,
       {false, 1, kOneBit}},
      {"smallest normal - smallest subnormal",
       Op::subtract,
       kMinNormal,
       kMinSubnormal,
       {false, 0, kOneBit - 1}},
      {"smallest subnormal / 2 ties to 0",
       Op::divide,
       kMinSubnormal,
       SoftExtended::fromInt(2),
       {false, 0, 0}},
      {"smallest subnormal × 1.5 ties to 2 units",
       Op::multiply,
       kMinSubnormal,
       value(0x3FFF, 0xC000000000000000),
       {false, 0, 2}},
      {"smallest subnormal × 0.75 rounds to 1 unit",
       Op::multiply,
       kMinSubnormal,
       value(0x3FFE, 0xC000000000000000),
       {false, 0, 1}},
      {"smallest normal / 2 is exact",
       Op::divide,
       kMinNormal,
       SoftExtended::fromInt(2),
       {false, 0, kOneBit >> 1}},
      {"largest subnormal × (1 + 2^-63) rounds up to the smallest normal",
       Op::multiply,
       kMaxSubnormal,
       value(0x3FFF, kOneBit | 1),
       {false, 1, kOneBit}},
      {"largest × 2 overflows",
       Op::multiply,
       kMax,
       SoftExtended::fromInt(2),
       {false, kMaxExponent, kOneBit}},
      {"largest + half an ulp ties to even: overflows",
       Op::add,
       kMax,
       value(0x7FFE - 64, kOneBit),
       {false, kMaxExponent, kOneBit}},
      {"largest + less than half an ulp stays",
       Op::add,
       kMax,
       value(0x7FFE - 65, kAllOnes),
       {false, 0x7FFE, kAllOnes}},
      {"-1 / 0 = -infinity", Op::divide, -kOne, kZero, {true, kMaxExponent, kOneBit}},
      {"1 / -infinity = -0", Op::divide, kOne, -kInfinity, {true, 0, 0}},
      {"smallest subnormal × smallest subnormal = 0",
       Op::multiply,
       kMinSubnormal,
       kMinSubnormal,
       {false, 0, 0}},
      {"sqrt of the smallest subnormal",
       Op::squareRoot,
       kMinSubnormal,
       {},
       {false, 0x3FFF - 8223, 0xB504F333F9DE6484}},
  };
  // Comparing bits tells -0 from +0, which several rows depend on.
  for (const Worked& c : cases)
    EXPECT_EQ(apply(c.op, c.a, c.b).bits(), c.expected)
        << c.what << ": " << testing::describe(apply(c.op, c.a, c.b).bits());
}

TEST(SoftExtendedArithmetic, InvalidOperationsGiveTheDefaultNaN) {
  const ExtendedBits indefinite = SoftExtended::defaultNaN().bits();
  EXPECT_EQ((kZero / kZero).bits(), indefinite);
  EXPECT_EQ((kInfinity - kInfinity).bits(), indefinite);
  EXPECT_EQ((-kInfinity + kInfinity).bits(), indefinite);
  EXPECT_EQ((kZero * -kInfinity).bits(), indefinite);
  EXPECT_EQ((kInfinity / -kInfinity).bits(), indefinite);
  // Even the smallest negative magnitude is invalid, whereas the root of -0 in the table above is
  // -0.
  EXPECT_EQ(sqrt(-kMinSubnormal).bits(), indefinite);
  EXPECT_EQ(sqrt(-kInfinity).bits(), indefinite);
  // A NaN operand comes through, made quiet.
  const SoftExtended signaling = value(kMaxExponent, kOneBit | 1);
  // Only the quiet bit is added: the low payload bit 1 survives, which tells this result from the
  // default NaN.
  EXPECT_EQ((kOne + signaling).bits(),
            (ExtendedBits{false, kMaxExponent, kOneBit | kQuietBit | 1}));
  EXPECT_TRUE((signaling * kZero).isNaN());
}

TEST(SoftExtendedConversions, ToDoubleRoundsOnceWithSubnormals) {
  constexpr double kMinDouble = std::numeric_limits<double>::denorm_min();
  constexpr double kMaxDouble = std::numeric_limits<double>::max();
  // 2^-1075 is half the smallest subnormal double: ties to 0; 3 × 2^-1076
  // is above half and rounds to it.
  EXPECT_EQ(value(0x3FFF - 1075, kOneBit).toDouble(), 0.0);
  EXPECT_EQ(value(0x3FFF - 1075, 0xC000000000000000).toDouble(), kMinDouble);
  EXPECT_EQ(value(0x3FFF - 1074, 0xC000000000000000).toDouble(), 2 * kMinDouble);  // 1.5: even
  // The largest double plus half its ulp is a tie that goes up: infinity.
  EXPECT_EQ(value(0x3FFF + 1023, kAllOnes << 10).toDouble(),
            std::numeric_limits<double>::infinity());
  // A double keeps the top 53 significand bits. The tie above has 54 leading ones; one less clears
  // the 54th and sets the ten below it, just under half, so it rounds down.
  EXPECT_EQ(value(0x3FFF + 1023, (kAllOnes << 10) - 1).toDouble(), kMaxDouble);
  EXPECT_EQ(SoftExtended::fromDouble(-kMaxDouble).toDouble(), -kMaxDouble);
  // A subnormal double becomes a normal number here, since the exponent range reaches far below
  // 2^-1074.
  EXPECT_EQ(SoftExtended::fromDouble(kMinDouble).bits(),
            (ExtendedBits{false, 0x3FFF - 1074, kOneBit}));
  // The sign is asked for directly because -0.0 == 0.0 would hold even if it were lost.
  EXPECT_TRUE(SoftExtended::fromDouble(-0.0).signBit());
}

TEST(SoftExtendedConversions, RoundToInt64TiesToEvenAndIndefinite) {
  constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
  // Halving these small integers is exact, so the only rounding under test is the one in
  // roundToInt64: 5 gives 2.5, which goes to the even 2, and 7 gives 3.5, which goes to 4.
  const auto half = [](std::int64_t twice) {
    return SoftExtended::fromInt(twice) / SoftExtended::fromInt(2);
  };
  EXPECT_EQ(half(5).roundToInt64(), 2);
  EXPECT_EQ(half(7).roundToInt64(), 4);
  EXPECT_EQ(half(-5).roundToInt64(), -2);
  EXPECT_EQ(half(1).roundToInt64(), 0);
  EXPECT_EQ(half(3).roundToInt64(), 2);
  // 2^63 - 1 needs 63 bits and fits the 64-bit significand, so it returns unchanged; a double
  // would round it to 2^63.
  EXPECT_EQ(SoftExtended::fromInt(std::numeric_limits<std::int64_t>::max()).roundToInt64(),
            std::numeric_limits<std::int64_t>::max());
  // -2^63 is a valid result with the same value as the indefinite one, so a caller cannot tell
  // them apart by the return value alone.
  EXPECT_EQ(SoftExtended::fromInt(kIndefinite).roundToInt64(), kIndefinite);
  // 2^63 is the first integer past the positive end of the range.
  EXPECT_EQ(SoftExtended::fromUnsigned(std::uint64_t{1} << 63).roundToInt64(), kIndefinite);
  EXPECT_EQ(kInfinity.roundToInt64(), kIndefinite);
  EXPECT_EQ(SoftExtended::defaultNaN().roundToInt64(), kIndefinite);
}

TEST(SoftExtendedComparisons, NaNUnorderedAndSignedZerosEqual) {
  const SoftExtended nan = SoftExtended::defaultNaN();
  EXPECT_TRUE(kZero == -kZero);
  EXPECT_FALSE(-kZero < kZero);
  EXPECT_TRUE(-kZero <= kZero && kZero >= -kZero);
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  // All four orderings are false for a NaN, so !(a < b) does not imply a >= b.
  EXPECT_FALSE(nan < kOne || nan > kOne || nan <= kOne || nan >= kOne);
  EXPECT_TRUE(-kOne < -kMinSubnormal && -kMinSubnormal < kZero && kZero < kMinSubnormal);
  // The first pair are neighbours whose significands differ by only one unit but whose exponents
  // differ.
  EXPECT_TRUE(kMaxSubnormal < kMinNormal && kMax < kInfinity && -kInfinity < -kMax);
  EXPECT_TRUE(-kThree < -kOne && !(-kOne < -kThree));
}

}  // namespace
}  // namespace tavrix::working
