// Powers of ten in the working format, and scaling by them.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "stats/working_format.hpp"

namespace tavrix {

// Each entry is the working-format value nearest to the exact power;
// kPow10Small[0..27] are exact.
extern const std::array<Working, 32> kPow10Small;  // 10^k, k = 0..31
extern const std::array<Working, 16> kPow10Mid;    // 10^(32k), k = 0..15
extern const std::array<Working, 10> kPow10Large;  // 10^(512k), k = 0..9

// v × 10^n, taking the factors 10^(m mod 32), 10^(32 (m/32 mod 16)) and
// 10^(512 (m/512)) in that order, m = |n|, rounding after each step;
// multiplying for n > 0 and dividing for n < 0. For n <= -5120 the result
// is 0. Callers never ask for n >= 5120.
inline Working scaleByPowerOfTen(Working v, int n) {
  if (n == 0) return v;
  const unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  if (n < 0) {
    if (m >= 5120) return 0.0L;
    v /= kPow10Small[m % 32];
    if (const unsigned mid = (m / 32) % 16) v /= kPow10Mid[mid];
    if (const unsigned large = m / 512) v /= kPow10Large[large];
  } else {
    v *= kPow10Small[m % 32];
    if (const unsigned mid = (m / 32) % 16) v *= kPow10Mid[mid];
    if (const unsigned large = m / 512) v *= kPow10Large[large];
  }
  return v;
}

// The same scaling in integer registers, for normal numbers whose every
// step stays in the normal range. Bit for bit what the x87 gives at 64-bit
// precision rounding to nearest, but it neither reads the control word nor
// raises a status flag, and clearing a flag once raised costs more than all
// of this arithmetic.

__extension__ typedef unsigned __int128 Uint128;

// A positive normal working-format value significand × 2^exponent, the
// significand's top bit set.
struct Unpacked {
  std::uint64_t significand;
  int exponent;
};

// The fields of a working-format value: the 64-bit significand (the integer
// bit explicit) and the sign with the biased 15-bit exponent.
inline void fieldsOf(const Working& v, std::uint64_t& significand, std::uint16_t& signExponent) {
  static_assert(sizeof(Working) >= 10);
  std::memcpy(&significand, &v, 8);
  std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
}

// |v| for a normal v (biased exponent 1..32766, integer bit set).
inline Unpacked unpack(const Working& v) {
  std::uint64_t significand;
  std::uint16_t signExponent;
  fieldsOf(v, significand, signExponent);
  return {significand, (signExponent & 0x7FFF) - 16383 - 63};
}

// u, negated when negative; u must lie in the normal range. The fields go
// to memory in one 16-byte store: the 10-byte load that follows can take its
// bytes straight from that store, where from two stores it would stall.
inline Working pack(Unpacked u, bool negative) {
  const auto signExponent =
      static_cast<std::uint64_t>((u.exponent + 16383 + 63) | (negative ? 0x8000 : 0));
  alignas(16) unsigned char bytes[16];
  _mm_store_si128(
      reinterpret_cast<__m128i*>(bytes),
      _mm_set_epi64x(static_cast<long long>(signExponent), static_cast<long long>(u.significand)));
  Working v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

// A non-zero integer, exactly.
inline Unpacked unpackInteger(std::uint64_t n) {
  const int shift = __builtin_clzll(n);
  return {n << shift, -shift};
}

// Rounds significand up by one unit when the dropped part is above half a
// unit, or exactly half and the significand odd (to nearest, ties to even).
inline Unpacked roundedToNearest(Unpacked u, bool aboveHalf, bool half) {
  if (aboveHalf || (half && (u.significand & 1))) {
    if (++u.significand == 0) return {std::uint64_t{1} << 63, u.exponent + 1};
  }
  return u;
}

inline Unpacked multiplyRounded(Unpacked a, Unpacked b) {
  const Uint128 product = static_cast<Uint128>(a.significand) * b.significand;
  auto high = static_cast<std::uint64_t>(product >> 64);
  auto low = static_cast<std::uint64_t>(product);
  int exponent = a.exponent + b.exponent + 64;
  if (!(high >> 63)) {  // the product is in [2^126, 2^127)
    high = (high << 1) | (low >> 63);
    low <<= 1;
    --exponent;
  }
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  return roundedToNearest({high, exponent}, low > kHalf, low == kHalf);
}

// (high:low) / divisor with its remainder; high < divisor, so the quotient fits.
inline std::uint64_t divide128(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                               std::uint64_t& remainder) {
  std::uint64_t quotient;
  asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor) : "cc");
  return quotient;
}

inline Unpacked divideRounded(Unpacked a, Unpacked b) {
  // A dividend of a × 2^63 or a × 2^64, whichever puts the quotient in [2^63, 2^64).
  const bool atLeast = a.significand >= b.significand;
  const std::uint64_t high = atLeast ? a.significand >> 1 : a.significand;
  const std::uint64_t low = atLeast ? a.significand << 63 : 0;
  std::uint64_t remainder;
  const std::uint64_t quotient = divide128(high, low, b.significand, remainder);
  const int exponent = a.exponent - b.exponent - (atLeast ? 63 : 64);
  // remainder / divisor against one half, without overflow.
  const std::uint64_t rest = b.significand - remainder;
  return roundedToNearest({quotient, exponent}, remainder > rest, remainder == rest);
}

// scaleByPowerOfTen for v whose every step stays in the normal range: for
// n > 0, v × 10^n below the largest normal; for n < 0, v / 10^|n| above the
// smallest (the steps lie between v and the result).
[[gnu::always_inline]] inline Unpacked scaleByPowerOfTen(Unpacked v, int n) {
  if (n == 0) return v;
  const unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  // Dividing or multiplying by 10^0 = 1 changes nothing, so those steps go.
  if (n < 0) {
    if (const unsigned small = m % 32) v = divideRounded(v, unpack(kPow10Small[small]));
    if (const unsigned mid = (m / 32) % 16) v = divideRounded(v, unpack(kPow10Mid[mid]));
    if (const unsigned large = m / 512) v = divideRounded(v, unpack(kPow10Large[large]));
  } else {
    if (const unsigned small = m % 32) v = multiplyRounded(v, unpack(kPow10Small[small]));
    if (const unsigned mid = (m / 32) % 16) v = multiplyRounded(v, unpack(kPow10Mid[mid]));
    if (const unsigned large = m / 512) v = multiplyRounded(v, unpack(kPow10Large[large]));
  }
  return v;
}

}  // namespace tavrix
