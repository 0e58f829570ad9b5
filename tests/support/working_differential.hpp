// Cases for comparing the software working format with a reference (the x87
// itself, or MPFR): an operation and its operands, the outcome of each side
// in a form that compares bit for bit, and generators of operands that reach
// the hard corners: zeros, subnormals, the ends of the normal range, values
// next to powers of two, halfway cases, results that just overflow or
// underflow, infinities and NaNs. Shared by the unit tests, the fuzz target
// and the long soak run, so that all of them check the same thing.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "stats/working/bit_cast.hpp"
#include "stats/working/extended_bits.hpp"
#include "stats/working/soft_extended.hpp"

namespace tavrix::working::testing {

enum class Operation : std::uint8_t {
  add,
  subtract,
  multiply,
  divide,
  squareRoot,
  toDouble,
  roundToInt64,
  compare,     // all six comparisons at once
  fromDouble,  // a.significand holds the double's bits
  fromInt,     // a.significand holds the int64's bits
};
inline constexpr int kOperationCount = 10;

inline const char* nameOf(Operation op) {
  constexpr std::array<const char*, kOperationCount> names = {
      "add",      "subtract",     "multiply", "divide",     "squareRoot",
      "toDouble", "roundToInt64", "compare",  "fromDouble", "fromInt"};
  return names[static_cast<std::size_t>(op)];
}

struct Case {
  Operation op;
  ExtendedBits a;
  ExtendedBits b;
};

// What an operation gave: a working-format value (significand and
// sign/exponent), a double's bits, an int64's bits or the six comparison
// results. Any NaN matches any NaN: the core never lets one through, and
// which payload a NaN carries is not part of the format's contract.
struct Outcome {
  std::uint64_t value = 0;
  std::uint16_t signExponent = 0;
  bool nan = false;

  friend bool operator==(const Outcome& x, const Outcome& y) {
    if (x.nan || y.nan) return x.nan && y.nan;
    return x.value == y.value && x.signExponent == y.signExponent;
  }
};

inline Outcome outcomeOf(ExtendedBits v) {
  const bool nan = v.exponent == kMaxExponent && v.significand != kIntegerBit;
  return {v.significand, static_cast<std::uint16_t>(v.exponent | (v.negative ? 0x8000 : 0)), nan};
}
inline Outcome outcomeOf(double d) {
  const auto bits = tavrix::bitCast<std::uint64_t>(d);
  return {bits, 0, (bits & 0x7FFFFFFFFFFFFFFF) > 0x7FF0000000000000};
}
inline Outcome outcomeOf(std::int64_t n) {
  return {static_cast<std::uint64_t>(n), 0, false};
}
// Bits 0-5: ==, !=, <, <=, >, >=.
inline Outcome comparisonOutcome(bool eq, bool ne, bool lt, bool le, bool gt, bool ge) {
  return {static_cast<std::uint64_t>(eq | ne << 1 | lt << 2 | le << 3 | gt << 4 | ge << 5), 0,
          false};
}

inline Outcome softOutcome(const Case& c) {
  const SoftExtended a = SoftExtended::fromBits(c.a), b = SoftExtended::fromBits(c.b);
  switch (c.op) {
    case Operation::add:
      return outcomeOf((a + b).bits());
    case Operation::subtract:
      return outcomeOf((a - b).bits());
    case Operation::multiply:
      return outcomeOf((a * b).bits());
    case Operation::divide:
      return outcomeOf((a / b).bits());
    case Operation::squareRoot:
      return outcomeOf(sqrt(a).bits());
    case Operation::toDouble:
      return outcomeOf(a.toDouble());
    case Operation::roundToInt64:
      return outcomeOf(a.roundToInt64());
    case Operation::compare:
      return comparisonOutcome(a == b, a != b, a<b, a <= b, a> b, a >= b);
    case Operation::fromDouble:
      return outcomeOf(SoftExtended::fromDouble(tavrix::bitCast<double>(c.a.significand)).bits());
    case Operation::fromInt:
      return outcomeOf(SoftExtended::fromInt(static_cast<std::int64_t>(c.a.significand)).bits());
  }
  return {};
}

inline std::string describe(const ExtendedBits& v) {
  char text[48];
  std::snprintf(text, sizeof text, "%c%04X:%016llX", v.negative ? '-' : '+', v.exponent,
                static_cast<unsigned long long>(v.significand));
  return text;
}
inline std::string describe(const Outcome& o) {
  char text[48];
  std::snprintf(text, sizeof text, "%04X:%016llX%s", o.signExponent,
                static_cast<unsigned long long>(o.value), o.nan ? " (NaN)" : "");
  return text;
}
inline std::string describe(const Case& c) {
  return std::string(nameOf(c.op)) + "(" + describe(c.a) + ", " + describe(c.b) + ")";
}

// The canonical encoding with the same sign, exponent and fraction: the
// integer bit set exactly when the exponent is not 0.
constexpr ExtendedBits canonical(ExtendedBits v) {
  v.exponent &= kMaxExponent;
  v.significand = v.exponent == 0 ? v.significand & ~kIntegerBit : v.significand | kIntegerBit;
  return v;
}

// Random canonical operands, weighted toward the corners of the format.
class OperandGenerator {
 public:
  explicit OperandGenerator(std::uint64_t seed) : random_(seed) {}

  std::uint64_t bits() { return random_(); }
  std::uint64_t below(std::uint64_t n) { return random_() % n; }
  bool coin() { return (random_() & 1) != 0; }

  // A significand pattern: random, a power of two, all ones, next to a power
  // of two, or a short (few significant bits) one, whose products and sums
  // are often exact or halfway.
  std::uint64_t significand() {
    switch (below(8)) {
      case 0:
        return kIntegerBit;
      case 1:
        return ~std::uint64_t{0};
      case 2:
        return kIntegerBit | below(4);
      case 3:
        return ~std::uint64_t{0} - below(4);
      case 4:
        return shortSignificand(1 + static_cast<int>(below(63)));
      case 5:
        return kIntegerBit | (std::uint64_t{1} << below(63));
      default:
        return bits() | kIntegerBit;
    }
  }

  // An odd number of `length` bits (1..64), shifted up to the top.
  std::uint64_t shortSignificand(int length) {
    std::uint64_t v = bits() | 1;
    if (length < 64)
      v = (v & ((std::uint64_t{1} << length) - 1)) | (std::uint64_t{1} << (length - 1));
    else
      v |= kIntegerBit;
    return v << (64 - length);
  }

  // A subnormal significand: random, the smallest (1), the largest
  // (2^63 - 1), or a short one.
  std::uint64_t subnormalSignificand() {
    switch (below(5)) {
      case 0:
        return 1;
      case 1:
        return kIntegerBit - 1;
      case 2:
        return (bits() >> (1 + below(63))) | 1;
      case 3:
        return shortSignificand(1 + static_cast<int>(below(63))) >> (1 + below(63)) | 1;
      default: {
        const std::uint64_t s = bits() & ~kIntegerBit;
        return s != 0 ? s : 1;
      }
    }
  }

  ExtendedBits normal(int exponent) {
    if (exponent < 1) exponent = 1;
    if (exponent > kMaxExponent - 1) exponent = kMaxExponent - 1;
    return {coin(), static_cast<std::uint16_t>(exponent), significand()};
  }

  ExtendedBits nan() {
    // Quiet or signaling, with a payload; never the infinity encoding.
    std::uint64_t s = kIntegerBit | (bits() >> (1 + below(3)));
    if (s == kIntegerBit) s |= 1;
    return {coin(), kMaxExponent, s};
  }

  ExtendedBits operand() {
    switch (below(16)) {
      case 0:
        return {coin(), 0, 0};
      case 1:
      case 2:
        return {coin(), 0, subnormalSignificand()};
      case 3:
        return normal(1 + static_cast<int>(below(80)));
      case 4:
        return normal(kMaxExponent - 1 - static_cast<int>(below(80)));
      case 5:
        return {coin(), kMaxExponent, kIntegerBit};
      case 6:
        return nan();
      case 7:
      case 8:
      case 9:
        return normal(kExponentBias - 100 + static_cast<int>(below(200)));
      default:
        return normal(1 + static_cast<int>(below(kMaxExponent - 1)));
    }
  }

  // A non-NaN finite or infinite operand most of the time.
  ExtendedBits mostlyFinite() {
    ExtendedBits v = operand();
    if (v.exponent == kMaxExponent && below(8) != 0) v = normal(v.negative ? 1 : kExponentBias);
    return v;
  }

  // An operand like `a` whose exponent is `a`'s plus `delta`, clamped.
  ExtendedBits near(const ExtendedBits& a, int delta) {
    const int exponent = (a.exponent == 0 ? 1 : a.exponent) + delta;
    if (exponent <= 0) return {coin(), 0, subnormalSignificand()};
    return normal(exponent);
  }

  Case caseFor(Operation op) {
    Case c{op, mostlyFinite(), mostlyFinite()};
    switch (op) {
      case Operation::add:
      case Operation::subtract:
        // Exponents close together: cancellation, carries, sticky bits and
        // halfway cases at distances 63-66.
        if (below(4) != 0) c.b = near(c.a, static_cast<int>(below(141)) - 70);
        if (below(8) == 0 && c.a.exponent > 70 && c.a.exponent < kMaxExponent) {
          // A power of two and a sliver 2^-63..2^-67 of it: the difference
          // drops below the power, and whether it is halfway between two
          // values depends on bits far below the last place.
          c.a.significand = kIntegerBit;
          c.b = {coin(), static_cast<std::uint16_t>(c.a.exponent - 63 - below(5)),
                 kIntegerBit | below(4)};
        }
        break;
      case Operation::multiply:
        if (below(4) != 0) c.b = productPartner(c.a);
        if (below(4) == 0) shortOperands(c, 64 + static_cast<int>(below(3)));
        break;
      case Operation::divide:
        if (below(4) != 0) c.b = quotientPartner(c.a);
        if (below(4) == 0) exactQuotient(c);
        break;
      case Operation::squareRoot:
        if (below(2) == 0 && c.a.exponent != kMaxExponent) {
          // Exact squares, and squares of short significands just off them.
          ExtendedBits root = normal(kExponentBias - 200 + static_cast<int>(below(400)));
          root.significand = shortSignificand(1 + static_cast<int>(below(32)));
          const SoftExtended square = SoftExtended::fromBits(root) * SoftExtended::fromBits(root);
          c.a = square.bits();
          if (coin()) c.a.significand += below(3) - 1;
          c.a = canonical(c.a);
        }
        break;
      case Operation::toDouble:
        c.a = doubleBoundary();
        break;
      case Operation::roundToInt64:
        c.a = integerBoundary();
        break;
      case Operation::compare:
        if (below(3) == 0) c.b = c.a;
        if (below(3) == 0)
          c.b = canonical({c.a.negative, c.a.exponent, c.a.significand + below(3) - 1});
        if (c.a.exponent == 0 && c.b.exponent == 0 && coin()) c.b.negative = !c.a.negative;
        break;
      case Operation::fromDouble:
        c.a = {false, 0, doubleBits()};
        break;
      case Operation::fromInt:
        c.a = {false, 0, integerBits()};
        break;
    }
    return c;
  }

 private:
  // b with a × b near the bottom of the normal range (subnormal results,
  // the smallest normal), near the top (the largest normal, overflow), or
  // near 1.
  ExtendedBits productPartner(const ExtendedBits& a) {
    const int ea = a.exponent == 0 ? 1 : a.exponent;
    const int spread = static_cast<int>(below(140)) - 70;
    switch (below(3)) {
      case 0:
        return near({}, kExponentBias - ea + spread);  // product near 2^-16382
      case 1:
        return near({}, 2 * kExponentBias - ea + spread);  // near 2^16384
      default:
        return near({}, 2 * kExponentBias - 2 * ea + spread);  // near 1
    }
  }
  ExtendedBits quotientPartner(const ExtendedBits& a) {
    const int ea = a.exponent == 0 ? 1 : a.exponent;
    const int spread = static_cast<int>(below(140)) - 70;
    switch (below(3)) {
      case 0:
        return near({}, ea + kExponentBias - 1 + spread);  // quotient near 2^-16382
      case 1:
        return near({}, ea - kExponentBias + spread);  // near 2^16384
      default:
        return near({}, ea + spread);  // near 1
    }
  }
  // Odd significands of k and m bits with k + m = total: for total 65 the
  // product has 64 or 65 significant bits, odd, so half of them fall exactly
  // halfway between two representable values.
  void shortOperands(Case& c, int total) {
    const int k = 1 + static_cast<int>(below(63));
    const int m = total - k > 64 ? 64 : total - k;
    if (c.a.exponent != 0 && c.a.exponent != kMaxExponent) c.a.significand = shortSignificand(k);
    if (c.b.exponent != 0 && c.b.exponent != kMaxExponent) c.b.significand = shortSignificand(m);
  }
  // a = q × b exactly, for short q and b: the quotient is exact, and where it
  // falls below the normal range its denormalization may be exactly halfway.
  void exactQuotient(Case& c) {
    const int m = 1 + static_cast<int>(below(40));
    const int k = 1 + static_cast<int>(below(64 - m));
    const std::uint64_t q = shortSignificand(k) >> (64 - k), b = shortSignificand(m) >> (64 - m);
    const SoftExtended product = SoftExtended::fromUnsigned(q * b);
    const int ea = 1 + static_cast<int>(below(200));
    c.a = {coin(), static_cast<std::uint16_t>(ea), product.bits().significand};
    c.b = {coin(), static_cast<std::uint16_t>(ea + kExponentBias - 1 + static_cast<int>(below(70))),
           SoftExtended::fromUnsigned(b).bits().significand};
  }
  // Values around the double range's edges and halfway between doubles.
  ExtendedBits doubleBoundary() {
    ExtendedBits v = mostlyFinite();
    if (below(4) == 0) return v;
    // Double exponents 1..2046 are 15361..17406 here; subnormal doubles go
    // down to 2^-1074, i.e. 15309.
    const int exponent = below(2) == 0   ? 15300 + static_cast<int>(below(70))
                         : below(2) == 0 ? 17406 - 3 + static_cast<int>(below(6))
                                         : 15361 + static_cast<int>(below(2046));
    v = normal(exponent);
    std::uint64_t s = v.significand;
    switch (below(4)) {
      case 0:
        s = (s & ~std::uint64_t{0x7FF}) | 0x400;
        break;  // halfway at 53 bits
      case 1:
        s = (s & ~std::uint64_t{0x7FF}) | (0x400 + below(3) - 1);
        break;
      case 2:
        s = s & ~((std::uint64_t{1} << below(64)) - 1);
        break;
      default:
        break;
    }
    v.significand = s | kIntegerBit;
    return v;
  }
  // Values around n + 1/2 and around the ends of the int64 range.
  ExtendedBits integerBoundary() {
    if (below(4) == 0) return mostlyFinite();
    ExtendedBits v = normal(kExponentBias - 2 + static_cast<int>(below(68)));
    if (coin()) {
      // Exactly halfway: an odd number of halves.
      const int power = v.exponent - kExponentBias;  // value in [2^power, 2^(power+1))
      const int fractionBits = power + 2 > 64 ? 64 : power + 2;
      v.significand = shortSignificand(fractionBits < 1 ? 1 : fractionBits);
    }
    return v;
  }
  std::uint64_t doubleBits() {
    const std::uint64_t sign = coin() ? std::uint64_t{1} << 63 : 0;
    switch (below(6)) {
      case 0:
        return sign | (bits() >> 12);  // subnormal or zero
      case 1:
        return sign | below(4);  // 0 and the smallest
      case 2:
        return sign | (std::uint64_t{0x7FF} << 52) | (bits() >> 12);  // infinity, NaNs
      default:
        return bits();
    }
  }
  std::uint64_t integerBits() {
    switch (below(4)) {
      case 0:
        return std::uint64_t{1} << 63;  // INT64_MIN
      case 1:
        return (std::uint64_t{1} << 63) - 1 - below(3);
      case 2:
        return bits() >> below(64);
      default:
        return static_cast<std::uint64_t>(-static_cast<std::int64_t>(bits() >> (1 + below(63))));
    }
  }

  std::mt19937_64 random_;
};

// A grid of special operands: every pairing of them is a structured case.
inline std::array<ExtendedBits, 24> specialMagnitudes() {
  return {{
      {false, 0, 0},                                   // zero
      {false, 0, 1},                                   // smallest subnormal
      {false, 0, 2},                                   //
      {false, 0, kIntegerBit >> 1},                    // 2^-16383
      {false, 0, kIntegerBit - 1},                     // largest subnormal
      {false, 1, kIntegerBit},                         // smallest normal
      {false, 1, kIntegerBit | 1},                     //
      {false, 2, ~std::uint64_t{0}},                   //
      {false, 64, kIntegerBit},                        //
      {false, kExponentBias - 1, ~std::uint64_t{0}},   // 1 - 2^-64
      {false, kExponentBias, kIntegerBit},             // 1
      {false, kExponentBias, kIntegerBit | 1},         // 1 + 2^-63
      {false, kExponentBias, 0xC000000000000000},      // 1.5
      {false, kExponentBias + 1, 0xC000000000000000},  // 3
      {false, kExponentBias + 63, ~std::uint64_t{0}},  // 2^64 - 1
      {false, kExponentBias + 62, kIntegerBit},        // 2^62
      {false, kExponentBias + 3, 0xA000000000000000},  // 10
      {false, kExponentBias, 0xAAAAAAAAAAAAAAAB},      // about 4/3
      {false, kMaxExponent - 1, kIntegerBit},          // 2^16383
      {false, kMaxExponent - 1, ~std::uint64_t{0}},    // largest
      {false, kMaxExponent - 64, ~std::uint64_t{0}},   //
      {false, kMaxExponent, kIntegerBit},              // infinity
      {false, kMaxExponent, 0xC000000000000000},       // quiet NaN
      {false, kMaxExponent, 0x8000000000000001},       // signaling NaN
  }};
}

}  // namespace tavrix::working::testing
