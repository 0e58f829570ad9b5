// Number parsing: blanks, one sign, digits with an optional decimal
// separator, an optional exponent, blanks. Every step is rounded to the
// working format, in the order the digits are read.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "errors.hpp"
#include "fpu.hpp"
#include "number_text.hpp"
#include "pow10.hpp"

namespace tavrix {
namespace {

constexpr bool isDigit(unsigned char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}

// The digits v ← v × 10 + d accumulate exactly in a 64-bit integer as long
// as v stays below 2^64 (every such integer is exact in the working format),
// and in the working format, rounded at each step, after that.
class Accumulator {
 public:
  void add(unsigned digit) {
    if (!working_) {
      if (integer_ <= kLastExact) {
        integer_ = integer_ * 10 + digit;
        return;
      }
      value_ = static_cast<Working>(integer_);
      working_ = true;
    }
    value_ *= 10;
    value_ += digit;
  }
  Working value() const { return working_ ? value_ : static_cast<Working>(integer_); }

 private:
  static constexpr std::uint64_t kLastExact = (UINT64_MAX - 9) / 10;
  std::uint64_t integer_ = 0;
  Working value_ = 0;
  bool working_ = false;
};

// Reads digits into acc; returns the number of digits read.
std::int64_t readDigits(const char*& p, const char* end, Accumulator& acc) {
  const char* start = p;
  while (p != end && isDigit(static_cast<unsigned char>(*p)))
    acc.add(static_cast<unsigned>(*p++ - '0'));
  return p - start;
}

const char* skipBlanks(const char* p, const char* end) {
  while (p != end && *p == ' ') ++p;
  return p;
}

// Returns false when the text is not a number within the working format.
bool parse(std::string_view text, char separator, Working& result) {
  const char* p = skipBlanks(text.data(), text.data() + text.size());
  const char* const end = text.data() + text.size();

  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  Accumulator acc;
  bool consumed = readDigits(p, end, acc) > 0;
  std::int64_t fractionDigits = 0;
  if (p != end && *p == separator) {
    ++p;
    consumed = true;
    fractionDigits = readDigits(p, end, acc);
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

  p = skipBlanks(p, end);
  if (p != end) return false;

  Working v = acc.value();
  if (std::isinf(v)) return false;
  // Below -5120 the scaling gives zero anyway; clamping keeps the count in int.
  const std::int64_t scale = std::max<std::int64_t>(exponent - fractionDigits, -5120);
  v = scaleByPowerOfTen(v, static_cast<int>(scale));
  if (std::isinf(v)) return false;
  result = negative ? -v : v;
  return true;
}

// The common case goes without the x87: when the digits fit in 64 bits (no
// rounding while reading them) and every scaling step stays in the normal
// range, the scaling in integer registers gives the same bits, raises no
// status flag and needs no control word.
constexpr std::int64_t kMaxIntegerScale = 4000;  // 2^64 × 10^4000 and 10^-4000 are normal

// A text read into integer registers: integer × 10^scale, negated when
// negative.
struct Scanned {
  bool negative;
  std::uint64_t integer;
  std::int64_t scale;
};

// Reads texts whose digits fit in 64 bits; returns false for every other
// text, valid or not.
bool scanCommon(std::string_view text, char separator, Scanned& scanned) {
  const char* const end = text.data() + text.size();
  const char* p = skipBlanks(text.data(), end);

  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  // Up to 19 digits always fit in 64 bits; more go the x87 way.
  std::uint64_t integer = 0;
  const char* const digitsStart = p;
  for (; p != end && isDigit(static_cast<unsigned char>(*p)); ++p)
    integer = integer * 10 + static_cast<unsigned char>(*p - '0');
  std::int64_t digits = p - digitsStart;
  bool consumed = digits != 0;
  std::int64_t fractionDigits = 0;
  if (p != end && *p == separator) {
    ++p;
    consumed = true;
    const char* const fractionStart = p;
    for (; p != end && isDigit(static_cast<unsigned char>(*p)); ++p)
      integer = integer * 10 + static_cast<unsigned char>(*p - '0');
    fractionDigits = p - fractionStart;
    digits += fractionDigits;
  }
  if (!consumed || digits > 19) return false;

  int exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    while (p != end && exponent < 500 && isDigit(static_cast<unsigned char>(*p)))
      exponent = exponent * 10 + (*p++ - '0');
    if (negativeExponent) exponent = -exponent;
  }

  p = skipBlanks(p, end);
  if (p != end) return false;
  scanned = {negative, integer, exponent - fractionDigits};
  return true;
}

// Parses texts whose digits fit in 64 bits and whose every scaling step
// stays in the normal range; returns false for every other text, valid or
// not, which then goes the x87 way.
bool parseCommon(std::string_view text, char separator, Working& result) {
  Scanned scanned;
  if (!scanCommon(text, separator, scanned)) return false;
  const std::int64_t scale = scanned.scale;
  if (scale < -kMaxIntegerScale || scale > kMaxIntegerScale) return false;
  if (scanned.integer == 0) {
    result = scanned.negative ? -0.0L : 0.0L;
    return true;
  }
  result = pack(scaleByPowerOfTen(unpackInteger(scanned.integer), static_cast<int>(scale)),
                scanned.negative);
  return true;
}

// Every text parseCommon leaves: the x87 way, and the error.
[[gnu::noinline, gnu::cold]] Working parseOther(std::string_view text) {
  Working result = 0;
  bool valid;
  {
    fpu::ConversionScope scope;
    valid = parse(text, decimalSeparator(), result);
  }
  if (!valid) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    throw EConvertError(std::move(message));
  }
  return result;
}

}  // namespace

Working parseNumber(std::string_view text) {
  // parseCommon raises no flag, so the flags read now are the flags on the
  // way out; clearing costs far more than reading, so only when one is set.
  const bool flagsSet = fpu::anyStatusSet();
  Working result;
  if (!parseCommon(text, decimalSeparator(), result)) return parseOther(text);
  if (flagsSet) fpu::clearStatus();
  return result;
}

}  // namespace tavrix
