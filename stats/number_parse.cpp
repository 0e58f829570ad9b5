// Number parsing: blanks, one sign, digits with an optional decimal
// separator, an optional exponent, blanks. Every step is rounded to the
// working format, in the order the digits are read.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "stats/errors.hpp"
#include "stats/fpu.hpp"
#include "stats/number_text.hpp"
#include "stats/pow10.hpp"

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

// The common case goes without the x87: when the digits fit in 64 bits (no
// rounding while reading them) and every scaling step stays in the normal
// range, the scaling in integer registers gives the same bits, raises no
// status flag and needs no control word.
constexpr int kMaxIntegerScale = 4000;  // 2^64 × 10^4000 and 10^-4000 are normal

bool valueInIntegers(const Scanned& s, Working& result) {
  const int scale = scaleOf(s);
  if (s.integerDigits.size() + s.fractionDigits.size() > 19 || scale < -kMaxIntegerScale ||
      scale > kMaxIntegerScale)
    return false;
  if (s.digitValue == 0) {
    result = s.negative ? -0.0L : 0.0L;
  } else {
    result = pack(scaleByPowerOfTen(unpackInteger(s.digitValue), scale), s.negative);
  }
  return true;
}

// Every digit goes through v ← v × 10 + d in the working format, rounded at
// each step; then the scaling. Returns false when a step goes beyond the
// working format. Runs inside a ConversionScope.
bool valueOnX87(const Scanned& s, Working& result) {
  Working v = 0;
  for (const std::string_view digits : {s.integerDigits, s.fractionDigits})
    for (const char digit : digits) {
      v *= 10;
      v += static_cast<unsigned char>(digit - '0');
    }
  if (std::isinf(v)) return false;
  v = scaleByPowerOfTen(v, scaleOf(s));
  if (std::isinf(v)) return false;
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
  // The integer way raises no flag, so the flags read now are the flags on
  // the way out; clearing costs far more than reading, so only when one is set.
  const bool flagsSet = fpu::anyStatusSet();
  Scanned scanned;
  Working result;
  if (scan(text, decimalSeparator(), scanned)) {
    if (valueInIntegers(scanned, result)) {
      if (flagsSet) fpu::clearStatus();
      return result;
    }
    bool valid;
    {
      fpu::ConversionScope scope;
      valid = valueOnX87(scanned, result);
    }
    if (valid) return result;
  } else if (flagsSet) {
    fpu::clearStatus();
  }
  raiseConvertError(text);
}

}  // namespace tavrix
