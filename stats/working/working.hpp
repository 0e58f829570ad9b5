// The working format the core computes in, chosen when the program is
// configured (TAVRIX_WORKING_FORMAT): the x87's own 80-bit arithmetic
// (X87Extended) or the same format computed in integers (SoftExtended). Both
// give the same bits for every operation, so every build gives the same
// digits. Parsing, formatting and the run use only what this header names.
#pragma once

#include <string_view>

#include "stats/working/extended_bits.hpp"
#include "stats/working/soft_extended.hpp"

#if !defined(TAVRIX_WORKING_X87) || !defined(TAVRIX_HAVE_X87)
#error "TAVRIX_WORKING_X87 and TAVRIX_HAVE_X87 come from stats/CMakeLists.txt"
#endif
#if TAVRIX_HAVE_X87
#include "stats/working/x87_environment.hpp"
#include "stats/working/x87_extended.hpp"
#endif

namespace tavrix {
namespace working {

#if TAVRIX_WORKING_X87

using Selected = X87Extended;
inline constexpr std::string_view kImplementationName = "x87";

// Held by a conversion for its whole call: the status flags are clear when it
// returns or throws.
using ConversionStatus = x87::StatusClearedOnExit;

// Held while a conversion computes in the working type: precision 64 bits,
// rounding to nearest, whatever the caller had; the caller's control word
// comes back afterwards.
using ConversionArithmetic = x87::ConversionScope;

#else

using Selected = SoftExtended;
inline constexpr std::string_view kImplementationName = "software";

// The software format uses no hardware floating-point state, so there is
// nothing to keep or give back.
class ConversionStatus {
 public:
  ConversionStatus() noexcept {}
};
class ConversionArithmetic {
 public:
  ConversionArithmetic() noexcept {}
};

#endif

}  // namespace working

// Every computation of a run, of parsing and of formatting is carried out in
// this type.
using Working = working::Selected;

namespace working {

// The common conversions compute in integers with the software type in every
// build (with the x87 that spares the control word and the status flags);
// this carries their result into Working.
inline Working fromSoftware(const SoftExtended& v) {
#if TAVRIX_WORKING_X87
  return Working::fromBits(v.bits());
#else
  return v;
#endif
}

}  // namespace working
}  // namespace tavrix
