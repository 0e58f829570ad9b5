// The software working format against the x87: every operation, bit for bit,
// on the same operands.
#include "tests/support/working_x87_reference.hpp"

#if TAVRIX_HAVE_X87_REFERENCE

#include <gtest/gtest.h>

#include "tests/core/working/agreement.hpp"

namespace tavrix::working::testing {
namespace {

class AgainstX87 : public ::testing::TestWithParam<Operation> {};

TEST_P(AgainstX87, SameBitsAsTheHardware) {
  X87Environment environment;
  Agreement agreement("x87", GetParam());
  agreement.run(caseCount(40000), x87Outcome);
}

// The encodings the format never produces, as operands: a pseudo-denormal
// must count as the normal number of its value, the others as invalid.
TEST(NonCanonicalOperands, ReadAsTheX87ReadsThem) {
  X87Environment environment;
  const ExtendedBits odd[] = {
      {false, 0, kIntegerBit},                  // pseudo-denormal, 2^-16382
      {true, 0, kIntegerBit | 12345},           // pseudo-denormal
      {false, 0x3FFF, 0x4000000000000000},      // unnormal
      {false, 1, 1},                            // unnormal
      {false, kMaxExponent, 0},                 // pseudo-infinity
      {true, kMaxExponent, 0x4000000000000001}  // pseudo-NaN
  };
  const ExtendedBits others[] = {{false, 0x3FFF, kIntegerBit}, {true, 0, 1}, {false, 0, 0}};
  for (const Operation op : kAllOperations) {
    if (op == Operation::fromDouble || op == Operation::fromInt) continue;
    Agreement agreement("x87", op);
    for (const ExtendedBits& a : odd)
      for (const ExtendedBits& b : others) {
        agreement.check({op, a, b}, x87Outcome);
        agreement.check({op, b, a}, x87Outcome);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, AgainstX87, ::testing::ValuesIn(kAllOperations),
                         operationName);

}  // namespace
}  // namespace tavrix::working::testing

#endif
