// The run entry: texts in UTF-16 on the front end's side and code page 932 on
// the core's, and the same digits whatever the code that runs while a prompt
// is open does to the floating-point environment.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstddef>
#include <string>
#include <vector>

#include "frontend/run_entry.hpp"
#include "stats/errors.hpp"
#include "stats/working/environment.hpp"
#if TAVRIX_WORKING_X87
#include "stats/working/x87_environment.hpp"
#endif

namespace {

// Answers from a list, recording what the run asked and appended. Past the
// end of the list it cancels.
class ScriptedPort : public tavrix::frontend::RunPort {
 public:
  explicit ScriptedPort(std::vector<std::u16string> answers) : answers_(std::move(answers)) {}

  std::u16string prompt(std::u16string_view caption, std::u16string_view prompt,
                        std::u16string_view defaultText) override {
    asked.push_back(std::u16string(caption) + u"|" + std::u16string(prompt));
    return next_ < answers_.size() ? answers_[next_++] : std::u16string(defaultText);
  }
  void seriesComplete() override { ++completions; }
  void appendReport(const std::vector<std::u16string>& lines) override {
    ++reports;
    report = lines;
  }

  std::vector<std::u16string> asked;
  int completions = 0;
  int reports = 0;
  std::vector<std::u16string> report;

 protected:
  std::size_t next_ = 0;

 private:
  std::vector<std::u16string> answers_;
};

TEST(RunEntry, ThePortSeesUtf16Texts) {
  ScriptedPort port({u"0", u"1", u"2", u"3", u"4", u"-1"});
  tavrix::frontend::runStatistics(port);
  EXPECT_EQ(port.asked,
            (std::vector<std::u16string>{u"|サイショウチ = ", u"1|デ－タ = ", u"2|デ－タ = ",
                                         u"3|デ－タ = ", u"4|デ－タ = ", u"5|デ－タ = "}));
  EXPECT_EQ(port.completions, 1);
  EXPECT_EQ(port.reports, 1);
  EXPECT_EQ(port.report, (std::vector<std::u16string>{
                             u"", u"入力データ...", u"          1", u"          2", u"          3",
                             u"          4", u"", u"データ　ノ　カズ　= 4", u"",
                             u"ヘイキン = 2.5      ヒョウジュンヘンサ = 1.11803398874989"}));
}

// The error's message quotes the answer as the core received it.
TEST(RunEntry, AnswersReachTheCoreInCodePage932) {
  const struct {
    std::u16string answer;
    std::string quoted;
  } cases[] = {
      {u"１", "\x82\x50"},                      // FULLWIDTH DIGIT ONE
      {u"２．５", "\x82\x51\x81\x44\x82\x54"},  // full-width "2.5"
      {u"ｱ", "\xB1"},                           // half-width katakana: one byte
      {u"x\U0001F600", "x?"},                   // outside code page 932
  };
  for (const auto& c : cases) {
    ScriptedPort port({c.answer});
    try {
      tavrix::frontend::runStatistics(port);
      ADD_FAILURE() << "no error for " << c.quoted;
    } catch (const tavrix::EConvertError& error) {
      EXPECT_EQ(error.message(), "'" + c.quoted + "' is not a valid floating point value");
    }
    EXPECT_EQ(port.reports, 0);
  }
}

// Changes the rounding (and with the x87 the precision too) as code that runs
// while a prompt is open might: differently for every answer.
void disturbTheEnvironment(std::size_t answer) {
#if TAVRIX_WORKING_X87
  // 24-bit precision, rounding to nearest, up, down and toward zero.
  constexpr std::uint16_t kControlWords[] = {0x003F, 0x083F, 0x043F, 0x0C3F};
  tavrix::working::x87::loadControlWord(kControlWords[answer % std::size(kControlWords)]);
#else
  constexpr int kModes[] = {
#if defined(FE_UPWARD)
    FE_UPWARD,
#endif
#if defined(FE_DOWNWARD)
    FE_DOWNWARD,
#endif
#if defined(FE_TOWARDZERO)
    FE_TOWARDZERO,
#endif
    FE_TONEAREST
  };
  std::fesetround(kModes[answer % std::size(kModes)]);
#endif
}

class DisturbingPort final : public ScriptedPort {
 public:
  using ScriptedPort::ScriptedPort;
  std::u16string prompt(std::u16string_view caption, std::u16string_view prompt,
                        std::u16string_view defaultText) override {
    disturbTheEnvironment(next_);
    std::u16string answer = ScriptedPort::prompt(caption, prompt, defaultText);
    disturbTheEnvironment(next_);
    return answer;
  }
};

class RunEntryEnvironment : public ::testing::Test {
 protected:
  void TearDown() override {
    tavrix::working::resetEnvironment();
    std::fesetround(FE_TONEAREST);
  }
};

// Values whose sums and squares round differently in every other rounding
// mode and precision.
const std::vector<std::u16string> kAnswers{u"-1e300",
                                           u"0.1",
                                           u"0.7",
                                           u"1.3",
                                           u"2.9",
                                           u"3.14159",
                                           u"1e-5",
                                           u"12345.678",
                                           u"-0.3",
                                           u"2.5e3",
                                           u"0.333333333333333",
                                           u"7",
                                           u"-1e301"};

TEST_F(RunEntryEnvironment, APromptThatChangesItLeavesTheDigitsAlone) {
  ScriptedPort clean(kAnswers);
  tavrix::frontend::runStatistics(clean);
  ASSERT_EQ(clean.report.size(), 17u);

  // Disturbed before the run as well: the run starts from the default.
  disturbTheEnvironment(1);
  DisturbingPort disturbed(kAnswers);
  tavrix::frontend::runStatistics(disturbed);
  EXPECT_EQ(disturbed.report, clean.report);
#if TAVRIX_WORKING_X87
  // The last prompt's change does not outlive the run either.
  EXPECT_EQ(tavrix::working::x87::controlWord(), tavrix::working::x87::kDefaultControlWord);
#endif
}

}  // namespace
