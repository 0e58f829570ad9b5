// Number parsing: blanks, one sign, digits with an optional decimal
// separator, an optional exponent, blanks. Every step is rounded to the
// working format, in the order the digits are read.
#include <algorithm>
#include <cstdint>

#include "stats/errors.hpp"
#include "stats/number_text.hpp"
#include "stats/pow10.hpp"
#include "stats/working/working.hpp"

namespace tavrix {
namespace {

constexpr bool isDigit(unsigned char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}

const char* skipBlanks(const char* p, const char* end) {
  while (p != end && *p == ' ') ++p;
  return p;
}

// A text with the syntax of a number: sign, digits, the count of those after
// the separator, and the exponent.
struct Scanned {
  bool negative;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  int exponent;
  // The digits as an integer; exact when there are at most 19 of them.
  std::uint64_t digitValue;
};

// Reads digits from p on, adding them to value (wrapping past 19 digits).
std::string_view readDigits(const char*& p, const char* end, std::uint64_t& value) {
  const char* const start = p;
  for (; p != end && isDigit(static_cast<unsigned char>(*p)); ++p)
    value = value * 10 + static_cast<unsigned char>(*p - '0');
  return {start, static_cast<std::size_t>(p - start)};
}

// Returns false when the text breaks the syntax.
bool scan(std::string_view text, char separator, Scanned& scanned) {
  const char* const end = text.data() + text.size();
  const char* p = skipBlanks(text.data(), end);

  scanned.negative = false;
  if (p != end && (*p == '+' || *p == '-')) scanned.negative = *p++ == '-';

  scanned.digitValue = 0;
  scanned.integerDigits = readDigits(p, end, scanned.digitValue);
  bool consumed = !scanned.integerDigits.empty();
  scanned.fractionDigits = {};
  if (p != end && *p == separator) {
    ++p;
    consumed = true;
    scanned.fractionDigits = readDigits(p, end, scanned.digitValue);
  }
  if (!consumed) return false;

  int exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    // The digits stop right after the one that brings the exponent to 500
    // or more; a digit left over then makes the text invalid below.
    while (p != end && exponent < 500 && isDigit(static_cast<unsigned char>(*p)))
      exponent = exponent * 10 + (*p++ - '0');
    if (negativeExponent) exponent = -exponent;
  }
  scanned.exponent = exponent;
  return skipBlanks(p, end) == end;
}

// The power of ten the digits are scaled by. Below -5120 the scaling gives
// zero anyway; clamping keeps the count in int even for huge texts.
int scaleOf(const Scanned& s) {
  const auto fraction = static_cast<std::int64_t>(s.fractionDigits.size());
  return static_cast<int>(std::max<std::int64_t>(s.exponent - fraction, -5120));
}

// When the digits fit in 64 bits they are read exactly at once, and only the
// scaling rounds: the same bits as reading them one by one. This is the
// common case, and it computes with the software type in every build: with
// the x87 that needs no control word and raises no status flag.
bool valueFromShortDigits(const Scanned& s, Working& result) {
  if (s.integerDigits.size() + s.fractionDigits.size() > 19) return false;
  const working::SoftExtended v =
      pow10::scaleByPowerOfTen(working::SoftExtended::fromUnsigned(s.digitValue), scaleOf(s));
  if (v.isInf()) return false;
  result = working::fromSoftware(s.negative ? -v : v);
  return true;
}

// Every digit goes through v ← v × 10 + d in the working format, rounded at
// each step; then the scaling. Returns false when a step goes beyond the
// working format. Runs inside a ConversionArithmetic.
bool valueStepwise(const Scanned& s, Working& result) {
  const Working ten = Working::fromInt(10);
  Working v;
  for (const std::string_view digits : {s.integerDigits, s.fractionDigits})
    for (const char digit : digits) {
      v *= ten;
      v += Working::fromInt(digit - '0');
    }
  if (v.isInf()) return false;
  v = pow10::scaleByPowerOfTen(v, scaleOf(s));
  if (v.isInf()) return false;
  result = s.negative ? -v : v;
  return true;
}

[[noreturn, gnu::cold]] void raiseConvertError(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 40);
  message += '\'';
  message += text;
  message += "' is not a valid floating point value";
  throw EConvertError(std::move(message));
}

}  // namespace

Working parseNumber(std::string_view text) {
  const working::ConversionStatus status;
  Scanned scanned;
  if (scan(text, decimalSeparator(), scanned)) {
    Working result;
    if (valueFromShortDigits(scanned, result)) return result;
    bool valid;
    {
      const working::ConversionArithmetic arithmetic;
      valid = valueStepwise(scanned, result);
    }
    if (valid) return result;
  }
  raiseConvertError(text);
}

}  // namespace tavrix
