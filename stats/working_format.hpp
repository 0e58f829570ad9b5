// The working format: the x87 80-bit extended format, reached through long double.
#pragma once

#include <cfloat>
#include <limits>

namespace tavrix {

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended format (64 significand bits)");
static_assert(std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the x87 80-bit extended format (15-bit exponent)");
static_assert(std::numeric_limits<double>::is_iec559, "double must be IEEE 754 binary64");

// Every computation of a run, of parsing and of formatting is carried out in this type.
using Working = long double;

}  // namespace tavrix
