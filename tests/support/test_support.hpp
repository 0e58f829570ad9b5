// Helpers shared by the statistics tests.
#pragma once

#include <string>

#include "stats/number_text.hpp"

namespace tavrix::testing {

// Sets the decimal separator for the lifetime of a test and puts "." back.
class SeparatorScope {
 public:
  explicit SeparatorScope(char separator) { setDecimalSeparator(separator); }
  ~SeparatorScope() { setDecimalSeparator('.'); }
};

// Code page 932 bytes of a UTF-8 literal, for readable expectations.
std::string sjis(const char* utf8);

// Whether a test that cannot run on this machine fails rather than skips:
// ./test sets TAVRIX_NO_SKIPS=1, where the machine has all the tests need.
bool skipsFail();

}  // namespace tavrix::testing

// Skips the running test for REASON, or fails it under TAVRIX_NO_SKIPS=1.
#define TAVRIX_CANNOT_RUN_HERE(reason)                                     \
  do {                                                                     \
    if (::tavrix::testing::skipsFail())                                    \
      GTEST_FAIL() << "cannot run here (TAVRIX_NO_SKIPS=1): " << (reason); \
    GTEST_SKIP() << (reason);                                              \
  } while (false)
