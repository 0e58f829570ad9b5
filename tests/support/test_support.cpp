#include "tests/support/test_support.hpp"

#include <cstdlib>
#include <string_view>

#include "stats/cp932_codec.hpp"

namespace tavrix::testing {

std::string sjis(const char* utf8) {
  return cp932::fromUtf8(utf8);
}

bool skipsFail() {
  const char* setting = std::getenv("TAVRIX_NO_SKIPS");
  return setting != nullptr && std::string_view(setting) == "1";
}

}  // namespace tavrix::testing

#include <gtest/gtest.h>

#include "stats/working/environment.hpp"

// The tests run in the floating-point environment the program starts with.
int main(int argc, char** argv) {
  tavrix::working::resetEnvironment();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
