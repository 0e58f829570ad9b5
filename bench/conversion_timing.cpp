// Times number parsing, number formatting and a 300-value run with the core
// alone and a steady clock, so that it builds wherever the core does: on
// Linux, for Windows (run under Wine) and for the browser build (run under
// node). It times the inputs conversion_bench times; each figure is the
// median of 15 rounds, in nanoseconds per call (microseconds per run).
//
//   conversion_timing
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/conversion_inputs.hpp"
#include "stats/number_text.hpp"
#include "stats/statistics_run.hpp"
#include "stats/working/environment.hpp"
#include "stats/working/working.hpp"

namespace {

constexpr int kRounds = 15;

// Median over the rounds of the time per call, in nanoseconds, of body(i)
// called `calls` times per round.
template <typename Body>
double medianNanoseconds(std::size_t calls, Body body) {
  std::vector<double> perCall;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < calls; ++i) body(i);
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    perCall.push_back(elapsed.count() / static_cast<double>(calls));
  }
  std::nth_element(perCall.begin(), perCall.begin() + kRounds / 2, perCall.end());
  return perCall[kRounds / 2];
}

// Keeps a result alive, so that the compiler cannot drop the call.
volatile unsigned gSink;

}  // namespace

int main() {
  tavrix::working::resetEnvironment();
  const std::vector<std::string> texts = tavrix::bench::typedTexts();
  std::vector<tavrix::Working> values;
  for (const double d : tavrix::bench::variedDoubles())
    values.push_back(tavrix::Working::fromDouble(d));
  const std::vector<std::string> answers = tavrix::bench::threeHundredAnswers();
  const std::size_t mask = tavrix::bench::kIndexMask;

  const double parse = medianNanoseconds(1 << 18, [&](std::size_t i) {
    gSink = gSink + static_cast<unsigned>(tavrix::parseNumber(texts[i & mask]).toDouble() > 0);
  });
  char out[tavrix::kMaxNumberText];
  const double format = medianNanoseconds(1 << 18, [&](std::size_t i) {
    gSink = gSink + static_cast<unsigned>(tavrix::formatNumber(values[i & mask], out)) + out[0];
  });
  std::size_t reportLines = 0;
  const double run = medianNanoseconds(200, [&](std::size_t) {
    tavrix::bench::PreparedAnswers prepared(answers);
    tavrix::runStatistics(prepared);
    reportLines = prepared.lines();
  });
  if (reportLines != tavrix::kMaxValues + 6) {
    std::fprintf(stderr, "conversion_timing: the 300-value run did not complete\n");
    return 1;
  }
  std::printf("working format: %.*s\n",
              static_cast<int>(tavrix::working::kImplementationName.size()),
              tavrix::working::kImplementationName.data());
  std::printf("parse     %8.1f ns per call\n", parse);
  std::printf("format    %8.1f ns per call\n", format);
  std::printf("300 values %7.1f us per run\n", run / 1000);
  return 0;
}
