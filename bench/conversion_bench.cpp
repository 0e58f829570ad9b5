// Number parsing and formatting against the standard library, {fmt} and
// fast_float, on the same inputs in one binary. Each benchmark iteration is
// one call, cycling through a fixed set of inputs, so a time per iteration is
// a time per call. After the table the binary prints the ratios that matter,
// from the medians when run with repetitions:
//
//   conversion_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bench/conversion_inputs.hpp"
#include "stats/number_text.hpp"
#include "stats/statistics_run.hpp"
#include "stats/working/environment.hpp"

namespace {

using tavrix::bench::kIndexMask;
using tavrix::bench::PreparedAnswers;

const std::vector<std::string>& texts() {
  static const std::vector<std::string> t = tavrix::bench::typedTexts();
  return t;
}

const std::vector<double>& doubles() {
  static const std::vector<double> d = tavrix::bench::variedDoubles();
  return d;
}

// --- Parsing -------------------------------------------------------------

void parseTavrix(benchmark::State& state) {
  std::vector<std::string_view> in(texts().begin(), texts().end());
  std::size_t i = 0;
  for (auto _ : state) {
    tavrix::Working v = tavrix::parseNumber(in[i++ & kIndexMask]);
    benchmark::DoNotOptimize(v);
  }
}

void parseStrtod(benchmark::State& state) {
  std::vector<const char*> in;
  for (const std::string& s : texts()) in.push_back(s.c_str());
  std::size_t i = 0;
  for (auto _ : state) {
    double v = std::strtod(in[i++ & kIndexMask], nullptr);
    benchmark::DoNotOptimize(v);
  }
}

void parseFromChars(benchmark::State& state) {
  std::vector<std::string_view> in(texts().begin(), texts().end());
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string_view s = in[i++ & kIndexMask];
    double v;
    std::from_chars(s.data(), s.data() + s.size(), v);
    benchmark::DoNotOptimize(v);
  }
}

void parseFastFloat(benchmark::State& state) {
  std::vector<std::string_view> in(texts().begin(), texts().end());
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string_view s = in[i++ & kIndexMask];
    double v;
    fast_float::from_chars(s.data(), s.data() + s.size(), v);
    benchmark::DoNotOptimize(v);
  }
}

// --- Formatting ----------------------------------------------------------

void formatTavrix(benchmark::State& state) {
  // The program formats working-format values; converting beforehand keeps
  // the conversion out of the timing.
  std::vector<tavrix::Working> in;
  for (const double d : doubles()) in.push_back(tavrix::Working::fromDouble(d));
  char out[tavrix::kMaxNumberText];
  std::size_t i = 0;
  for (auto _ : state) {
    std::size_t n = tavrix::formatNumber(in[i++ & kIndexMask], out);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(out);
  }
}

void formatSnprintf(benchmark::State& state) {
  const std::vector<double>& in = doubles();
  char out[32];
  std::size_t i = 0;
  for (auto _ : state) {
    int n = std::snprintf(out, sizeof out, "%.15g", in[i++ & kIndexMask]);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(out);
  }
}

void formatToCharsGeneral15(benchmark::State& state) {
  const std::vector<double>& in = doubles();
  char out[32];
  std::size_t i = 0;
  for (auto _ : state) {
    auto r =
        std::to_chars(out, out + sizeof out, in[i++ & kIndexMask], std::chars_format::general, 15);
    benchmark::DoNotOptimize(r.ptr);
    benchmark::DoNotOptimize(out);
  }
}

void formatFmt(benchmark::State& state) {
  const std::vector<double>& in = doubles();
  char out[32];
  std::size_t i = 0;
  for (auto _ : state) {
    char* end = fmt::format_to(out, "{:.15g}", in[i++ & kIndexMask]);
    benchmark::DoNotOptimize(end);
    benchmark::DoNotOptimize(out);
  }
}

void formatToCharsShortest(benchmark::State& state) {
  const std::vector<double>& in = doubles();
  char out[32];
  std::size_t i = 0;
  for (auto _ : state) {
    auto r = std::to_chars(out, out + sizeof out, in[i++ & kIndexMask]);
    benchmark::DoNotOptimize(r.ptr);
    benchmark::DoNotOptimize(out);
  }
}

// One run of 300 values: the lower bound and 300 typed texts, each parsed and
// stored, the mean and deviation, and the 306-line report formatted.
void runThreeHundredValues(benchmark::State& state) {
  const std::vector<std::string> answers = tavrix::bench::threeHundredAnswers();
  for (auto _ : state) {
    PreparedAnswers run(answers);
    tavrix::runStatistics(run);
    if (run.lines() != tavrix::kMaxValues + 6) state.SkipWithError("the run did not complete");
  }
}

BENCHMARK(parseTavrix);
BENCHMARK(parseStrtod);
BENCHMARK(parseFromChars);
BENCHMARK(parseFastFloat);
BENCHMARK(formatTavrix);
BENCHMARK(formatSnprintf);
BENCHMARK(formatToCharsGeneral15);
BENCHMARK(formatFmt);
BENCHMARK(formatToCharsShortest);
BENCHMARK(runThreeHundredValues)->Unit(benchmark::kMicrosecond);

// Every parser must accept every input, or a benchmark would time an error
// path; checked once before anything is timed.
bool inputsAccepted() {
  bool ok = true;
  for (const std::string& s : texts()) {
    const char* const end = s.data() + s.size();
    double d;
    char* strtodEnd;
    std::strtod(s.c_str(), &strtodEnd);
    const bool accepted = strtodEnd == end && std::from_chars(s.data(), end, d).ptr == end &&
                          fast_float::from_chars(s.data(), end, d).ptr == end;
    bool ours = true;
    try {
      tavrix::parseNumber(s);
    } catch (const std::exception&) {
      ours = false;
    }
    if (!accepted || !ours) {
      std::cerr << "input not accepted by every parser: " << s << '\n';
      ok = false;
    }
  }
  return ok;
}

// The console table, then the ratios against the targets. Medians are taken
// when there are repetitions, the single measurement otherwise; CPU time,
// as time spent waiting for a shared machine is no part of a call.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[name] = {run.GetAdjustedCPUTime(), true};
      } else if (run.run_type == Run::RT_Iteration && !times_[name].median) {
        times_[name] = {run.GetAdjustedCPUTime(), false};
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << "\nRatios of CPU times, the first over the second ("
        << (anyMedian() ? "medians" : "single runs") << "):\n";
    // A ratio below the limit meets "at most", above it meets "at least".
    ratio(out, "parseTavrix", "parseFastFloat", "<=", 1.3);
    ratio(out, "parseStrtod", "parseTavrix", ">=", 4.0);
    ratio(out, "formatToCharsGeneral15", "formatTavrix", ">", 1.0);
    ratio(out, "formatSnprintf", "formatTavrix", ">=", 5.0);
  }

 private:
  struct Time {
    double ns = 0;
    bool median = false;
  };

  bool anyMedian() const {
    for (const auto& [name, time] : times_)
      if (time.median) return true;
    return false;
  }

  void ratio(std::ostream& out, const std::string& a, const std::string& b, std::string_view op,
             double limit) {
    const auto ia = times_.find(a);
    const auto ib = times_.find(b);
    if (ia == times_.end() || ib == times_.end() || ib->second.ns <= 0) return;  // filtered out
    const double r = ia->second.ns / ib->second.ns;
    const bool met = op == "<=" ? r <= limit : op == ">=" ? r >= limit : r > limit;
    char line[160];
    std::snprintf(line, sizeof line, "  %-24s / %-16s = %6.2f  (target %.*s %.1f)  %s\n", a.c_str(),
                  b.c_str(), r, static_cast<int>(op.size()), op.data(), limit,
                  met ? "met" : "MISSED");
    out << line;
  }

  std::map<std::string, Time> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // The program's own floating-point environment, as set at its start-up.
  tavrix::working::resetEnvironment();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!inputsAccepted()) return 1;
  RatioReporter reporter(isatty(STDOUT_FILENO) ? RatioReporter::OO_Defaults
                                               : RatioReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
