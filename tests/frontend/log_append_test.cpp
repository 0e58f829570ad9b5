// The log's append rule: what appending lines inserts at the end of the log.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "frontend/log_append.hpp"

namespace {

using tavrix::frontend::appendedLogText;

TEST(LogAppend, InsertedText) {
  const struct {
    const char* name;
    std::u16string_view logEnd;
    std::vector<std::u16string_view> lines;
    std::u16string_view lineBreak;
    std::u16string_view inserted;
  } cases[] = {
      {"empty log, one line", u"", {u"S"}, u"\r\n", u"S\r\n"},
      {"empty log, an empty line", u"", {u""}, u"\r\n", u"\r\n"},
      {"log ending in a line break, one line", u"greeting\r\n", {u"S"}, u"\r\n", u"S\r\n"},
      {"log ending in a line break, several lines",
       u"greeting\n",
       {u"", u"計算結果", u"", u"  1"},
       u"\n",
       u"\n計算結果\n\n  1\n"},
      {"an unfinished line, one line", u"greeting\r\nabc", {u"S"}, u"\r\n", u"\r\nS"},
      {"an unfinished line, an empty line only ends it", u"abc", {u""}, u"\n", u"\n"},
      // After the empty line ends the user's line, the log ends with a break.
      {"an unfinished line, several lines",
       u"greeting\nabc",
       {u"", u"heading", u"", u"result", u""},
       u"\n",
       u"\nheading\n\nresult\n\n"},
      {"an unfinished line, lines without an empty one",
       u"c",
       {u"S", u"T"},
       u"\r\n",
       u"\r\nS\r\nT"},
      {"no lines", u"abc", {}, u"\r\n", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(appendedLogText(c.logEnd, c.lines, c.lineBreak), c.inserted);
  }
}

}  // namespace
