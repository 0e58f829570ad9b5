// Number parsing on arbitrary bytes.
//
// Input: one mode byte, then the text. Bit 7 of the mode byte picks the
// decimal separator ("," when set, "." otherwise); bits 0-6 make the caller's
// x87 control word where the x87 implementation is used (see Caller).
//
// Checked for every text:
// - the outcome is a value or EConvertError, whose message holds the whole
//   text unchanged; nothing else is thrown;
// - the caller's control word is back afterwards and the status flags are
//   clear, and no trap fires even with the caller's traps unmasked;
// - the outcome does not depend on the caller's rounding or precision;
// - the outcome agrees with an independent reading of the syntax: a text
//   that breaks it is rejected; a text that keeps it gives a value of the
//   expected sign and magnitude, or is rejected when its digits or its value
//   go beyond the working format (a narrow band at the limit may go either
//   way);
// - the value formats to a text that number formatting may give.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "stats/errors.hpp"
#include "stats/number_text.hpp"
#include "stats/pow10.hpp"
#include "stats/working/working.hpp"

namespace {

using tavrix::Working;
using tavrix::fuzz::Caller;
using tavrix::fuzz::check;
using tavrix::fuzz::isDigit;

// What the syntax alone says about a text.
struct Reading {
  bool valid = false;       // keeps the syntax
  bool negative = false;    // a "-" sign
  std::int64_t digits = 0;  // digits from the first non-zero one, both parts
  std::int64_t scale = 0;   // exponent minus fraction digits
};

Reading read(std::string_view text, char separator) {
  Reading r;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) r.negative = text[i++] == '-';
  bool consumed = false;
  std::int64_t fraction = 0;
  auto digit = [&](char c) {
    if (r.digits > 0 || c != '0') ++r.digits;
    consumed = true;
  };
  while (i < n && isDigit(text[i])) digit(text[i++]);
  if (i < n && text[i] == separator) {
    ++i;
    consumed = true;
    while (i < n && isDigit(text[i])) {
      digit(text[i++]);
      ++fraction;
    }
  }
  if (!consumed) return r;
  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    while (i < n && exponent < 500 && isDigit(text[i]))
      exponent = exponent * 10 + (text[i++] - '0');
    if (negative) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  r.valid = i == n;
  r.scale = exponent - fraction;
  return r;
}

struct Outcome {
  std::optional<Working> value;
  std::string message;
};

Outcome parseAs(std::string_view text, int callersBits) {
  Outcome out;
  Caller caller(callersBits);
  try {
    out.value = tavrix::parseNumber(text);
  } catch (const tavrix::EConvertError& error) {
    out.message = error.message();
  }
  caller.checkGivenBack(text);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = (data[0] & 0x80) ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  tavrix::setDecimalSeparator(separator);

  const Outcome fuzzed = parseAs(text, data[0] & 0x7F);
  const Outcome plain = parseAs(text, Caller::kProgram);
  check(fuzzed.value.has_value() == plain.value.has_value() &&
            (!plain.value || tavrix::fuzz::sameBits(*fuzzed.value, *plain.value)),
        "the caller's control word changed the result", text);

  if (!plain.value) {
    check(plain.message == "'" + std::string(text) + "' is not a valid floating point value",
          "message does not hold the whole text", text);
  }

  const Reading r = read(text, separator);
  if (!r.valid) {
    check(!plain.value, "a text that breaks the syntax was accepted", text);
    return 0;
  }
  const std::int64_t magnitude = r.digits - 1;  // 10^magnitude <= digits read < 10^(magnitude+1)
  const std::int64_t exponent = magnitude + r.scale;
  if (r.digits > 0 && (magnitude >= 4933 || (r.scale > -5120 && exponent >= 4933))) {
    check(!plain.value, "a value beyond the working format was accepted", text);
    return 0;
  }
  if (r.digits > 0 && (magnitude >= 4932 || (r.scale > -5120 && exponent >= 4932)))
    return 0;  // at the limit either outcome is right
  check(plain.value.has_value(), "a well-formed text within the working format was rejected", text);

  const Working v = *plain.value;
  check(v.isFinite(), "not a finite value", text);
  check(v.signBit() == r.negative, "wrong sign", text);
  if (r.digits == 0 || r.scale <= -5120 || exponent <= -4953) {
    check(v.isZero(), "should be zero", text);
  } else if (exponent >= -4900) {
    // Every step rounds to 64 bits; thousands of steps stay well inside 1e-12.
    const Working low =
        tavrix::pow10::scaleByPowerOfTen(Working::fromInt(1), static_cast<int>(exponent));
    const Working magnitude = v.signBit() ? -v : v;
    check(magnitude >= low * Working::fromDouble(1 - 1e-12) &&
              magnitude <= Working::fromInt(10) * low * Working::fromDouble(1 + 1e-12),
          "magnitude out of range", text);
  }

  char shown[tavrix::kMaxNumberText];
  const std::size_t length = tavrix::formatNumber(v, shown);
  tavrix::fuzz::checkNumberText({shown, length}, v, separator);
  return 0;
}
