// Powers of ten in the working format, and scaling by them.
#pragma once

#include <array>

#include "working_format.hpp"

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

}  // namespace tavrix
