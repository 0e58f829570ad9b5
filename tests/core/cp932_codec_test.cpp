#include <gtest/gtest.h>

#include <string>

#include "stats/cp932_codec.hpp"

namespace {

using tavrix::cp932::fromUtf8;
using tavrix::cp932::lastCharacterStart;
using tavrix::cp932::toUtf8;

TEST(Cp932Codec, RoundTripsTheProgramsTexts) {
  const std::pair<const char*, std::string> cases[] = {
      {"デ－タ = ", "\x83\x66\x81\x7C\x83\x5E\x20\x3D\x20"},  // U+FF0D is 81 7C
      {"データ　ノ", "\x83\x66\x81\x5B\x83\x5E\x81\x40\x83\x6D"},
      {"abc 1.5", "abc 1.5"},
      {"ｱ", "\xB1"},  // half-width katakana: one byte
      {"", ""},
  };
  for (const auto& [utf8, sjis] : cases) {
    EXPECT_EQ(fromUtf8(utf8), sjis) << utf8;
    EXPECT_EQ(toUtf8(sjis), utf8) << utf8;
  }
}

TEST(Cp932Codec, WhatCannotBeRepresentedBecomesQuestionMarks) {
  EXPECT_EQ(fromUtf8("a😀b"), "a?b");  // no such character in code page 932
  EXPECT_EQ(fromUtf8("a\xFF\xFE"
                     "b"),
            "a??b");                           // each invalid byte
  EXPECT_EQ(fromUtf8("a\xE3\x83"), "a??");     // a sequence cut short
  EXPECT_EQ(fromUtf8("\xED\xA0\x80"), "???");  // an encoded surrogate
  EXPECT_EQ(toUtf8("a\x81"), "a?");            // a lone lead byte at the end
}

TEST(Cp932Codec, LastCharacterIsFoundFromTheStart) {
  // 83 5C is one character whose second byte looks like a backslash, and 81 40 81 40
  // must not be split as 40 81.
  EXPECT_EQ(lastCharacterStart("a\x83\x5C"), 1u);
  EXPECT_EQ(lastCharacterStart("\x81\x40\x81\x40"), 2u);
  EXPECT_EQ(lastCharacterStart("\x81\x40x"), 2u);
  EXPECT_EQ(lastCharacterStart("x"), 0u);
  EXPECT_EQ(lastCharacterStart("a\x81"), 1u);  // a lead byte with nothing after it stands alone
}

}  // namespace
