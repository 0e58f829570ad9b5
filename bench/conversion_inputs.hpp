// The inputs the conversion benchmarks time, made the same way in every
// build, so that figures from different machines and systems compare: typed
// number texts, doubles of varied magnitude, and the answers of a 300-value
// run. Shared by conversion_bench (Google Benchmark, Linux) and
// conversion_timing (the core alone, for Windows and the browser build too).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stats/statistics_run.hpp"

namespace tavrix::bench {

constexpr std::size_t kInputCount = 1024;  // a power of two: the index wraps with a mask
constexpr std::size_t kIndexMask = kInputCount - 1;

// A fixed generator, so every run and every build sees the same inputs.
class Random {
 public:
  std::uint64_t next() {
    state_ += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // Uniform in lo..hi (inclusive); the slight bias does not matter here.
  int between(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<unsigned>(hi - lo + 1));
  }
  bool chance(int percent) { return between(1, 100) <= percent; }

 private:
  std::uint64_t state_ = 20240601;
};

inline void appendDigits(std::string& s, Random& random, int count, bool nonZeroFirst) {
  for (int i = 0; i < count; ++i)
    s += static_cast<char>('0' + random.between(i == 0 && nonZeroFirst ? 1 : 0, 9));
}

// What a person types: one to five digits before the point (or a lone zero),
// often a point and one to four digits after it, now and then a minus sign or
// an exponent. Only forms that every parser here accepts (no leading '+').
inline std::vector<std::string> typedTexts() {
  Random random;
  std::vector<std::string> texts;
  texts.reserve(kInputCount);
  while (texts.size() < kInputCount) {
    std::string s;
    if (random.chance(15)) s += '-';
    if (random.chance(20))
      s += '0';
    else
      appendDigits(s, random, random.between(1, 5), true);
    if (random.chance(65)) {
      s += '.';
      appendDigits(s, random, random.between(1, 4), false);
    }
    if (random.chance(15)) {
      s += random.chance(50) ? 'E' : 'e';
      if (random.chance(40)) s += '-';
      appendDigits(s, random, random.between(1, 2), true);
    }
    texts.push_back(std::move(s));
  }
  return texts;
}

// Doubles of varied magnitude, 1e-12 to 1e18: half with all their digits
// (means, deviations), half with a few (the typed numbers themselves).
inline std::vector<double> variedDoubles() {
  Random random;
  std::vector<double> values;
  values.reserve(kInputCount);
  while (values.size() < kInputCount) {
    const int exponent = random.between(-12, 17);
    double significand;
    if (values.size() % 2 == 0)
      significand = 1 + 9 * (static_cast<double>(random.next() >> 11) * 0x1p-53);
    else
      significand = random.between(1, 99999) / 10000.0;
    double v = significand * std::pow(10.0, exponent);
    if (random.chance(15)) v = -v;
    values.push_back(v);
  }
  return values;
}

// Answers a run from a fixed list and keeps the report's lines, as a window
// or the batch driver would, without showing anything.
class PreparedAnswers final : public tavrix::RunSurroundings {
 public:
  explicit PreparedAnswers(const std::vector<std::string>& answers) : answers_(answers) {}
  std::string valuePrompt(std::string_view, std::string_view, std::string_view) override {
    return answers_[next_++];
  }
  void appendReport(const std::vector<std::string>& lines) override { report_ = lines; }
  std::size_t lines() const { return report_.size(); }

 private:
  const std::vector<std::string>& answers_;
  std::size_t next_ = 0;
  std::vector<std::string> report_;
};

// The answers of one 300-value run: a lower bound below every text, then 300
// typed texts and the answer to prompt 302, below the bound, that ends the
// series; its report has 306 lines.
inline std::vector<std::string> threeHundredAnswers() {
  const std::vector<std::string> typed = typedTexts();
  std::vector<std::string> answers{"-1e200"};
  for (std::size_t k = 0; answers.size() <= tavrix::kMaxValues; ++k) answers.push_back(typed[k]);
  answers.push_back("-1e300");
  return answers;
}

}  // namespace tavrix::bench
