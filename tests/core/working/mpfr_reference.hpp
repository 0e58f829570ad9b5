// GNU MPFR as the reference for the software working format: 64-bit
// precision with the format's exponent range, results denormalized by
// mpfr_subnormalize, so that every operation is correctly rounded exactly as
// the format rounds. It runs on every processor.
#pragma once

#include <gmp.h>
#include <mpfr.h>
#include <cstdint>  // first: mpfr.h declares its intmax_t functions only after it

#include <limits>

#include "stats/working/bit_cast.hpp"
#include "tests/support/working_differential.hpp"

namespace tavrix::working::testing {

class MpfrReference {
 public:
  MpfrReference() {
    // MPFR writes x = m × 2^e with m in [1/2, 1): the largest finite value
    // is (1 - 2^-64) × 2^16384 and the smallest subnormal 2^-16445 =
    // 1/2 × 2^-16444.
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
    mpfr_inits2(64, a_, b_, r_, scratch_, static_cast<mpfr_ptr>(nullptr));
  }
  ~MpfrReference() {
    mpfr_clears(a_, b_, r_, scratch_, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
  }
  MpfrReference(const MpfrReference&) = delete;
  MpfrReference& operator=(const MpfrReference&) = delete;

  Outcome operator()(const Case& c) {
    load(a_, c.a);
    load(b_, c.b);
    int ternary = 0;
    switch (c.op) {
      case Operation::add:
        ternary = mpfr_add(r_, a_, b_, MPFR_RNDN);
        break;
      case Operation::subtract:
        ternary = mpfr_sub(r_, a_, b_, MPFR_RNDN);
        break;
      case Operation::multiply:
        ternary = mpfr_mul(r_, a_, b_, MPFR_RNDN);
        break;
      case Operation::divide:
        ternary = mpfr_div(r_, a_, b_, MPFR_RNDN);
        break;
      case Operation::squareRoot:
        ternary = mpfr_sqrt(r_, a_, MPFR_RNDN);
        break;
      case Operation::toDouble:
        return outcomeOf(mpfr_get_d(a_, MPFR_RNDN));
      case Operation::roundToInt64: {
        mpfr_rint(r_, a_, MPFR_RNDN);  // ties to even
        if (!mpfr_number_p(r_) || !mpfr_fits_intmax_p(r_, MPFR_RNDN))
          return outcomeOf(std::numeric_limits<std::int64_t>::min());
        return outcomeOf(static_cast<std::int64_t>(mpfr_get_sj(r_, MPFR_RNDN)));
      }
      case Operation::compare:
        return comparisonOutcome(mpfr_equal_p(a_, b_), !mpfr_equal_p(a_, b_), mpfr_less_p(a_, b_),
                                 mpfr_lessequal_p(a_, b_), mpfr_greater_p(a_, b_),
                                 mpfr_greaterequal_p(a_, b_));
      case Operation::fromDouble:
        ternary = mpfr_set_d(r_, tavrix::bitCast<double>(c.a.significand), MPFR_RNDN);
        break;
      case Operation::fromInt:
        ternary = mpfr_set_sj(r_, static_cast<std::int64_t>(c.a.significand), MPFR_RNDN);
        break;
    }
    mpfr_subnormalize(r_, ternary, MPFR_RNDN);
    return outcomeOf(store(r_));
  }

 private:
  void load(mpfr_ptr x, const ExtendedBits& v) {
    const int sign = v.negative ? -1 : 1;
    if (v.exponent == kMaxExponent) {
      if (v.significand == kIntegerBit)
        mpfr_set_inf(x, sign);
      else
        mpfr_set_nan(x);
    } else if (v.significand == 0) {
      mpfr_set_zero(x, sign);
    } else {
      // significand × 2^(e - bias - 63), e = 1 for subnormals: exact.
      mpfr_set_uj(x, v.significand, MPFR_RNDN);
      mpfr_mul_2si(x, x, (v.exponent == 0 ? 1 : v.exponent) - kExponentBias - 63, MPFR_RNDN);
      if (v.negative) mpfr_neg(x, x, MPFR_RNDN);
    }
  }

  ExtendedBits store(mpfr_srcptr x) {
    const bool negative = mpfr_signbit(x) != 0;
    if (mpfr_nan_p(x)) return {negative, kMaxExponent, kIntegerBit | kQuietBit};
    if (mpfr_inf_p(x)) return {negative, kMaxExponent, kIntegerBit};
    if (mpfr_zero_p(x)) return {negative, 0, 0};
    // |x| = m × 2^e: the significand is m × 2^64, and e + 16382 the biased
    // exponent, which below 1 means a subnormal.
    const mpfr_exp_t e = mpfr_get_exp(x);
    mpfr_abs(scratch_, x, MPFR_RNDN);
    mpfr_set_exp(scratch_, 64);
    std::uint64_t significand = mpfr_get_uj(scratch_, MPFR_RNDN);
    long exponent = e + 16382;
    if (exponent <= 0) {
      significand >>= 1 - exponent;
      exponent = 0;
    }
    return {negative, static_cast<std::uint16_t>(exponent), significand};
  }

  mpfr_t a_, b_, r_, scratch_;
};

}  // namespace tavrix::working::testing
