// The decimal exponent of a working-format value, estimated from its binary
// exponent in integers; number formatting corrects the estimate.
#pragma once

namespace tavrix {

// The smallest and largest binary exponent e (2^e <= |v| < 2^(e+1)) of a
// finite non-zero working-format value: the smallest subnormal and the
// largest normal.
inline constexpr int kMinBinaryExponent = -16445;
inline constexpr int kMaxBinaryExponent = 16383;

// An estimate of f = floor(e × log10(2)) for kMinBinaryExponent <= e <=
// kMaxBinaryExponent: 19728 / 2^16 = 0.30102539 lies just below log10(2) =
// 0.30102999..., so the estimate is f or f - 1 for e >= 0 and f or f + 1 for
// e < 0 (the error |e| × 4.6e-6 stays below 0.08). It is f for |e| <= 680 and
// one off at 1,241 exponents beyond. |e × 19728| < 2^29 fits in an int.
constexpr int decimalExponentEstimate(int binary) {
  return (binary * 19728) >> 16;
}

}  // namespace tavrix
