/*
 * Converts UTF-8 literals to CP932 strings for tests, delegating to the codec.
 */
#include "test_support.hpp"

#include "cp932_codec.hpp"

namespace tavrix::testing {

std::string sjis(const char* utf8) {
  return cp932::fromUtf8(utf8);
}

}  // namespace tavrix::testing
