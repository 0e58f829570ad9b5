// Number parsing: blanks, one sign, digits with an optional decimal
// separator, an optional exponent, blanks. Every step is rounded to the
// working format, in the order the digits are read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// The low n bytes of a word set, n = 0..8.
constexpr std::uint64_t lowBytes(int n) {
  return n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
}

// The value of eight decimal digits, one a byte, the first in the lowest.
constexpr std::uint32_t eightDigits(std::uint64_t v) {
  v = v * 10 + (v >> 8);  // pairs
  v = (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
       (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
      32;
  return static_cast<std::uint32_t>(v);
}

// Reads texts of 1 to 8 bytes made of a sign, digits and one separator, all
// bytes at once, without a branch per byte; returns false for every other
// text (blanks, an exponent), which scanCommon then reads.
bool scanShort(std::string_view text, char separator, Scanned& scanned) {
  const char* const d = text.data();
  const auto n = static_cast<int>(text.size());
  // The bytes of the text, the first in the lowest, zeros above: from two
  // overlapping loads (or three single bytes), never past the end.
  std::uint64_t x;
  if (n >= 4) {
    std::uint32_t first, last;
    std::memcpy(&first, d, 4);
    std::memcpy(&last, d + n - 4, 4);
    x = first | std::uint64_t{last} << (8 * (n - 4));
  } else {
    x = static_cast<unsigned char>(d[0]) |
        std::uint64_t{static_cast<unsigned char>(d[n / 2])} << (8 * (n / 2)) |
        std::uint64_t{static_cast<unsigned char>(d[n - 1])} << (8 * (n - 1));
  }
  if ((x & 0xFF) == ' ') return false;  // leading blanks go before a separator, whatever it is
  int length = n;
  bool negative = false;
  if ((x & 0xFF) == '-' || (x & 0xFF) == '+') {
    negative = (x & 0xFF) == '-';
    x >>= 8;
    --length;
  }
  // Digits become 0..9, every other byte (the zeros above too) 10 or more.
  const std::uint64_t t = x ^ 0x3030303030303030;
  const std::uint64_t nonDigits =
      (((t & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676) | t) & 0x8080808080808080;
  const int whole = nonDigits ? __builtin_ctzll(nonDigits) / 8 : 8;
  std::uint64_t digits = t;
  int count = whole;
  int fraction = 0;
  if (whole != length) {
    if (((x >> (8 * whole)) & 0xFF) != static_cast<unsigned char>(separator)) return false;
    const std::uint64_t after = nonDigits >> (8 * whole) >> 8;
    fraction = after ? __builtin_ctzll(after) / 8 : 7 - whole;
    if (whole + 1 + fraction != length) return false;
    count = whole + fraction;
    // Closes the gap the separator leaves.
    digits = (t & lowBytes(whole)) | ((t >> 8) & ~lowBytes(whole));
  } else if (length == 0) {
    return false;  // a sign alone, or nothing
  }
  std::uint64_t integer = 0;
  if (count != 0) integer = eightDigits((digits & lowBytes(count)) << (8 * (8 - count)));
  scanned = {negative, integer, -fraction};
  return true;
}

// Parses texts whose digits fit in 64 bits and whose every scaling step
// stays in the normal range; returns false for every other text, valid or
// not, which then goes the x87 way.
bool parseCommon(std::string_view text, char separator, Working& result) {
  Scanned scanned;
  const bool isShort = text.size() - 1 < 8;
  if (!(isShort && scanShort(text, separator, scanned)) && !scanCommon(text, separator, scanned))
    return false;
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
