// The software working format against GNU MPFR: every operation, bit for bit,
// on any processor.
#include <gtest/gtest.h>

#include "tests/core/working/agreement.hpp"
#include "tests/core/working/mpfr_reference.hpp"

namespace tavrix::working::testing {
namespace {

class AgainstMpfr : public ::testing::TestWithParam<Operation> {};

TEST_P(AgainstMpfr, SameBitsAsCorrectRounding) {
  MpfrReference reference;
  Agreement agreement("MPFR", GetParam());
  agreement.run(caseCount(40000), [&](const Case& c) { return reference(c); });
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, AgainstMpfr, ::testing::ValuesIn(kAllOperations),
                         operationName);

}  // namespace
}  // namespace tavrix::working::testing
