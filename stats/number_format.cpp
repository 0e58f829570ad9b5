// Number formatting (general format, 15 significant digits) and count
// formatting.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "stats/fpu.hpp"
#include "stats/number_text.hpp"
#include "stats/pow10.hpp"

namespace tavrix {
namespace {

// Rounds to an integer in the current rounding mode (to nearest, ties to
// even, inside a ConversionScope) with one store. |x| must stay below 2^63.
inline std::int64_t roundToInt64(Working x) {
  std::int64_t r;
  asm("fistpll %0" : "=m"(r) : "t"(x) : "st");
  return r;
}

// e with 2^e <= |x| < 2^(e+1), for finite non-zero x, read from the bits.
int binaryExponent(Working x) {
  unsigned char bytes[sizeof(Working)];
  std::memcpy(bytes, &x, sizeof bytes);
  std::uint64_t significand;
  std::memcpy(&significand, bytes, 8);
  const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7FFF;
  if (biased != 0) return biased - 16383;
  return -16382 - __builtin_clzll(significand);  // denormal
}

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
struct Decimal {
  char digits[15];
  int count;
  int exponent;
};

// The arithmetic of toDecimal, done two ways with the same bits as result.
// On the x87, inside a ConversionScope: for every finite non-zero value.
struct OnX87 {
  static std::int64_t scaled(Working magnitude, int n) {
    return roundToInt64(scaleByPowerOfTen(magnitude, n));
  }
  static std::int64_t tenth(std::int64_t w) { return roundToInt64(static_cast<Working>(w) / 10); }
};

// In integer registers, raising no flag: for normal values, whose scaling
// steps all stay in the normal range (they lie between the value and 10^18).
struct InIntegers {
  // What fistp stores for a positive value: rounded to nearest, ties to
  // even; 2^63 and above give the integer indefinite.
  static std::int64_t rounded(Unpacked u) {
    constexpr std::int64_t kIndefinite = INT64_MIN;
    if (u.exponent >= 0) return kIndefinite;
    if (u.exponent < -64) return 0;  // below 1/2
    const int shift = -u.exponent;
    std::uint64_t integer = shift == 64 ? 0 : u.significand >> shift;
    const std::uint64_t rest = u.significand << ((64 - shift) % 64);  // the dropped bits, on top
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (rest > kHalf || (rest == kHalf && (integer & 1))) ++integer;
    return integer >> 63 ? kIndefinite : static_cast<std::int64_t>(integer);
  }
  static std::int64_t scaled(Unpacked magnitude, int n) {
    return rounded(scaleByPowerOfTen(magnitude, n));
  }
  static std::int64_t tenth(std::int64_t w) {
    return rounded(
        divideRounded(unpackInteger(static_cast<std::uint64_t>(w)), unpack(kPow10Small[1])));
  }
};

// Removes every trailing zero of a non-zero n, the long runs in few steps.
inline std::uint64_t withoutTrailingZeros(std::uint64_t n) {
  if (n % 100000000 == 0) n /= 100000000;
  if (n % 10000 == 0) n /= 10000;
  if (n % 100 == 0) n /= 100;
  if (n % 10 == 0) n /= 10;
  return n;
}

// binary is e with 2^e <= magnitude < 2^(e+1).
template <class Arithmetic, class Magnitude>
Decimal toDecimal(Magnitude magnitude, int binary) {
  int exponent = ((binary * 19728) >> 16) + 1;
  std::int64_t w = Arithmetic::scaled(magnitude, 18 - exponent);
  // The estimate may be one above the true decimal exponent; then w has
  // only 17 digits and the true exponent is one less.
  if (w < k1e17) {
    --exponent;
    w = Arithmetic::scaled(magnitude, 18 - exponent);
  }
  if (w >= k1e18) {
    w = Arithmetic::tenth(w);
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
  char buffer[20];
  char* const end = buffer + sizeof buffer;
  const char* start = writeDigitsBackwards(kept, end);
  d.count = static_cast<int>(end - start);
  std::memcpy(d.digits, start, static_cast<std::size_t>(d.count));
  d.exponent = exponent;
  return d;
}

char* writeText(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char* writeDecimal(char* p, const Decimal& d);

std::size_t writeNumber(Working v, char* const out) {
  char* p = out;
  if (std::isnan(v)) return static_cast<std::size_t>(writeText(p, "NAN") - out);
  if (std::signbit(v) && v != 0) *p++ = '-';
  if (std::isinf(v)) return static_cast<std::size_t>(writeText(p, "INF") - out);
  if (v == 0) return static_cast<std::size_t>(writeText(p, "0") - out);

  return static_cast<std::size_t>(
      writeDecimal(p, toDecimal<OnX87>(std::fabs(v), binaryExponent(v))) - out);
}

// Writes the text of a finite non-zero number from its digits.
char* writeDecimal(char* p, const Decimal& d) {
  const char separator = decimalSeparator();
  const int e = d.exponent;
  const int k = d.count;
  if (e >= -3 && e <= 15) {
    if (e >= 1) {
      const int whole = e < k ? e : k;
      p = writeText(p, {d.digits, static_cast<std::size_t>(whole)});
      for (int i = k; i < e; ++i) *p++ = '0';
      if (k > e) {
        *p++ = separator;
        p = writeText(p, {d.digits + e, static_cast<std::size_t>(k - e)});
      }
    } else {
      *p++ = '0';
      *p++ = separator;
      for (int i = 0; i < -e; ++i) *p++ = '0';
      p = writeText(p, {d.digits, static_cast<std::size_t>(k)});
    }
  } else {
    *p++ = d.digits[0];
    if (k > 1) {
      *p++ = separator;
      p = writeText(p, {d.digits + 1, static_cast<std::size_t>(k - 1)});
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

// Every value but the normal ones and zero: the x87 way.
[[gnu::noinline, gnu::cold]] std::size_t formatOther(Working v, char* out) {
  fpu::ConversionScope scope;
  return writeNumber(v, out);
}

}  // namespace

std::size_t formatNumber(Working v, char* out) noexcept {
  // The integer way raises no flag, so the flags read now are the flags on
  // the way out; clearing costs far more than reading, so only when one is set.
  const bool flagsSet = fpu::anyStatusSet();
  std::uint64_t significand;
  std::uint16_t signExponent;
  fieldsOf(v, significand, signExponent);
  const int biased = signExponent & 0x7FFF;
  char* p = out;
  if (biased != 0 && biased != 0x7FFF && (significand >> 63)) {
    if (signExponent & 0x8000) *p++ = '-';
    const Unpacked magnitude{significand, biased - 16383 - 63};
    p = writeDecimal(p, toDecimal<InIntegers>(magnitude, biased - 16383));
  } else if (biased == 0 && significand == 0) {
    *p++ = '0';  // either sign
  } else {
    return formatOther(v, out);
  }
  if (flagsSet) fpu::clearStatus();
  return static_cast<std::size_t>(p - out);
}

std::string formatNumber(Working v) {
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
