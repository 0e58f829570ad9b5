// The software working format against the x87's long double, operation by
// operation on normal values: what a parse, a format or a run pays for
// computing in integers. Each iteration is one operation, cycling through a
// fixed set of operands, so a time per iteration is a time per operation.
//
//   working_format_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

#include "stats/working/soft_extended.hpp"

#if (defined(__x86_64__) || defined(__i386__)) && __LDBL_MANT_DIG__ == 64
#include <cmath>
#include <cstring>
#define TAVRIX_BENCH_X87 1
#else
#define TAVRIX_BENCH_X87 0
#endif

namespace {

using tavrix::working::ExtendedBits;
using tavrix::working::SoftExtended;

constexpr std::size_t kCount = 1024;  // a power of two: the index wraps with a mask
constexpr std::size_t kMask = kCount - 1;

// Normal operands around 1 (exponents within ±60 of the bias, as a parse's
// integer and its power of ten are), each pair with a normal result.
struct Operands {
  std::array<ExtendedBits, kCount> a, b;
  Operands() {
    std::mt19937_64 random(20261215);
    for (std::size_t i = 0; i < kCount; ++i) {
      a[i] = {(random() & 1) != 0, static_cast<std::uint16_t>(16383 - 60 + random() % 121),
              random() | (std::uint64_t{1} << 63)};
      b[i] = {false, static_cast<std::uint16_t>(16383 - 60 + random() % 121),
              random() | (std::uint64_t{1} << 63)};
    }
  }
};
const Operands kOperands;

struct SoftValues {
  std::array<SoftExtended, kCount> a, b;
  SoftValues() {
    for (std::size_t i = 0; i < kCount; ++i) {
      a[i] = SoftExtended::fromBits(kOperands.a[i]);
      b[i] = SoftExtended::fromBits(kOperands.b[i]);
    }
  }
};

template <typename Operation>
void runSoft(benchmark::State& state, Operation operation) {
  static const SoftValues values;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(operation(values.a[i], values.b[i]));
    i = (i + 1) & kMask;
  }
}

void SoftMultiply(benchmark::State& state) {
  runSoft(state, [](SoftExtended a, SoftExtended b) { return a * b; });
}
void SoftDivide(benchmark::State& state) {
  runSoft(state, [](SoftExtended a, SoftExtended b) { return a / b; });
}
void SoftAdd(benchmark::State& state) {
  runSoft(state, [](SoftExtended a, SoftExtended b) { return a + b; });
}
void SoftSqrt(benchmark::State& state) {
  runSoft(state, [](SoftExtended, SoftExtended b) { return sqrt(b); });
}
void SoftToDouble(benchmark::State& state) {
  runSoft(state, [](SoftExtended a, SoftExtended) { return a.toDouble(); });
}
// The shape of a 15-digit parse: the digits as an integer, scaled by a power
// of ten, rounded to double.
void SoftIntegerTimesPowerToDouble(benchmark::State& state) {
  runSoft(state, [](SoftExtended, SoftExtended b) {
    return (SoftExtended::fromUnsigned(b.bits().significand >> 14) * b).toDouble();
  });
}
void SoftIntegerOverPowerToDouble(benchmark::State& state) {
  runSoft(state, [](SoftExtended, SoftExtended b) {
    return (SoftExtended::fromUnsigned(b.bits().significand >> 14) / b).toDouble();
  });
}
BENCHMARK(SoftMultiply);
BENCHMARK(SoftDivide);
BENCHMARK(SoftAdd);
BENCHMARK(SoftSqrt);
BENCHMARK(SoftToDouble);
BENCHMARK(SoftIntegerTimesPowerToDouble);
BENCHMARK(SoftIntegerOverPowerToDouble);

#if TAVRIX_BENCH_X87
struct X87Values {
  std::array<long double, kCount> a, b;
  X87Values() {
    for (std::size_t i = 0; i < kCount; ++i) {
      a[i] = toLongDouble(kOperands.a[i]);
      b[i] = toLongDouble(kOperands.b[i]);
    }
  }
  static long double toLongDouble(const ExtendedBits& v) {
    const auto image = tavrix::working::toImage(v);
    long double x = 0;
    std::memcpy(&x, image.data(), image.size());
    return x;
  }
};

// Under the process's control word, which on Linux is already 64-bit
// precision, rounding to nearest.
template <typename Operation>
void runX87(benchmark::State& state, Operation operation) {
  static const X87Values values;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(operation(values.a[i], values.b[i]));
    i = (i + 1) & kMask;
  }
}

void X87Multiply(benchmark::State& state) {
  runX87(state, [](long double a, long double b) { return a * b; });
}
void X87Divide(benchmark::State& state) {
  runX87(state, [](long double a, long double b) { return a / b; });
}
void X87Add(benchmark::State& state) {
  runX87(state, [](long double a, long double b) { return a + b; });
}
void X87Sqrt(benchmark::State& state) {
  runX87(state, [](long double, long double b) { return std::sqrt(b); });
}
void X87ToDouble(benchmark::State& state) {
  runX87(state, [](long double a, long double) { return static_cast<double>(a); });
}
// The same two parse shapes; the integer comes from b's significand bits, as
// above (the x86 image puts them in the first 8 bytes).
std::uint64_t significandOf(long double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}
void X87IntegerTimesPowerToDouble(benchmark::State& state) {
  runX87(state, [](long double, long double b) {
    return static_cast<double>(static_cast<long double>(significandOf(b) >> 14) * b);
  });
}
void X87IntegerOverPowerToDouble(benchmark::State& state) {
  runX87(state, [](long double, long double b) {
    return static_cast<double>(static_cast<long double>(significandOf(b) >> 14) / b);
  });
}
BENCHMARK(X87Multiply);
BENCHMARK(X87Divide);
BENCHMARK(X87Add);
BENCHMARK(X87Sqrt);
BENCHMARK(X87ToDouble);
BENCHMARK(X87IntegerTimesPowerToDouble);
BENCHMARK(X87IntegerOverPowerToDouble);
#endif

}  // namespace

BENCHMARK_MAIN();
