// Code page 932 and UTF-16 both ways, as every front end converts.
#include <gtest/gtest.h>

#include <string>

#include "frontend/utf16_cp932.hpp"

namespace {

using tavrix::frontend::cp932FromUtf16;
using tavrix::frontend::cp932Length;
using tavrix::frontend::utf16FromCp932;

TEST(Utf16Cp932, BothWays) {
  const struct {
    std::u16string utf16;
    std::string cp932;
  } cases[] = {
      {u"", ""},
      {u"-1.5E+03", "-1.5E+03"},
      // Double-byte characters, one whose second byte is "\" ("ソ" 83 5C).
      {u"最小値ソ", "\x8D\xC5\x8F\xAC\x92\x6C\x83\x5C"},
      // Half-width katakana is one byte.
      {u"ｱ1",
       "\xB1"
       "1"},
      // 81 7C is FULLWIDTH HYPHEN-MINUS in the core's tables.
      {u"\uFF0D", "\x81\x7C"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp932FromUtf16(c.utf16), c.cp932);
    EXPECT_EQ(utf16FromCp932(c.cp932), c.utf16);
    EXPECT_EQ(cp932Length(c.utf16), c.cp932.size());
  }
}

TEST(Utf16Cp932, WhatCodePage932LacksBecomesOneQuestionMark) {
  const struct {
    std::u16string utf16;
    std::string cp932;
  } cases[] = {
      {u"a\U0001F600b", "a?b"},       // a surrogate pair is one character
      {u"\u00E9", "?"},               // é is not in code page 932
      {u"x\xD800y", "x?y"},           // a lone high surrogate
      {u"\xDC00", "?"},               // a lone low surrogate
      {u"\xD800\xD800\xDC00", "??"},  // a lone high one, then a pair
  };
  for (const auto& c : cases) EXPECT_EQ(cp932FromUtf16(c.utf16), c.cp932);
}

TEST(Utf16Cp932, BytesThatStartNoCharacterReadAsQuestionMarks) {
  EXPECT_EQ(utf16FromCp932("\x81"), u"?");           // a lead byte at the end
  EXPECT_EQ(utf16FromCp932("\xA0z"), u"?z");         // unassigned single byte
  EXPECT_EQ(utf16FromCp932("\x82\xA0"), u"\u3042");  // あ
}

}  // namespace
