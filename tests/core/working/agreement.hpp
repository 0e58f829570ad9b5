// Runs the software working format and a reference side by side over the
// generated and structured cases of one operation and reports every
// disagreement (the first few in full).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/support/working_differential.hpp"

namespace tavrix::working::testing {

// Random cases per operation: TAVRIX_DIFFERENTIAL_CASES when set (for long
// runs by hand), else `fallback`; TAVRIX_DIFFERENTIAL_SEED varies the seed.
inline std::uint64_t caseCount(std::uint64_t fallback) {
  const char* text = std::getenv("TAVRIX_DIFFERENTIAL_CASES");
  return text ? std::strtoull(text, nullptr, 10) : fallback;
}
inline std::uint64_t seedFor(Operation op) {
  const char* text = std::getenv("TAVRIX_DIFFERENTIAL_SEED");
  const std::uint64_t base = text ? std::strtoull(text, nullptr, 10) : 0;
  return base * 0x9E3779B97F4A7C15 + static_cast<std::uint64_t>(op) + 1;
}

class Agreement {
 public:
  Agreement(const char* referenceName, Operation op) : referenceName_(referenceName), op_(op) {}
  ~Agreement() {
    std::cout << "[ " << referenceName_ << " ] " << nameOf(op_) << ": " << cases_ << " cases, "
              << mismatches_ << " mismatches\n";
    EXPECT_EQ(mismatches_, 0u) << "of " << cases_ << " cases";
  }

  template <typename Reference>
  void check(const Case& c, Reference&& reference) {
    ++cases_;
    const Outcome soft = softOutcome(c);
    const Outcome expected = reference(c);
    if (soft == expected) return;
    if (++mismatches_ <= 10)
      ADD_FAILURE() << describe(c) << ": software " << describe(soft) << ", " << referenceName_
                    << " " << describe(expected);
  }

  // Every pairing of the special operands of both signs, then `count`
  // generated cases.
  template <typename Reference>
  void run(std::uint64_t count, Reference&& reference) {
    const auto specials = specialMagnitudes();
    for (const ExtendedBits& x : specials)
      for (const ExtendedBits& y : specials)
        for (int signs = 0; signs < 4; ++signs) {
          Case c{op_, x, y};
          c.a.negative = (signs & 1) != 0;
          c.b.negative = (signs & 2) != 0;
          if (op_ == Operation::fromDouble || op_ == Operation::fromInt) {
            // Operand bits as a double or an integer.
            c.a = {false, 0,
                   (x.significand >> (y.exponent & 63)) ^ (std::uint64_t{x.exponent} << 52) ^
                       (std::uint64_t(signs & 1) << 63)};
          }
          check(c, reference);
        }
    OperandGenerator generate(seedFor(op_));
    for (std::uint64_t i = 0; i < count; ++i) check(generate.caseFor(op_), reference);
  }

  std::uint64_t mismatches() const { return mismatches_; }

 private:
  const char* referenceName_;
  Operation op_;
  std::uint64_t cases_ = 0;
  std::uint64_t mismatches_ = 0;
};

inline const Operation kAllOperations[] = {
    Operation::add,        Operation::subtract, Operation::multiply,     Operation::divide,
    Operation::squareRoot, Operation::toDouble, Operation::roundToInt64, Operation::compare,
    Operation::fromDouble, Operation::fromInt};

inline std::string operationName(const ::testing::TestParamInfo<Operation>& info) {
  return nameOf(info.param);
}

}  // namespace tavrix::working::testing
