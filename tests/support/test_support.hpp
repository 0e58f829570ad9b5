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

}  // namespace tavrix::testing
