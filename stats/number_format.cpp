// Number formatting (general format, 15 significant digits) and count
// formatting.
#include <bit>
#include <cstdint>
#include <cstring>

#include "stats/decimal_exponent.hpp"
#include "stats/number_text.hpp"
#include "stats/pow10.hpp"
#include "stats/working/working.hpp"

namespace tavrix {
namespace {

using working::SoftExtended;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of v right-aligned so that they end at end;
// returns where they start.
char* writeDigitsBackwards(std::uint64_t v, char* end) {
  while (v >= 100) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * v, 2);
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

constexpr std::int64_t k1e17 = 100000000000000000;
constexpr std::int64_t k1e18 = 1000000000000000000;
constexpr std::uint64_t k1e15 = 1000000000000000;

// The significant digits of |x| (at most 15, no trailing zeros) and the
// decimal exponent E with |x| ≈ 0.d1d2... × 10^E.
// The digits end at the end of the buffer (written there backwards, so
// that they need no copy).
struct Decimal {
  char buffer[15];
  int count;
  int exponent;
  const char* first() const { return buffer + sizeof buffer - count; }
};

// The integer nearest to v × 10^n (ties to even): at most 10^18 here.
[[gnu::always_inline]] inline std::int64_t scaled(const SoftExtended& v, int n) {
  return pow10::scaleByPowerOfTen(v, n).roundToInt64();
}

// Removes every trailing zero of a non-zero n, the long runs in few steps.
inline std::uint64_t withoutTrailingZeros(std::uint64_t n) {
  if (n % 100000000 == 0) n /= 100000000;
  if (n % 10000 == 0) n /= 10000;
  if (n % 100 == 0) n /= 100;
  if (n % 10 == 0) n /= 10;
  return n;
}

// binary is e with 2^e <= magnitude < 2^(e+1), and f = floor(e × log10(2)).
// The true decimal exponent D = floor(log10(magnitude)) is f or f + 1, and
// the estimate est is within one of f (decimal_exponent.hpp), so
// magnitude × 10^(17 - est) rounds to a w of 17, 18 or 19 digits:
// - est = D: 18 digits, as wanted;
// - est = D + 1 (only for e < 0): 17 digits; the first correction lowers the
//   exponent and scales again, now with est = D;
// - est = D - 1: 19 digits, below 2.4 × 10^18, so w still fits in 64 bits.
//   Either D = f + 1, and the magnitude is below 2^(e+1) < 2 × 10^(f+1); or
//   est = f - 1 (e > 0, where e × log10(2) exceeds f by less than 0.08), and
//   it is below 2^(e+1) < 2 × 10^(f+0.08) < 2.4 × 10^f. The second correction
//   divides by ten.
// est = D - 2 would need est = f - 1 and D = f + 1, a magnitude of at least
// 10^(f+1) below 2.4 × 10^f; est = D + 2 would need D = f - 1.
Decimal toDecimal(const SoftExtended& magnitude, int binary) {
  int exponent = decimalExponentEstimate(binary) + 1;
  std::int64_t w = scaled(magnitude, 18 - exponent);
  if (w < k1e17) {
    --exponent;
    w = scaled(magnitude, 18 - exponent);
  }
  if (w >= k1e18) {
    w = (SoftExtended::fromInt(w) / pow10::kTables<SoftExtended>.small[1]).roundToInt64();
    ++exponent;
  }
  // The 16th of the 18 digits alone decides the rounding to 15.
  std::uint64_t kept = static_cast<std::uint64_t>(w) / 1000;
  if ((static_cast<std::uint64_t>(w) / 100) % 10 >= 5 && ++kept == k1e15) {
    kept = 1;
    ++exponent;
  }
  kept = withoutTrailingZeros(kept);

  Decimal d;
  char* const end = d.buffer + sizeof d.buffer;
  d.count = static_cast<int>(end - writeDigitsBackwards(kept, end));
  d.exponent = exponent;
  return d;
}

char* writeText(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Writes the text of a finite non-zero number from its digits.
char* writeDecimal(char* p, const Decimal& d) {
  const char separator = decimalSeparator();
  const int e = d.exponent;
  const int k = d.count;
  if (e >= -3 && e <= 15) {
    if (e >= 1) {
      const int whole = e < k ? e : k;
      p = writeText(p, {d.first(), static_cast<std::size_t>(whole)});
      for (int i = k; i < e; ++i) *p++ = '0';
      if (k > e) {
        *p++ = separator;
        p = writeText(p, {d.first() + e, static_cast<std::size_t>(k - e)});
      }
    } else {
      *p++ = '0';
      *p++ = separator;
      for (int i = 0; i < -e; ++i) *p++ = '0';
      p = writeText(p, {d.first(), static_cast<std::size_t>(k)});
    }
  } else {
    *p++ = d.first()[0];
    if (k > 1) {
      *p++ = separator;
      p = writeText(p, {d.first() + 1, static_cast<std::size_t>(k - 1)});
    }
    *p++ = 'E';
    int shown = e - 1;
    if (shown < 0) {
      *p++ = '-';
      shown = -shown;
    }
    char buffer[8];
    const char* start = writeDigitsBackwards(static_cast<std::uint64_t>(shown), buffer + 8);
    p = writeText(p, {start, static_cast<std::size_t>(buffer + 8 - start)});
  }
  return p;
}

// e with 2^e <= |v| < 2^(e+1), for a finite non-zero v.
int binaryExponent(const working::ExtendedBits& b) {
  if (b.exponent != 0) return b.exponent - 16383;
  return -16382 - std::countl_zero(b.significand);  // subnormal
}

// Finite values are formatted in integers, with the software type in every
// build: with the x87 that raises no status flag and needs no control word.
std::size_t formatFields(const working::ExtendedBits& b, char* const out) {
  char* p = out;
  if (b.exponent == 0x7FFF) {
    if (b.significand << 1) return static_cast<std::size_t>(writeText(p, "NAN") - out);
    if (b.negative) *p++ = '-';
    return static_cast<std::size_t>(writeText(p, "INF") - out);
  }
  if (b.significand == 0) {
    *p++ = '0';  // either sign
  } else {
    if (b.negative) *p++ = '-';
    const SoftExtended magnitude = SoftExtended::fromBits({false, b.exponent, b.significand});
    p = writeDecimal(p, toDecimal(magnitude, binaryExponent(b)));
  }
  return static_cast<std::size_t>(p - out);
}

}  // namespace

std::size_t formatNumber(const Working& v, char* out) noexcept {
  const working::ConversionStatus status;
  return formatFields(v.bits(), out);
}

std::size_t formatNumber(double v, char* out) noexcept {
  const working::ConversionStatus status;
  return formatFields(SoftExtended::fromDouble(v).bits(), out);
}

std::string formatNumber(double v) {
  char buffer[kMaxNumberText];
  return std::string(buffer, formatNumber(v, buffer));
}

std::string formatNumber(const Working& v) {
  char buffer[kMaxNumberText];
  return std::string(buffer, formatNumber(v, buffer));
}

std::size_t formatCount(std::int32_t n, char* const out) noexcept {
  char* p = out;
  std::uint32_t magnitude = static_cast<std::uint32_t>(n);
  if (n < 0) {
    *p++ = '-';
    magnitude = 0u - magnitude;
  }
  char buffer[10];
  const char* start = writeDigitsBackwards(magnitude, buffer + 10);
  return static_cast<std::size_t>(
      writeText(p, {start, static_cast<std::size_t>(buffer + 10 - start)}) - out);
}

std::string formatCount(std::int32_t n) {
  char buffer[kMaxCountText];
  return std::string(buffer, formatCount(n, buffer));
}

}  // namespace tavrix
