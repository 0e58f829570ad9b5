// The texts every front end shows around an error, and the prompt's "&" rule,
// in code page 932 and in UTF-16.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/error_texts.hpp"

namespace {

TEST(FillText, ReplacesEachPlaceholderOnce) {
  const struct {
    const char* pattern;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"{a}-{b}-{a}", "1-{a}-1"},        // b's text holds a placeholder: not replaced again
      {"{unknown} {a}", "{unknown} 1"},  // no text for it: it stays
      {"open { and {a", "open { and {a"},
      {"}{a}{", "}1{"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tavrix::fillText<char>(c.pattern, {{"a", "1"}, {"b", "{a}"}}), c.expected)
        << c.pattern;
}

TEST(ApplicationErrorText, NamesTheClassTheModuleWhereAndTheMessage) {
  EXPECT_EQ(tavrix::applicationErrorText<char>("EConvertError", "tavrix", "while starting",
                                               "'abc' is not a valid floating point value."),
            "Exception EConvertError in module tavrix while starting.\n"
            "'abc' is not a valid floating point value.");
  // A program file named in Japanese, "統計" (93 9D 8C 76 in code page 932).
  EXPECT_EQ(tavrix::applicationErrorText<char>("EOutOfMemory", "\x93\x9D\x8C\x76.exe",
                                               "while running", "Out of memory."),
            "Exception EOutOfMemory in module \x93\x9D\x8C\x76.exe while running.\nOut of memory.");
  EXPECT_EQ(tavrix::applicationErrorText<char16_t>("EOutOfMemory", u"統計", "while ending",
                                                   u"メモリ不足。"),
            u"Exception EOutOfMemory in module 統計 while ending.\nメモリ不足。");
}

TEST(ErrorBoxCopy, CaptionTextAndButtonsBetweenDashedLines) {
  const std::string rule = "---------------------------\n";
  EXPECT_EQ(
      tavrix::errorBoxCopy<char>("Tavrix", "'abc' is not a valid floating point value.", {"OK"}),
      rule + "Tavrix\n" + rule + "'abc' is not a valid floating point value.\n" + rule + "OK   \n" +
          rule);
  const std::u16string rule16 = u"---------------------------\n";
  EXPECT_EQ(tavrix::errorBoxCopy<char16_t>(u"統計", u"{text}", {u"OK", u"キャンセル"}),
            rule16 + u"統計\n" + rule16 + u"{text}\n" + rule16 + u"OK   キャンセル   \n" + rule16);
}

TEST(ShownPrompt, AmpersandsMarkShortcuts) {
  const struct {
    std::string prompt;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"\x83\x54\x83\x43 = ", "\x83\x54\x83\x43 = "},  // the run's prompts have none
      {"&Value && <b>more</b>&", "Value & <b>more</b>"},
      {"a&&&b", "a&b"},
      {"&&&", "&"},
      {"&", ""},
      // "ソ" 83 5C, after "&" and before "&&".
      {"&\x83\x5C&&", "\x83\x5C&"},
  };
  for (const auto& c : cases) EXPECT_EQ(tavrix::shownPrompt<char>(c.prompt), c.shown) << c.prompt;

  EXPECT_EQ(tavrix::shownPrompt<char16_t>(u"&デ－タ && &\U0001F600&"), u"デ－タ & \U0001F600");
}

}  // namespace
