#include "stats/errors.hpp"

#include <cstdio>

#include "stats/cp932_codec.hpp"

namespace tavrix {

void raiseFault(std::uint32_t code) {
  working::resetEnvironment();
  switch (code) {
    case 0xC0000090:  // invalid operation
    case 0xC0000092:  // stack check
    case 0xC000008F:  // inexact result
      throw EInvalidOp();
    case 0xC000008E:
      throw EZeroDivide();
    case 0xC0000091:
      throw EOverflow();
    case 0xC0000093:  // underflow
    case 0xC000008D:  // denormal operand
      throw EUnderflow();
    case 0xC0000094:
      throw EDivByZero();
    case 0xC0000095:
      throw EIntOverflow();
    case 0xC000008C:
      throw ERangeError();
    case 0xC0000096:
      throw EPrivilege();
    case 0xC00000FD:
      throw EStackOverflow();
    case 0xC000013A:
      throw EControlC();
    default: {
      char text[32];
      std::snprintf(text, sizeof text, "External exception %X", static_cast<unsigned>(code));
      throw EExternalException(text);
    }
  }
}

bool takesFullStop(std::string_view message) noexcept {
  if (message.empty()) return false;
  const std::string_view lastChar = message.substr(cp932::lastCharacterStart(message));
  // Unsigned byte comparison; a two-byte character that starts with "." or
  // above is greater, and every lead byte is above ".".
  const auto first = static_cast<unsigned char>(lastChar[0]);
  return first > '.' || (first == '.' && lastChar.size() > 1);
}

std::string withFullStop(std::string_view message) {
  std::string text(message);
  if (takesFullStop(message)) text += '.';
  return text;
}

}  // namespace tavrix
