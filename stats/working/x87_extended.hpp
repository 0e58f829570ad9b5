// The working format on the x87: a long double, which is the 80-bit
// extended format on x86-64 and i386. The processor rounds each operation
// under the control word in force: the program's default, or a conversion's
// ConversionScope, both precision 64 bits and rounding to nearest. The same
// interface as SoftExtended, so that the core is written once for both.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "stats/working/extended_bits.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "long double must be the x87 80-bit extended format");

namespace tavrix::working {

class X87Extended {
 public:
  X87Extended() = default;  // +0

  static X87Extended fromLongDouble(long double v) { return X87Extended(v); }
  long double toLongDouble() const { return value_; }

  // The fields go to memory in one 16-byte store where there is SSE2: the
  // 10-byte load that follows can take its bytes straight from that store,
  // where from two stores it would stall.
  static X87Extended fromBits(ExtendedBits b) {
    const auto signExponent = static_cast<std::uint64_t>(b.exponent | (b.negative ? 0x8000 : 0));
    alignas(16) unsigned char bytes[16];
#if defined(__SSE2__)
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes),
                    _mm_set_epi64x(static_cast<long long>(signExponent),
                                   static_cast<long long>(b.significand)));
#else
    std::memcpy(bytes, &b.significand, 8);
    std::memcpy(bytes + 8, &signExponent, 8);
#endif
    X87Extended v;
    std::memcpy(&v.value_, bytes, sizeof v.value_);
    return v;
  }
  ExtendedBits bits() const {
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, &value_, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&value_) + 8, 2);
    return {(signExponent & 0x8000) != 0, static_cast<std::uint16_t>(signExponent & 0x7FFF),
            significand};
  }

  // Exact: every 64-bit integer and every double is a working-format value.
  static X87Extended fromInt(std::int64_t n) {
    return X87Extended(static_cast<long double>(n));
  }
  static X87Extended fromUnsigned(std::uint64_t n) {
    return X87Extended(static_cast<long double>(n));
  }
  static X87Extended fromDouble(double d) {
    return X87Extended(d);
  }

  X87Extended& operator+=(X87Extended b) {
    return value_ += b.value_, *this;
  }
  X87Extended& operator-=(X87Extended b) {
    return value_ -= b.value_, *this;
  }
  X87Extended& operator*=(X87Extended b) {
    return value_ *= b.value_, *this;
  }
  X87Extended& operator/=(X87Extended b) {
    return value_ /= b.value_, *this;
  }
  friend X87Extended operator+(X87Extended a, X87Extended b) {
    return a += b;
  }
  friend X87Extended operator-(X87Extended a, X87Extended b) {
    return a -= b;
  }
  friend X87Extended operator*(X87Extended a, X87Extended b) {
    return a *= b;
  }
  friend X87Extended operator/(X87Extended a, X87Extended b) {
    return a /= b;
  }
  X87Extended operator-() const {
    return X87Extended(-value_);
  }
  friend X87Extended sqrt(X87Extended v) {
    return X87Extended(std::sqrt(v.value_));
  }

  friend bool operator==(X87Extended a, X87Extended b) {
    return a.value_ == b.value_;
  }
  friend bool operator!=(X87Extended a, X87Extended b) {
    return a.value_ != b.value_;
  }
  friend bool operator<(X87Extended a, X87Extended b) {
    return a.value_ < b.value_;
  }
  friend bool operator<=(X87Extended a, X87Extended b) {
    return a.value_ <= b.value_;
  }
  friend bool operator>(X87Extended a, X87Extended b) {
    return a.value_ > b.value_;
  }
  friend bool operator>=(X87Extended a, X87Extended b) {
    return a.value_ >= b.value_;
  }

  bool isNaN() const {
    return std::isnan(value_);
  }
  bool isInf() const {
    return std::isinf(value_);
  }
  bool isZero() const {
    return value_ == 0;
  }
  bool isFinite() const {
    return std::isfinite(value_);
  }
  bool signBit() const {
    return std::signbit(value_);
  }

  // Rounded in the current rounding mode (to nearest, ties to even, under
  // the program's control words); beyond the double range it is infinity.
  double toDouble() const {
    return static_cast<double>(value_);
  }

  // What fistp stores: rounded in the current rounding mode, and the integer
  // indefinite INT64_MIN for a NaN, an infinity or a value out of range.
  std::int64_t roundToInt64() const {
    std::int64_t r;
    asm("fistpll %0" : "=m"(r) : "t"(value_) : "st");
    return r;
  }

 private:
  explicit X87Extended(long double v) : value_(v) {}

  long double value_ = 0;
};

}  // namespace tavrix::working
