#include "frontend/run_entry.hpp"

#include "frontend/utf16_cp932.hpp"
#include "stats/working/environment.hpp"

namespace tavrix::frontend {
namespace {

// Puts the environment back as soon as each prompt returns, whichever way.
class DefaultEnvironment final : public RunSurroundings {
 public:
  explicit DefaultEnvironment(RunSurroundings& inner) : inner_(inner) {}

  std::string valuePrompt(std::string_view caption, std::string_view prompt,
                          std::string_view defaultText) override {
    struct ResetOnExit {
      ~ResetOnExit() { working::resetEnvironment(); }
    } reset;
    return inner_.valuePrompt(caption, prompt, defaultText);
  }
  void seriesComplete() override { inner_.seriesComplete(); }
  void appendReport(const std::vector<std::string>& lines) override { inner_.appendReport(lines); }

 private:
  RunSurroundings& inner_;
};

class Utf16Surroundings final : public RunSurroundings {
 public:
  explicit Utf16Surroundings(RunPort& port) : port_(port) {}

  std::string valuePrompt(std::string_view caption, std::string_view prompt,
                          std::string_view defaultText) override {
    return cp932FromUtf16(
        port_.prompt(utf16FromCp932(caption), utf16FromCp932(prompt), utf16FromCp932(defaultText)));
  }
  void seriesComplete() override { port_.seriesComplete(); }
  void appendReport(const std::vector<std::string>& lines) override {
    std::vector<std::u16string> converted;
    converted.reserve(lines.size());
    for (const std::string& line : lines) converted.push_back(utf16FromCp932(line));
    port_.appendReport(converted);
  }

 private:
  RunPort& port_;
};

}  // namespace

void runInDefaultEnvironment(RunSurroundings& surroundings) {
  working::resetEnvironment();
  DefaultEnvironment guarded(surroundings);
  tavrix::runStatistics(guarded);
}

void runStatistics(RunPort& port) {
  Utf16Surroundings converted(port);
  runInDefaultEnvironment(converted);
}

}  // namespace tavrix::frontend
