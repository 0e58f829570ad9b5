#include "frontend/run_entry.hpp"

#include "frontend/utf16_cp932.hpp"
#include "stats/working/environment.hpp"

namespace tavrix::frontend {
namespace {

// Puts the environment back as soon as each prompt returns. A prompt that
// throws ends the run, and the next run starts with a reset of its own; so
// no cleanup is needed on that way out, and the page's module, where every
// cleanup on a call's way costs a trip through JavaScript, stays fast.
class DefaultEnvironment final : public RunSurroundings {
 public:
  explicit DefaultEnvironment(RunSurroundings& inner) : inner_(inner) {}

  std::string valuePrompt(std::string_view caption, std::string_view prompt,
                          std::string_view defaultText) override {
    std::string answer = inner_.valuePrompt(caption, prompt, defaultText);
    working::resetEnvironment();
    return answer;
  }
  void seriesComplete() override { inner_.seriesComplete(); }
  void appendReport(const std::vector<std::string>& lines) override { inner_.appendReport(lines); }

 private:
  RunSurroundings& inner_;
};

class Utf16Surroundings final : public RunSurroundings {
 public:
  explicit Utf16Surroundings(RunPort& port) : port_(port) {}

  // The texts are kept in members rather than in locals: in the page's
  // module every local with a destructor that lives across a call costs
  // that call a trip through JavaScript, and a run makes many prompts.
  std::string valuePrompt(std::string_view caption, std::string_view prompt,
                          std::string_view defaultText) override {
    caption_ = utf16FromCp932(caption);
    defaultText_ = utf16FromCp932(defaultText);
    answer_ = port_.prompt(caption_, promptText(prompt), defaultText_);
    return cp932FromUtf16(answer_);
  }
  void seriesComplete() override { port_.seriesComplete(); }
  void appendReport(const std::vector<std::string>& lines) override {
    std::vector<std::u16string> converted;
    converted.reserve(lines.size());
    for (const std::string& line : lines) converted.push_back(utf16FromCp932(line));
    port_.appendReport(converted);
  }

 private:
  // A run asks with the same prompt again and again (the page replays a run
  // for every answer): the last one's UTF-16 is kept.
  const std::u16string& promptText(std::string_view prompt) {
    if (prompt != lastPrompt_) {
      lastPromptUtf16_ = utf16FromCp932(prompt);
      lastPrompt_ = prompt;
    }
    return lastPromptUtf16_;
  }

  RunPort& port_;
  std::u16string caption_;
  std::u16string defaultText_;
  std::u16string answer_;
  std::string lastPrompt_;
  std::u16string lastPromptUtf16_;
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
