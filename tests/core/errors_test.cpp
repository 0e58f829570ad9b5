/*
 * Checks how errors become the text and class name shown to a user. Three steps are tested apart:
 * the full stop added to a message, the turning of a numeric fault code into a typed exception,
 * and the description drawn from a caught error of whatever type. Expected texts are in code page
 * 932, so literals with Japanese go through sjis first. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "stats/error_description.hpp"
#include "stats/errors.hpp"
#include "tests/support/test_support.hpp"

namespace {

using tavrix::withFullStop;
using tavrix::testing::sjis;

// The last character is compared with "." (2E) as a whole character, not as a byte. So "-" (2D)
// and "!" (21) end a message as it is, while "/" (2F) gets a stop. A two-byte character ranks
// above 2E, which is why even the Japanese full stop is followed by ".". An empty message stays
// empty.
TEST(ErrorBoxText, FullStopUnlessTheLastCharacterIsAtMostAPoint) {
  const std::pair<std::string, std::string> cases[] = {
      {"Invalid floating point operation", "Invalid floating point operation."},
      {"ends.", "ends."},
      {"ends)", "ends)"},
      {"ends!", "ends!"},
      {"ends-", "ends-"},
      {"ends ", "ends "},
      {"ends/", "ends/."},
      {"ends7", "ends7."},
      {"", ""},
      {sjis("終わり。"), sjis("終わり。") + "."},
      {"'\x83\x5C'", "'\x83\x5C'"},  // the closing apostrophe is a character of its own
      {"\x83\x5C", "\x83\x5C."},     // second byte 5C does not decide
      {"x\x81\x40", "x\x81\x40."},
      {"\x01", "\x01"},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(withFullStop(message), shown) << message;
}

TEST(FaultMapping, ClassesAndMessages) {
  struct Case {
    std::uint32_t code;
    const char* className;
    const char* message;
  };
  // Several codes may share a class and message. The last two rows have no class of their own: the
  // message then carries the code in upper-case hexadecimal without leading zeros, so 0x1F reads
  // "1F".
  const Case cases[] = {
      {0xC0000090, "EInvalidOp", "Invalid floating point operation"},
      {0xC0000092, "EInvalidOp", "Invalid floating point operation"},
      {0xC000008F, "EInvalidOp", "Invalid floating point operation"},
      {0xC000008E, "EZeroDivide", "Floating point division by zero"},
      {0xC0000091, "EOverflow", "Floating point overflow"},
      {0xC0000093, "EUnderflow", "Floating point underflow"},
      {0xC000008D, "EUnderflow", "Floating point underflow"},
      {0xC0000094, "EDivByZero", "Division by zero"},
      {0xC0000095, "EIntOverflow", "Integer overflow"},
      {0xC000008C, "ERangeError", "Range check error"},
      {0xC0000096, "EPrivilege", "Privileged instruction"},
      {0xC00000FD, "EStackOverflow", "Stack overflow"},
      {0xC000013A, "EControlC", "Control-C hit"},
      {0xE0000001, "EExternalException", "External exception E0000001"},
      {0x1F, "EExternalException", "External exception 1F"},
  };
  for (const auto& c : cases) {
    try {
      tavrix::raiseFault(c.code);
    } catch (const tavrix::EExternal& error) {
      EXPECT_STREQ(error.className(), c.className);
      EXPECT_EQ(error.message(), c.message);
    }
  }
}

}  // namespace

namespace {

TEST(ErrorDescription, NamesEveryKindOfError) {
  struct Case {
    // An exception_ptr lets one table hold unrelated types, even a thrown int, and null for no
    // error at all.
    std::exception_ptr error;
    const char* className;
    std::string message;
    // True just for EAbort among these rows.
    bool silent;
  };
  const Case cases[] = {
      {std::make_exception_ptr(tavrix::EOverflow()), "EOverflow", "Floating point overflow", false},
      {std::make_exception_ptr(tavrix::EAbort("quiet")), "EAbort", "quiet", true},
      {std::make_exception_ptr(std::bad_alloc()), "EOutOfMemory", "Out of memory", false},
      // A foreign error's what() is UTF-8 and its class its C++ type.
      {std::make_exception_ptr(std::runtime_error("ディスク full")), "std::runtime_error",
       tavrix::testing::sjis("ディスク full"), false},
      {std::make_exception_ptr(42), "unknown", "An unknown error occurred", false},
      {nullptr, "unknown", "An unknown error occurred", false},
  };
  for (const Case& c : cases) {
    const tavrix::ErrorDescription description(c.error);
    EXPECT_EQ(description.className(), c.className);
    EXPECT_EQ(description.message(), c.message) << c.className;
    EXPECT_EQ(description.silent(), c.silent) << c.className;
  }
}

// A long message is not copied: the description refers into the error.
TEST(ErrorDescription, RefersToTheMessageOfTheError) {
  const auto error = std::make_exception_ptr(tavrix::EConvertError(std::string(1 << 20, 'a')));
  const tavrix::ErrorDescription description(error);
  try {
    std::rethrow_exception(error);
  } catch (const tavrix::Exception& raised) {
    // Comparing addresses, not text, is the point: a copy would hold equal letters at another
    // address. The error pointer outlives the description, which keeps the message's storage
    // alive.
    EXPECT_EQ(description.message().data(), raised.message().data());
  }
}

}  // namespace
