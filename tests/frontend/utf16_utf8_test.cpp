// UTF-16 and UTF-8 both ways, as the page's answers and reports cross them.
#include <gtest/gtest.h>

#include <string>

#include "frontend/utf16_utf8.hpp"

namespace {

using tavrix::frontend::utf16FromUtf8;
using tavrix::frontend::utf8FromUtf16;

TEST(Utf16Utf8, BothWays) {
  const struct {
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {u"1.5", "1.5"},
      {u"\u00E9", "\xC3\xA9"},                              // two bytes
      {u"デ－タ", "\xE3\x83\x87\xEF\xBC\x8D\xE3\x82\xBF"},  // three bytes each
      {u"\U0001F600", "\xF0\x9F\x98\x80"},                  // a surrogate pair: four bytes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8FromUtf16(c.utf16), c.utf8);
    EXPECT_EQ(utf16FromUtf8(c.utf8), c.utf16);
  }
}

// As a browser's TextEncoder writes them.
TEST(Utf16Utf8, ALoneSurrogateBecomesTheReplacementCharacter) {
  EXPECT_EQ(utf8FromUtf16(std::u16string{u'a', char16_t{0xD800}}), "a\xEF\xBF\xBD");
  EXPECT_EQ(utf8FromUtf16(std::u16string{char16_t{0xDC00}, u'b'}),
            "\xEF\xBF\xBD"
            "b");
}

TEST(Utf16Utf8, ACutSequenceIsNotReadPastItsEnd) {
  EXPECT_EQ(utf16FromUtf8(std::string_view("x\xE3\x83\x87", 3)).size(), 2u);
}

}  // namespace
