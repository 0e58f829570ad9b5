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

}  // namespace

Working parseNumber(std::string_view text) {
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

}  // namespace tavrix
