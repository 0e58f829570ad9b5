// The out-of-line cases of the software working format: zeros, subnormals,
// infinities and NaNs as operands, results outside the normal range, and the
// operations that are not on a hot path (addition, square root, the
// conversions to double and to an integer).
#include "stats/working/soft_extended.hpp"

#include <cstdint>
#include <limits>
#include <utility>

#include "stats/working/bit_cast.hpp"

namespace tavrix::working {
namespace {

constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;  // one half of the last place, in `low`

// A finite non-zero value as significand × 2^(exponent - bias - 63) with the
// significand's top bit set; for a subnormal the exponent goes below 1.
struct Unpacked {
  std::uint64_t significand;
  int exponent;
  bool negative;
};

Unpacked unpack(ExtendedBits bits) {
  if (bits.exponent != 0) return {bits.significand, bits.exponent, bits.negative};
  const int shift = leadingZeros(bits.significand);
  return {bits.significand << shift, 1 - shift, bits.negative};
}

SoftExtended zero(bool negative) {
  return SoftExtended::fromBits({negative, 0, 0});
}

SoftExtended quieted(SoftExtended v) {
  ExtendedBits bits = v.bits();
  bits.significand |= kQuietBit;
  return SoftExtended::fromBits(bits);
}

bool isSignaling(SoftExtended v) {
  return v.isNaN() && !(v.bits().significand & kQuietBit);
}

// The x87's choice when an operand is a NaN: a quiet NaN before a signaling
// one, else the larger significand (on a tie the positive one), made quiet.
SoftExtended propagateNaN(SoftExtended a, SoftExtended b) {
  if (!a.isNaN()) return quieted(b);
  if (!b.isNaN()) return quieted(a);
  if (isSignaling(a) != isSignaling(b)) return quieted(isSignaling(a) ? b : a);
  const std::uint64_t aSignificand = a.bits().significand, bSignificand = b.bits().significand;
  if (aSignificand != bSignificand) return quieted(aSignificand > bSignificand ? a : b);
  return quieted(a.signBit() ? b : a);
}

// high.low × 2^(exponent - bias - 63), high's top bit set, rounded to the
// format: to nearest, ties to even, at 64 bits in the normal range and at
// the fixed spacing 2^-16445 below it (denormalized first, then rounded
// once), an infinity beyond it. `low` only needs to hold, below its top bit,
// some non-zero bit when any bit of the exact value below it is non-zero.
SoftExtended roundPack(bool negative, int exponent, std::uint64_t high, std::uint64_t low) {
  if (exponent >= kMaxExponent) return SoftExtended::infinity(negative);
  if (exponent <= 0) {
    // Shifting right keeps every dropped bit as a sticky bit in low's bit 0,
    // which cannot change how low compares with one half.
    const int shift = 1 - exponent;
    if (shift > 64) {
      // Below half the smallest subnormal (high < 2^64 ≤ half × 2^shift).
      high = 0;
      low = 1;
    } else if (shift == 64) {
      low = high | (low != 0 ? 1 : 0);
      high = 0;
    } else {
      low = (high << (64 - shift)) | (low >> shift) | ((low << (64 - shift)) != 0 ? 1 : 0);
      high >>= shift;
    }
    exponent = 0;
  }
  if (low > kHalf || (low == kHalf && (high & 1))) {
    if (++high == 0) {  // 2^64: the next binade
      high = kIntegerBit;
      ++exponent;
    }
  }
  // A subnormal rounded up to 2^63 is the smallest normal number; a normal
  // one carried to exponent 0x7FFF is infinity, whose encoding it already has.
  if (exponent == 0 && (high & kIntegerBit)) exponent = 1;
  return SoftExtended::fromBits({negative, static_cast<std::uint16_t>(exponent), high});
}

// Rounds significand × 2^-shift (shift ≥ 1) to an integer, to nearest with
// ties to even; the result fits 64 bits.
std::uint64_t roundShiftRight(std::uint64_t significand, int shift) {
  if (shift > 64) return 0;  // below one half
  const std::uint64_t kept = shift == 64 ? 0 : significand >> shift;
  const std::uint64_t dropped =
      shift == 64 ? significand : significand & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return kept + ((dropped > half || (dropped == half && (kept & 1))) ? 1 : 0);
}

// floor(sqrt(high × 2^64 + low)) for a radicand in [2^126, 2^128), and the
// remainder radicand - root² as remainderHigh × 2^64 + remainderLow.
std::uint64_t squareRoot128(std::uint64_t high, std::uint64_t low, std::uint64_t& remainderHigh,
                            std::uint64_t& remainderLow) {
  // A first estimate from above: sqrt is concave, so its tangent lies above
  // it. With m = radicand / 2^126 in [1, 2) the tangent at 1.5 gives
  // root ≤ (high + 1 + 1.5 × 2^62) / sqrt(1.5); in [2, 4) the tangent at 3
  // gives root ≤ (high/2 + 1 + 1.5 × 2^62) × 2 / sqrt(3). Both are within 2%
  // of the root, and rounding the constants up keeps them above it.
  std::uint64_t root;
  if (!(high >> 63)) {
    constexpr std::uint64_t kInverseSqrt1_5 = 0xD105EB806161EFE1;  // ceil(2^64 / sqrt(1.5))
    root = multiply64(high + 1 + (std::uint64_t{3} << 61), kInverseSqrt1_5).high + 1;
  } else {
    constexpr std::uint64_t kInverseSqrt3 = 0x93CD3A2C8198E26A;  // ceil(2^64 / sqrt(3))
    const Uint128 p = multiply64((high >> 1) + 1 + (std::uint64_t{3} << 61), kInverseSqrt3);
    root = p.high >> 63 ? std::numeric_limits<std::uint64_t>::max()
                        : ((p.high << 1) | (p.low >> 63)) + 1;
  }
  // Newton's step in integers, floor((y + floor(r / y)) / 2), never goes
  // below floor(sqrt(r)) and falls while y is above it. While y² > r,
  // y > sqrt(r), so r / y < y: the quotient fits and high < y.
  for (;;) {
    const Uint128 square = multiply64(root, root);
    if (square.high < high || (square.high == high && square.low <= low)) {
      remainderLow = low - square.low;
      remainderHigh = high - square.high - (low < square.low ? 1 : 0);
      return root;
    }
    std::uint64_t unused;
    const std::uint64_t quotient = divide128(high, low, root, unused);
    root = quotient + (root - quotient) / 2;
  }
}

}  // namespace

SoftExtended SoftExtended::add(SoftExtended a, SoftExtended b, bool subtract) {
  if (a.isNaN() || b.isNaN()) return propagateNaN(a, b);
  const bool bNegative = b.signBit() != subtract;
  if (a.isInf() || b.isInf()) {
    if (a.isInf() && b.isInf() && a.signBit() != bNegative) return defaultNaN();
    return a.isInf() ? a : infinity(bNegative);
  }
  if (b.isZero()) return a.isZero() ? zero(a.signBit() && bNegative) : a;
  ExtendedBits bBits = b.bits();
  bBits.negative = bNegative;
  if (a.isZero()) return fromBits(bBits);

  Unpacked x = unpack(a.bits()), y = unpack(bBits);
  if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand))
    std::swap(x, y);
  // y aligned to x as yHigh.yLow, the bits shifted out of yLow kept as a
  // sticky bit in its bit 0.
  const int distance = x.exponent - y.exponent;
  std::uint64_t yHigh, yLow;
  if (distance == 0) {
    yHigh = y.significand;
    yLow = 0;
  } else if (distance < 64) {
    yHigh = y.significand >> distance;
    yLow = y.significand << (64 - distance);
  } else if (distance == 64) {
    yHigh = 0;
    yLow = y.significand;
  } else if (distance < 128) {
    yHigh = 0;
    yLow = (y.significand >> (distance - 64)) | ((y.significand << (128 - distance)) != 0 ? 1 : 0);
  } else {
    yHigh = 0;
    yLow = 1;
  }

  int exponent = x.exponent;
  std::uint64_t high, low;
  if (x.negative == y.negative) {
    low = yLow;
    high = x.significand + yHigh;
    if (high < yHigh) {  // carry out: one bit to the right
      low = (low >> 1) | (high << 63) | (low & 1);
      high = (high >> 1) | kIntegerBit;
      ++exponent;
    }
  } else {
    // |x| ≥ |y|. Where the distance is 2 or more, at most one leading bit
    // cancels, and the sticky bit stays far below the rounding position;
    // where it is 0 or 1, the difference is exact.
    low = 0 - yLow;
    high = x.significand - yHigh - (yLow != 0 ? 1 : 0);
    if (high == 0 && low == 0) return zero(false);  // x - x = +0 when rounding to nearest
    if (high == 0) {
      high = low;
      low = 0;
      exponent -= 64;
    }
    if (const int shift = leadingZeros(high)) {
      high = (high << shift) | (low >> (64 - shift));
      low <<= shift;
      exponent -= shift;
    }
  }
  return roundPack(x.negative, exponent, high, low);
}

SoftExtended SoftExtended::multiplySlow(SoftExtended a, SoftExtended b) {
  if (a.isNaN() || b.isNaN()) return propagateNaN(a, b);
  const bool negative = a.signBit() != b.signBit();
  if (a.isInf() || b.isInf()) return a.isZero() || b.isZero() ? defaultNaN() : infinity(negative);
  if (a.isZero() || b.isZero()) return zero(negative);
  const Unpacked x = unpack(a.bits()), y = unpack(b.bits());
  const Uint128 p = multiply64(x.significand, y.significand);
  const bool top = (p.high >> 63) != 0;
  const std::uint64_t high = top ? p.high : (p.high << 1) | (p.low >> 63);
  const std::uint64_t low = top ? p.low : p.low << 1;
  return roundPack(negative, x.exponent + y.exponent - kExponentBias + (top ? 1 : 0), high, low);
}

SoftExtended SoftExtended::divideSlow(SoftExtended a, SoftExtended b) {
  if (a.isNaN() || b.isNaN()) return propagateNaN(a, b);
  const bool negative = a.signBit() != b.signBit();
  if (a.isInf()) return b.isInf() ? defaultNaN() : infinity(negative);
  if (b.isInf()) return zero(negative);
  if (b.isZero()) return a.isZero() ? defaultNaN() : infinity(negative);
  if (a.isZero()) return zero(negative);
  const Unpacked x = unpack(a.bits()), y = unpack(b.bits());
  const bool atLeast = x.significand >= y.significand;
  const std::uint64_t high = atLeast ? x.significand >> 1 : x.significand;
  const std::uint64_t low = atLeast ? x.significand << 63 : 0;
  std::uint64_t remainder;
  const std::uint64_t quotient = divide128(high, low, y.significand, remainder);
  const int exponent = x.exponent - y.exponent + kExponentBias - (atLeast ? 0 : 1);
  return roundPack(negative, exponent, quotient, remainderAsLow(remainder, y.significand));
}

SoftExtended sqrt(SoftExtended v) {
  if (v.isNaN()) return quieted(v);
  if (v.isZero()) return v;  // sqrt(-0) = -0
  if (v.signBit()) return SoftExtended::defaultNaN();
  if (v.isInf()) return v;
  const Unpacked x = unpack(v.bits());
  // v = significand × 2^(power - 63); the radicand significand × 2^63 or
  // × 2^64 makes the power even and puts the root in [2^63, 2^64).
  const int power = x.exponent - kExponentBias;
  const bool odd = (power & 1) != 0;
  const std::uint64_t high = odd ? x.significand : x.significand >> 1;
  const std::uint64_t low = odd ? 0 : x.significand << 63;
  std::uint64_t remainderHigh, remainderLow;
  const std::uint64_t root = squareRoot128(high, low, remainderHigh, remainderLow);
  // The exact root lies above root + 1/2 when remainder > root (the
  // remainder is an integer and (root + 1/2)² = root² + root + 1/4). It is
  // never exactly halfway, and never outside the normal range.
  const bool aboveHalf = remainderHigh != 0 || remainderLow > root;
  const bool inexact = remainderHigh != 0 || remainderLow != 0;
  const std::uint64_t roundingBits = aboveHalf ? kHalf | 1 : (inexact ? 1 : 0);
  return roundPack(false, (power >> 1) + kExponentBias, root, roundingBits);
}

SoftExtended SoftExtended::fromDouble(double d) {
  const auto bits = tavrix::bitCast<std::uint64_t>(d);
  const bool negative = (bits >> 63) != 0;
  const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {
    if (fraction == 0) return infinity(negative);
    return fromBits({negative, kMaxExponent, kIntegerBit | kQuietBit | (fraction << 11)});
  }
  if (exponent == 0) {
    if (fraction == 0) return zero(negative);
    // fraction × 2^-1074 = (fraction << shift) × 2^(-1074 - shift), and
    // -1074 - shift = e - bias - 63 gives e = 15372 - shift.
    const int shift = leadingZeros(fraction);
    return fromBits({negative, static_cast<std::uint16_t>(15372 - shift), fraction << shift});
  }
  // Biases 1023 and 16383.
  return fromBits({negative, static_cast<std::uint16_t>(exponent + 15360),
                   ((std::uint64_t{1} << 52) | fraction) << 11});
}

double SoftExtended::toDoubleSlow() const {
  const ExtendedBits b = bits();
  const std::uint64_t sign = b.negative ? kIntegerBit : 0;
  if (isNaN()) {
    return tavrix::bitCast<double>(sign | (std::uint64_t{0x7FF} << 52) | (std::uint64_t{1} << 51) |
                                   ((b.significand >> 11) & ((std::uint64_t{1} << 52) - 1)));
  }
  if (isInf()) return tavrix::bitCast<double>(sign | (std::uint64_t{0x7FF} << 52));
  if (isZero()) return tavrix::bitCast<double>(sign);
  const Unpacked x = unpack(b);
  const int exponent = x.exponent - kExponentBias + 1023;  // the double's biased exponent
  if (exponent >= 0x7FF) return tavrix::bitCast<double>(sign | (std::uint64_t{0x7FF} << 52));
  if (exponent >= 1) {
    // 53 of the 64 bits; a carry out of them moves into the exponent field,
    // up to the encoding of infinity.
    const std::uint64_t rounded = roundShiftRight(x.significand, 11);
    return tavrix::bitCast<double>(sign + (static_cast<std::uint64_t>(exponent - 1) << 52) +
                                   rounded);
  }
  // Subnormal: significand × 2^(exponent - 1086) in units of 2^-1074; a carry
  // to 2^52 is the smallest normal double, with the right encoding.
  return tavrix::bitCast<double>(sign | roundShiftRight(x.significand, 12 - exponent));
}

std::int64_t SoftExtended::roundToInt64Slow() const {
  constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
  if (!isFinite()) return kIndefinite;
  if (isZero()) return 0;
  const Unpacked x = unpack(bits());
  // value = significand × 2^power, significand ≥ 2^63: at power ≥ 0 the
  // magnitude is at least 2^63, which only -2^63 reaches, and that is the
  // indefinite value as well.
  const int power = x.exponent - kExponentBias - 63;
  if (power >= 0) return kIndefinite;
  const std::uint64_t magnitude = roundShiftRight(x.significand, -power);
  if (magnitude >> 63) return kIndefinite;
  const auto value = static_cast<std::int64_t>(magnitude);
  return x.negative ? -value : value;
}

}  // namespace tavrix::working
