// The software working format against the x87: every operation, bit for bit,
// on the same operands.
#include "tests/working/x87_reference.hpp"

#if TAVRIX_HAVE_X87_REFERENCE

#include <gtest/gtest.h>

#include "tests/working/agreement.hpp"

namespace tavrix::working::testing {
namespace {

class AgainstX87 : public ::testing::TestWithParam<Operation> {};

TEST_P(AgainstX87, SameBitsAsTheHardware) {
  X87Environment environment;
  Agreement agreement("x87", GetParam());
  agreement.run(caseCount(40000), x87Outcome);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, AgainstX87, ::testing::ValuesIn(kAllOperations),
                         operationName);

}  // namespace
}  // namespace tavrix::working::testing

#endif
