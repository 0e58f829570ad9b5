// Number formatting of any 64-bit pattern taken as a double, and count
// formatting of any 32-bit pattern.
//
// Input: 8 bytes, the double's bits in little-endian order (missing bytes
// are zero), then an optional mode byte: bit 7 picks the separator ("," when
// set), bits 0-6 make the caller's x87 control word where the x87
// implementation is used (see Caller).
//
// Checked: the text fits the 23 bytes it is given (an exact heap buffer, so
// that ASan sees any byte written past it) and has a layout that number
// formatting may give; it does not depend on the caller's control word,
// which is back afterwards; and for finite doubles, parsing the text and
// rounding to double gives a value that formats to the same text again. The
// only exception is the largest doubles, whose text 1.79769313486232E308
// lies beyond the double range. Count formatting of the first four bytes
// gives the decimal digits of the 32-bit integer.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "stats/errors.hpp"
#include "stats/number_text.hpp"
#include "stats/working/working.hpp"

namespace {

using tavrix::fuzz::Caller;
using tavrix::fuzz::check;

std::string format(double v, int callersBits) {
  const auto buffer = std::make_unique<char[]>(tavrix::kMaxNumberText);
  tavrix::fuzz::Caller caller(callersBits);
  const std::size_t length = tavrix::formatNumber(v, buffer.get());
  const std::string text(buffer.get(), std::min(length, tavrix::kMaxNumberText));
  caller.checkGivenBack(text);
  check(length <= tavrix::kMaxNumberText, "longer than 23 bytes", text);
  return text;
}

void checkDouble(double d, std::uint8_t mode, char separator) {
  const std::string text = format(d, Caller::kProgram);
  check(format(d, mode & 0x7F) == text, "the caller's control word changed the text", text);
  tavrix::fuzz::checkNumberText(text, tavrix::Working::fromDouble(d), separator);
  if (!std::isfinite(d)) return;

  tavrix::Working parsed;
  try {
    parsed = tavrix::parseNumber(text);
  } catch (const tavrix::EConvertError&) {
    tavrix::fuzz::fail("the text of a double does not parse", text);
  }
  const double stored = parsed.toDouble();
  if (std::isinf(stored)) {
    const std::string largest = std::string("1") + separator + "79769313486232E308";
    check(text == largest || text == "-" + largest, "the text parses beyond the double range",
          text);
    return;
  }
  check(format(stored, Caller::kProgram) == text,
        "format, parse, round to double and format again gives another text", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[8] = {};
  std::memcpy(bytes, data, std::min<std::size_t>(size, 8));
  const std::uint8_t mode = size > 8 ? data[8] : 0;
  const char separator = (mode & 0x80) ? ',' : '.';
  tavrix::setDecimalSeparator(separator);

  std::int32_t count;
  std::memcpy(&count, bytes, sizeof count);
  check(tavrix::formatCount(count) == std::to_string(count), "count formatting",
        std::to_string(count));

  double d;
  std::memcpy(&d, bytes, sizeof d);
  // The pattern and its two neighbours.
  for (const double v : {d, std::nextafter(d, -INFINITY), std::nextafter(d, INFINITY)})
    checkDouble(v, mode, separator);
  return 0;
}
