// The software working format against the x87, on operands the fuzzer picks.
// Input: a mode byte, then the 10-byte images of operands a and b, then one
// byte of exponent offset; missing bytes are 0. Mode bits 0-3 pick the
// operation (modulo the count); bit 4 replaces b's exponent by one placed
// relative to a's where the operation is hard: for a sum, a few places
// apart; for a product or quotient, so that the result lands near the bottom
// of the normal range (bit 5 clear) or near its top (bit 5 set). Operands are
// made canonical; for the conversions from double and int64, a's significand
// bytes are the value's bits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "stats/working/extended_bits.hpp"
#include "tests/support/working_differential.hpp"
#include "tests/support/working_x87_reference.hpp"

using namespace tavrix::working;
using namespace tavrix::working::testing;

namespace {

int clampExponent(int e) {
  return e < 0 ? 0 : e > kMaxExponent - 1 ? kMaxExponent - 1 : e;
}

Case caseFrom(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[22] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  const std::uint8_t mode = bytes[0];
  ExtendedImage a, b;
  std::memcpy(a.data(), bytes + 1, a.size());
  std::memcpy(b.data(), bytes + 11, b.size());
  Case c{static_cast<Operation>((mode & 0xF) % kOperationCount), fromImage(a), fromImage(b)};
  if (c.op == Operation::fromDouble || c.op == Operation::fromInt) return c;
  if ((mode & 0x10) && c.a.exponent != kMaxExponent && c.b.exponent != kMaxExponent) {
    const int offset = static_cast<std::int8_t>(bytes[21]);
    const int ea = c.a.exponent;
    int eb = ea + offset;
    const bool top = (mode & 0x20) != 0;
    if (c.op == Operation::multiply) eb = (top ? 2 * kExponentBias : kExponentBias) - ea + offset;
    if (c.op == Operation::divide)
      eb = top ? ea - kExponentBias + offset : ea + kExponentBias + offset;
    c.b.exponent = static_cast<std::uint16_t>(clampExponent(eb));
  }
  c.a = canonical(c.a);
  c.b = canonical(c.b);
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Case c = caseFrom(data, size);
  const Outcome soft = softOutcome(c);
  Outcome reference;
  {
    X87Environment environment;
    reference = x87Outcome(c);
  }
  if (!(soft == reference)) {
    std::fprintf(stderr, "CHECK FAILED: %s: software %s, x87 %s\n", describe(c).c_str(),
                 describe(soft).c_str(), describe(reference).c_str());
    std::abort();
  }
  return 0;
}
