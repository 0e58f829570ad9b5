// Checks shared by the fuzz targets. A failed check prints what it found and
// aborts, so that libFuzzer keeps the input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "stats/number_text.hpp"
#include "stats/working/environment.hpp"
#include "stats/working/working.hpp"

namespace tavrix::fuzz {

[[noreturn]] inline void fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "CHECK FAILED: %s [", what);
  for (const char c : detail.substr(0, 400)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F)
      std::fputc(byte, stderr);
    else
      std::fprintf(stderr, "\\x%02X", byte);
  }
  std::fprintf(stderr, "]%s\n", detail.size() > 400 ? "..." : "");
  std::abort();
}

inline void check(bool condition, const char* what, std::string_view detail = {}) {
  if (!condition) fail(what, detail);
}

inline bool sameBits(const Working& a, const Working& b) {
  const working::ExtendedBits x = a.bits(), y = b.bits();
  return x.negative == y.negative && x.exponent == y.exponent && x.significand == y.significand;
}

#if TAVRIX_WORKING_X87
// A control word for the caller of a conversion, made from one byte: any
// rounding mode, any precision (the reserved setting 01 included) and,
// optionally, the invalid-operation, division and overflow traps unmasked as
// in the program's own environment.
inline std::uint16_t callersControlWord(std::uint8_t bits) {
  namespace x87 = working::x87;
  std::uint16_t cw = x87::kDefaultControlWord & ~(x87::kRoundingControl | x87::kPrecisionControl);
  cw |= static_cast<std::uint16_t>((bits & 0x3) << 10);        // rounding
  cw |= static_cast<std::uint16_t>(((bits >> 2) & 0x3) << 8);  // precision
  if (bits & 0x10) cw &= ~0x01;                                // invalid operation
  if (bits & 0x20) cw &= ~0x04;                                // division by zero
  if (bits & 0x40) cw &= ~0x08;                                // overflow
  return cw;
}
#endif

// The floating-point state of a conversion's caller, for its lifetime: the
// program's own, or one made from bits 0-6 of a mode byte. With the x87
// implementation that is the control word above with the status flags clear,
// and afterwards the control word must be back and the flags clear. The
// software implementation uses no floating-point state, so there all
// callers are alike.
class Caller {
 public:
  static constexpr int kProgram = -1;
  explicit Caller(int bits) {
#if TAVRIX_WORKING_X87
    controlWord_ = bits == kProgram ? working::x87::kDefaultControlWord
                                    : callersControlWord(static_cast<std::uint8_t>(bits));
    working::x87::clearStatus();
    working::x87::loadControlWord(controlWord_);
#else
    (void)bits;
#endif
  }
  // Checks that the state is the caller's again, then puts the program's back.
  void checkGivenBack(std::string_view detail) {
#if TAVRIX_WORKING_X87
    const std::uint16_t after = working::x87::controlWord();
    const std::uint16_t flags = working::x87::exceptionFlags();
    working::resetEnvironment();
    check(after == controlWord_, "the caller's control word was not given back", detail);
    check(flags == 0, "status flags left set", detail);
#else
    (void)detail;
#endif
  }

 private:
#if TAVRIX_WORKING_X87
  std::uint16_t controlWord_;
#endif
};

inline bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Checks that text is a layout that number formatting may give for v:
// "NAN", "INF", "-INF", "0", fixed notation for a 15-digit magnitude in
// [0.0001, 10^15), scientific notation otherwise, at most 15 significant
// digits and no trailing zero after the separator. For finite v whose
// format is not subnormal, the text must also be v to 15 significant digits.
inline void checkNumberText(std::string_view text, const Working& v, char separator) {
  const std::string shown(text);
  check(text.size() <= kMaxNumberText, "longer than 23 bytes", shown);
  if (v.isNaN()) return check(text == "NAN", "NaN not shown as NAN", shown);
  if (v.isInf()) return check(text == (v.signBit() ? "-INF" : "INF"), "infinity", shown);
  if (v.isZero()) return check(text == "0", "zero not shown as 0", shown);

  std::string_view rest = text;
  check(!rest.empty() && (rest[0] == '-') == v.signBit(), "sign", shown);
  if (rest[0] == '-') rest.remove_prefix(1);

  std::string digits;  // significant digits, as written
  const std::size_t e = rest.find('E');
  std::string_view mantissa = rest.substr(0, e);
  const std::size_t sep = mantissa.find(separator);
  const std::string_view whole = mantissa.substr(0, sep);
  const std::string_view fraction =
      sep == std::string_view::npos ? std::string_view() : mantissa.substr(sep + 1);
  check(!whole.empty(), "no digit before the separator", shown);
  for (const char c : whole) check(isDigit(c), "stray byte in the whole part", shown);
  for (const char c : fraction) check(isDigit(c), "stray byte in the fraction", shown);
  if (sep != std::string_view::npos)
    check(!fraction.empty() && fraction.back() != '0', "separator without digits or trailing 0",
          shown);

  if (e != std::string_view::npos) {
    check(whole.size() == 1 && whole[0] != '0', "scientific: one non-zero digit first", shown);
    std::string_view exponent = rest.substr(e + 1);
    const bool negative = !exponent.empty() && exponent[0] == '-';
    if (negative) exponent.remove_prefix(1);
    check(!exponent.empty() && exponent.size() <= 4 && exponent[0] != '0',
          "exponent digits without leading zeros", shown);
    for (const char c : exponent) check(isDigit(c), "stray byte in the exponent", shown);
    const int shownExponent = std::atoi(std::string(exponent).c_str());
    check(negative ? shownExponent >= 5 : shownExponent >= 15,
          "scientific notation for a fixed-notation magnitude", shown);
    digits = std::string(whole) + std::string(fraction);
  } else if (whole == "0") {
    check(!fraction.empty(), "0 for a non-zero value", shown);
    const std::size_t zeros = fraction.find_first_not_of('0');
    check(zeros <= 3, "fixed notation below 0.0001", shown);
    digits = std::string(fraction.substr(zeros));
  } else {
    check(whole[0] != '0', "leading zero", shown);
    check(whole.size() <= 15, "fixed notation at 10^15 or above", shown);
    digits = std::string(whole) + std::string(fraction);
    if (fraction.empty()) digits.erase(digits.find_last_not_of('0') + 1);
  }
  check(!digits.empty() && digits.size() <= 15, "more than 15 significant digits", shown);

  // The value shown, read back by number parsing. What the digit algorithm
  // guarantees, in units u15, u18, u19 of the 15th, 18th and 19th significant
  // digit of v: scaling by a power of ten (at most three factors and three
  // table entries, each within 2^-64) is off by at most 6 * 2^-64 |v|. The
  // scaled value then has 18 or 19 digits; with 19 it is rounded to an
  // integer (u19 / 2), divided by ten in the working format
  // (10^18 * 2^-64 < 0.0543 u18) and rounded again (u18 / 2); with 18 it is
  // rounded once. The 16th digit alone then rounds to 15 digits (u15 / 2).
  // So 100.00000012708549946 (scaled: ...854994.57 -> ...854995 -> ...85500)
  // shows as 100.000000127086, 0.50054 u15 away. Reading the text back (at
  // most 15 digits, so exact before its scaling) adds another 6 * 2^-64 |v|.
  // As u15 <= 10^-14 |v|, the sum is below
  // (0.5 + 0.0005 + 0.00005 + 0.0000543 + 0.000066) 10^-14 |v|.
  if (v.bits().exponent == 0) return;  // subnormal: too few significant bits to compare
  Working read;
  try {
    read = parseNumber(text);
  } catch (const std::exception&) {
    fail("the text does not parse", shown);
  }
  const Working magnitude = v.signBit() ? -v : v;
  const Working error = read > v ? read - v : v - read;
  check(error <= magnitude * Working::fromDouble(5.0068e-15), "text is not v to 15 digits", shown);
}

}  // namespace tavrix::fuzz
