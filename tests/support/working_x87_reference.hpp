// The x87 itself as the reference for the software working format: each
// operation carried out on long double, which on x86 is the 80-bit extended
// format, at 64-bit precision, rounding to nearest, every exception masked.
// TAVRIX_HAVE_X87_REFERENCE says whether this machine has it.
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && defined(__LDBL_MANT_DIG__) && \
    __LDBL_MANT_DIG__ == 64
#define TAVRIX_HAVE_X87_REFERENCE 1
#else
#define TAVRIX_HAVE_X87_REFERENCE 0
#endif

#if TAVRIX_HAVE_X87_REFERENCE

#include <cmath>
#include <cstdint>
#include <cstring>

#include "stats/working/bit_cast.hpp"
#include "stats/working/x87_environment.hpp"
#include "tests/support/working_differential.hpp"

namespace tavrix::working::testing {

// Precision 64 bits, rounding to nearest, all exceptions masked, for the
// lifetime of the object; the caller's control word afterwards.
class X87Environment {
 public:
  X87Environment() : saved_(x87::controlWord()) { x87::loadControlWord(0x037F); }
  ~X87Environment() { x87::loadControlWord(saved_); }
  X87Environment(const X87Environment&) = delete;
  X87Environment& operator=(const X87Environment&) = delete;

 private:
  std::uint16_t saved_;
};

// The x86 memory image of long double is the format's little-endian image
// (followed by padding).
inline long double toLongDouble(const ExtendedBits& v) {
  const ExtendedImage image = toImage(v);
  long double x = 0;
  std::memcpy(&x, image.data(), image.size());
  return x;
}

inline ExtendedBits bitsOf(long double x) {
  ExtendedImage image;
  std::memcpy(image.data(), &x, image.size());
  return fromImage(image);
}

// Call inside an X87Environment.
inline Outcome x87Outcome(const Case& c) {
  const long double a = toLongDouble(c.a), b = toLongDouble(c.b);
  switch (c.op) {
    case Operation::add:
      return outcomeOf(bitsOf(a + b));
    case Operation::subtract:
      return outcomeOf(bitsOf(a - b));
    case Operation::multiply:
      return outcomeOf(bitsOf(a * b));
    case Operation::divide:
      return outcomeOf(bitsOf(a / b));
    case Operation::squareRoot:
      return outcomeOf(bitsOf(std::sqrt(a)));
    case Operation::toDouble:
      return outcomeOf(static_cast<double>(a));
    // llrint on long double is the x87's integer store: ties to even under
    // this control word, the integer indefinite for what does not fit.
    case Operation::roundToInt64:
      return outcomeOf(static_cast<std::int64_t>(std::llrint(a)));
    case Operation::compare:
      return comparisonOutcome(a == b, a != b, a<b, a <= b, a> b, a >= b);
    case Operation::fromDouble: {
      const long double x = tavrix::bitCast<double>(c.a.significand);
      return outcomeOf(bitsOf(x));
    }
    case Operation::fromInt: {
      const long double x = static_cast<std::int64_t>(c.a.significand);
      return outcomeOf(bitsOf(x));
    }
  }
  return {};
}

}  // namespace tavrix::working::testing

#endif  // TAVRIX_HAVE_X87_REFERENCE
