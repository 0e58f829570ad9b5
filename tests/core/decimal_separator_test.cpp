// The separator a locale's setting gives, from the bytes of a C library's
// locale and from the UTF-16 units of Windows and JavaScript alike.
#include <gtest/gtest.h>

#include <string_view>

#include "stats/number_text.hpp"

namespace {

using namespace std::string_view_literals;

struct SettingCase {
  const char* what;
  std::string_view bytes;
  std::u16string_view units;
  char expected;
};

TEST(DecimalSeparatorSetting, OnlyOnePrintableAsciiCharacterServes) {
  const SettingCase cases[] = {
      {"comma", ",", u",", ','},
      {"full stop", ".", u".", '.'},
      {"lowest printable", "!", u"!", '!'},
      {"highest printable", "~", u"~", '~'},
      {"letter", "d", u"d", 'd'},
      {"blank", " ", u" ", '.'},
      {"tab", "\t", u"\t", '.'},
      {"NUL", "\0"sv, u"\0"sv, '.'},
      {"unit separator", "\x1F", u"\x1F", '.'},
      {"DEL", "\x7F", u"\x7F", '.'},
      {"no-break space", "\xA0", u"\u00A0", '.'},
      {"middle dot", "\xC2\xB7", u"\u00B7", '.'},
      {"arabic decimal separator", "\xD9\xAB", u"\u066B", '.'},
      {"full-width comma", "\xEF\xBC\x8C", u"\uFF0C", '.'},
      // Its low byte is ",": a unit cut to a char would pass.
      {"I with breve", "\xC4\xAC", u"\u012C", '.'},
      {"lead byte alone", "\x81", u"\x81", '.'},
      {"comma and a unit above ASCII", ",\xB7", u",\u00B7", '.'},
      {"two commas", ",,", u",,", '.'},
      {"comma then NUL", ",\0"sv, u",\0"sv, '.'},
      {"empty", "", u"", '.'},
  };
  for (const SettingCase& c : cases) {
    EXPECT_EQ(tavrix::separatorFromSetting(c.bytes), c.expected) << c.what << " as bytes";
    EXPECT_EQ(tavrix::separatorFromSetting(c.units), c.expected) << c.what << " as UTF-16";
  }
}

}  // namespace
