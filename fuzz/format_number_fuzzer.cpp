// Number formatting of any 64-bit pattern taken as a double, and count
// formatting of any 32-bit pattern.
//
// Input: 8 bytes, the double's bits in little-endian order (missing bytes
// are zero), then an optional mode byte: bit 7 picks the separator ("," when
// set), bits 0-6 make the caller's x87 control word.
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
#include "stats/fpu.hpp"
#include "stats/number_text.hpp"

namespace {

using tavrix::fuzz::check;

std::string format(long double v, std::uint16_t callers) {
  const auto buffer = std::make_unique<char[]>(tavrix::kMaxNumberText);
  tavrix::fpu::clearStatus();
  tavrix::fpu::loadControlWord(callers);
  const std::size_t length = tavrix::formatNumber(v, buffer.get());
  const std::uint16_t after = tavrix::fpu::controlWord();
  const std::uint16_t flags = tavrix::fpu::exceptionFlags();
  tavrix::fpu::resetToDefault();
  const std::string text(buffer.get(), std::min(length, tavrix::kMaxNumberText));
  check(length <= tavrix::kMaxNumberText, "longer than 23 bytes", text);
  check(after == callers, "the caller's control word was not given back", text);
  check(flags == 0, "status flags left set", text);
  return text;
}

void checkDouble(double d, std::uint8_t mode, char separator) {
  const std::string text = format(d, tavrix::fpu::kDefaultControlWord);
  check(format(d, tavrix::fuzz::callersControlWord(mode & 0x7F)) == text,
        "the caller's control word changed the text", text);
  tavrix::fuzz::checkNumberText(text, d, separator);
  if (!std::isfinite(d)) return;

  long double parsed = 0;
  try {
    parsed = tavrix::parseNumber(text);
  } catch (const tavrix::EConvertError&) {
    tavrix::fuzz::fail("the text of a double does not parse", text);
  }
  const double stored = static_cast<double>(parsed);
  if (std::isinf(stored)) {
    const std::string largest = std::string("1") + separator + "79769313486232E308";
    check(text == largest || text == "-" + largest, "the text parses beyond the double range",
          text);
    return;
  }
  check(format(stored, tavrix::fpu::kDefaultControlWord) == text,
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
