// The 128-bit integer steps of the software working format: a full 64 × 64
// product and a 128 / 64 division. Through unsigned __int128 where the
// compiler has it; otherwise (or with TAVRIX_FORCE_PORTABLE_128, so that the
// fallback can be tested on any machine) in 32-bit halves.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SIZEOF_INT128__) && !defined(TAVRIX_FORCE_PORTABLE_128)
#define TAVRIX_HAVE_INT128 1
#else
#define TAVRIX_HAVE_INT128 0
#endif

namespace tavrix::working {

// high × 2^64 + low.
struct Uint128 {
  std::uint64_t high;
  std::uint64_t low;
};

#if TAVRIX_HAVE_INT128
__extension__ typedef unsigned __int128 NativeUint128;
#endif

// a × b, exactly.
constexpr Uint128 multiply64(std::uint64_t a, std::uint64_t b) {
#if TAVRIX_HAVE_INT128
  const NativeUint128 product = static_cast<NativeUint128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  // Schoolbook on 32-bit halves; middle sums each stay below 2^64.
  const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highHigh = aHigh * bHigh;
  const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFFu) + lowHigh;
  return {highHigh + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & 0xFFFFFFFFu)};
#endif
}

// (high × 2^64 + low) / divisor and its remainder, for a normalized divisor
// (top bit set) and high < divisor, so that the quotient fits 64 bits.
constexpr std::uint64_t divide128(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                  std::uint64_t& remainder) {
#if TAVRIX_HAVE_INT128
  const NativeUint128 dividend = (static_cast<NativeUint128>(high) << 64) | low;
  const auto quotient = static_cast<std::uint64_t>(dividend / divisor);
  remainder = static_cast<std::uint64_t>(dividend - static_cast<NativeUint128>(quotient) * divisor);
  return quotient;
#else
  // Two steps of schoolbook division in base 2^32 (Knuth's algorithm D for
  // a two-digit divisor, already normalized): each estimates a 32-bit digit
  // from the top two digits of the partial remainder and the top digit of
  // the divisor, which overshoots by at most 2, and corrects it.
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const std::uint64_t divisorHigh = divisor >> 32, divisorLow = divisor & 0xFFFFFFFFu;
  const std::uint64_t lowHigh = low >> 32, lowLow = low & 0xFFFFFFFFu;

  auto digit = [&](std::uint64_t top, std::uint64_t next, std::uint64_t& rest) {
    // (top × 2^32 + next) / divisor, where top < divisor: one 32-bit digit.
    std::uint64_t q = top / divisorHigh;
    std::uint64_t r = top - q * divisorHigh;
    while (q >= kBase || q * divisorLow > ((r << 32) | next)) {
      --q;
      r += divisorHigh;
      if (r >= kBase) break;
    }
    rest = (top << 32) + next - q * divisor;  // mod 2^64; the true value is below divisor
    return q;
  };
  std::uint64_t partial;
  const std::uint64_t q1 = digit(high, lowHigh, partial);
  const std::uint64_t q0 = digit(partial, lowLow, remainder);
  return (q1 << 32) | q0;
#endif
}

// Number of leading zero bits of a non-zero value.
constexpr int leadingZeros(std::uint64_t v) {
  return std::countl_zero(v);
}

}  // namespace tavrix::working
