// The working format computed in integers: the values and operations of the
// x87 80-bit extended format (64-bit significand, 15-bit exponent) exactly as
// the x87 gives them at 64-bit precision, rounding to nearest with ties to
// even and every exception masked. Results below the normal range are
// denormalized and rounded once (gradual underflow), results beyond it become
// infinities, x / 0 is an infinity, and the invalid operations (0 / 0,
// infinity - infinity, 0 × infinity, the square root of a negative number)
// give the x87's default NaN. A NaN operand gives a NaN.
//
// The common case, normal operands with a normal product or quotient, is
// inline and short; everything else goes to out-of-line code.
#pragma once

#include <cstdint>
#include <limits>

#include "stats/working/bit_cast.hpp"
#include "stats/working/extended_bits.hpp"
#include "stats/working/uint128.hpp"

namespace tavrix::working {

class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0

  // The value of an encoding. Canonical encodings are kept as they are; the
  // others are read as the x87 reads them: a pseudo-denormal (exponent 0,
  // integer bit set) as the normal number of the same value, an unnormal,
  // pseudo-infinity or pseudo-NaN (exponent non-zero, integer bit clear) as
  // the default NaN, since every x87 operation rejects it as invalid.
  static constexpr SoftExtended fromBits(ExtendedBits bits) {
    std::uint16_t exponent = bits.exponent & kMaxExponent;
    std::uint64_t significand = bits.significand;
    if (exponent == 0) {
      if (significand & kIntegerBit) exponent = 1;
    } else if (!(significand & kIntegerBit)) {
      return defaultNaN();
    }
    return SoftExtended(significand,
                        static_cast<std::uint16_t>(exponent | signBitIf(bits.negative)));
  }
  constexpr ExtendedBits bits() const {
    return {signBit(), static_cast<std::uint16_t>(signExponent_ & kMaxExponent), significand_};
  }

  // Exact conversions: every 64-bit integer and every double is a value of
  // the format.
  static constexpr SoftExtended fromUnsigned(std::uint64_t n) {
    if (n == 0) return {};
    const int shift = leadingZeros(n);
    return SoftExtended(n << shift, static_cast<std::uint16_t>(kExponentBias + 63 - shift));
  }
  static constexpr SoftExtended fromInt(std::int64_t n) {
    const std::uint64_t magnitude =
        n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    SoftExtended v = fromUnsigned(magnitude);
    if (n < 0) v.signExponent_ |= 0x8000;
    return v;
  }
  // Read from the double's bit pattern; a signaling NaN comes back quiet, as
  // from the x87's load.
  static SoftExtended fromDouble(double d);

  // To nearest, ties to even, with double subnormals; beyond the double range
  // an infinity. A NaN gives a quiet NaN with the top of the payload.
  double toDouble() const {
    // Exponents 15361..17406 are the double's normal range (biases 16383
    // and 1023): 53 of the 64 bits, rounded, where a carry out of them moves
    // into the exponent field, up to the encoding of infinity.
    const unsigned exponent = exponentField();
    if (exponent - 15361 < 2046) {
      const std::uint64_t kept = significand_ >> 11, dropped = significand_ & 0x7FF;
      const bool up = dropped > 0x400 || (dropped == 0x400 && (kept & 1));
      return tavrix::bitCast<double>((signBit() ? kIntegerBit : 0) +
                                     (static_cast<std::uint64_t>(exponent - 15361) << 52) + kept +
                                     (up ? 1 : 0));
    }
    return toDoubleSlow();
  }

  // To nearest, ties to even. A NaN, an infinity or a value that rounds
  // outside the int64 range gives INT64_MIN, the x87's "integer indefinite".
  std::int64_t roundToInt64() const {
    // Exponents 16383..16445 are 1 <= |x| < 2^63 (bias 16383, 64 significand
    // bits): the integer is the significand shifted right by 1..63 bits and
    // rounded; only a carry up to 2^63 leaves the int64 range. Formatting
    // rounds its 18- and 19-digit integers here.
    const unsigned exponent = exponentField();
    if (exponent - 16383 < 63) {
      const unsigned shift = 16383 + 63 - exponent;
      std::uint64_t integer = significand_ >> shift;
      const std::uint64_t dropped = significand_ << (64 - shift);
      if (dropped > kIntegerBit || (dropped == kIntegerBit && (integer & 1))) ++integer;
      if (integer >> 63) return std::numeric_limits<std::int64_t>::min();
      const auto value = static_cast<std::int64_t>(integer);
      return signBit() ? -value : value;
    }
    return roundToInt64Slow();
  }

  constexpr bool signBit() const { return (signExponent_ & 0x8000) != 0; }
  constexpr bool isNaN() const {
    return exponentField() == kMaxExponent && significand_ != kIntegerBit;
  }
  constexpr bool isInf() const {
    return exponentField() == kMaxExponent && significand_ == kIntegerBit;
  }
  constexpr bool isZero() const { return exponentField() == 0 && significand_ == 0; }
  constexpr bool isFinite() const { return exponentField() != kMaxExponent; }

  // The x87's default NaN ("real indefinite"): negative, quiet, no payload.
  static constexpr SoftExtended defaultNaN() {
    return SoftExtended(kIntegerBit | kQuietBit, 0x8000 | kMaxExponent);
  }
  static constexpr SoftExtended infinity(bool negative) {
    return SoftExtended(kIntegerBit,
                        static_cast<std::uint16_t>(kMaxExponent | signBitIf(negative)));
  }

  constexpr SoftExtended operator-() const {
    return SoftExtended(significand_, static_cast<std::uint16_t>(signExponent_ ^ 0x8000));
  }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b) { return add(a, b, false); }
  friend SoftExtended operator-(SoftExtended a, SoftExtended b) { return add(a, b, true); }
  friend SoftExtended operator*(SoftExtended a, SoftExtended b) {
    const unsigned ea = a.exponentField(), eb = b.exponentField();
    if (ea - 1 < kMaxExponent - 1u && eb - 1 < kMaxExponent - 1u) {  // both normal
      const Uint128 p = multiply64(a.significand_, b.significand_);
      // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
      const bool top = (p.high >> 63) != 0;
      const std::uint64_t high = top ? p.high : (p.high << 1) | (p.low >> 63);
      const std::uint64_t low = top ? p.low : p.low << 1;
      const int exponent = static_cast<int>(ea + eb) - kExponentBias + (top ? 1 : 0);
      if (exponent >= 1 && exponent < kMaxExponent)
        return roundNormal(a.signBit() != b.signBit(), exponent, high, low);
    }
    return multiplySlow(a, b);
  }
  friend SoftExtended operator/(SoftExtended a, SoftExtended b) {
    const unsigned ea = a.exponentField(), eb = b.exponentField();
    if (ea - 1 < kMaxExponent - 1u && eb - 1 < kMaxExponent - 1u) {  // both normal
      // A dividend of a × 2^63 or a × 2^64, whichever puts the quotient in
      // [2^63, 2^64).
      const bool atLeast = a.significand_ >= b.significand_;
      const std::uint64_t high = atLeast ? a.significand_ >> 1 : a.significand_;
      const std::uint64_t low = atLeast ? a.significand_ << 63 : 0;
      std::uint64_t remainder;
      const std::uint64_t quotient = divide128(high, low, b.significand_, remainder);
      const int exponent =
          static_cast<int>(ea) - static_cast<int>(eb) + kExponentBias - (atLeast ? 0 : 1);
      if (exponent >= 1 && exponent < kMaxExponent)
        return roundNormal(a.signBit() != b.signBit(), exponent, quotient,
                           remainderAsLow(remainder, b.significand_));
    }
    return divideSlow(a, b);
  }
  friend SoftExtended sqrt(SoftExtended v);

  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // IEEE comparisons: a NaN is unordered (only != holds), +0 == -0.
  friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    if (a.isNaN() || b.isNaN()) return false;
    if (a.isZero() && b.isZero()) return true;
    return a.significand_ == b.significand_ && a.signExponent_ == b.signExponent_;
  }
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) {
    if (a.isNaN() || b.isNaN()) return false;
    if (a.signBit() != b.signBit()) return a.signBit() && !(a.isZero() && b.isZero());
    return a.signBit() ? magnitudeLess(b, a) : magnitudeLess(a, b);
  }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b) { return a < b || a == b; }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return b < a || a == b; }

 private:
  constexpr SoftExtended(std::uint64_t significand, std::uint16_t signExponent)
      : significand_(significand), signExponent_(signExponent) {}

  static constexpr std::uint16_t signBitIf(bool negative) { return negative ? 0x8000 : 0; }
  constexpr unsigned exponentField() const { return signExponent_ & kMaxExponent; }

  // |a| < |b| for non-NaN canonical encodings: the encodings order as the
  // magnitudes do.
  static constexpr bool magnitudeLess(SoftExtended a, SoftExtended b) {
    const unsigned ea = a.exponentField(), eb = b.exponentField();
    return ea != eb ? ea < eb : a.significand_ < b.significand_;
  }

  // A division remainder as the 64 bits below the quotient's last bit, as
  // far as rounding needs them: 0 when exact, else below, at or above one
  // half, with a low bit set so that a later right shift still sees it.
  static constexpr std::uint64_t remainderAsLow(std::uint64_t remainder, std::uint64_t divisor) {
    if (remainder == 0) return 0;
    const std::uint64_t rest = divisor - remainder;  // remainder vs one half, without overflow
    if (remainder < rest) return 1;
    return remainder == rest ? kIntegerBit : kIntegerBit | 1;
  }

  // high.low × 2^(exponent - bias - 63) rounded to 64 bits, for high with its
  // top bit set and a biased exponent 1..0x7FFE: a carry out of the
  // significand at 0x7FFE gives exponent 0x7FFF with significand 2^63, the
  // encoding of infinity, which is the right result then.
  static constexpr SoftExtended roundNormal(bool negative, int exponent, std::uint64_t high,
                                            std::uint64_t low) {
    if (low > kIntegerBit || (low == kIntegerBit && (high & 1))) {
      if (++high == 0) {
        high = kIntegerBit;
        ++exponent;
      }
    }
    return SoftExtended(high, static_cast<std::uint16_t>(exponent | signBitIf(negative)));
  }

  double toDoubleSlow() const;
  std::int64_t roundToInt64Slow() const;
  static SoftExtended add(SoftExtended a, SoftExtended b, bool subtract);
  static SoftExtended multiplySlow(SoftExtended a, SoftExtended b);
  static SoftExtended divideSlow(SoftExtended a, SoftExtended b);

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;  // bit 15 the sign, bits 0-14 the biased exponent
};

SoftExtended sqrt(SoftExtended v);

}  // namespace tavrix::working
