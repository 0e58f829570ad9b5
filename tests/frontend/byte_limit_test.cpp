// The value prompt's byte limit, as every front end keeps it: each change of
// the edit box's text handed over with the text accepted before it.
#include <gtest/gtest.h>

#include <string>

#include "frontend/byte_limit.hpp"
#include "frontend/utf16_cp932.hpp"

namespace {

using tavrix::frontend::cp932Length;
using tavrix::frontend::kMaxValueBytes;
using tavrix::frontend::limitEdit;

// Runs limitEdit over a table of edits, each given as the text accepted before and the text after
// the change, and checks the resulting text, the caret and whether the edit was refused. Lengths
// are counted in code page 932 bytes against a limit of 255, while the caret counts UTF-16 units.
// The sevens helper fills a text to an exact byte count, one byte per digit.
std::u16string sevens(std::size_t count) {
  return std::u16string(count, u'7');
}

TEST(ByteLimit, EditsCutOrRefusedAtTheLimit) {
  // Two different letters meet at index 100, so an x typed there has only one possible position;
  // within a run of equal characters the place of a change is ambiguous.
  const std::u16string a255 = std::u16string(100, u'a') + std::u16string(155, u'b');
  const std::u16string x300(300, u'x');
  // These take 254 bytes, leaving room for one single-byte character but not for a double-byte
  // one.
  const std::u16string a127(127, u'あ');
  const struct {
    const char* name;
    std::u16string accepted;
    std::u16string edited;
    std::u16string text;  // the box's text afterwards
    // After a kept edit this is the end of what remains of the insertion, after a refused one the
    // place where the change began. One emoji after 254 sevens gives 256, since it takes two units
    // although it counts as one byte.
    std::size_t caret;
    // In the refused rows the box returns to the accepted text, so a selection the paste would
    // have replaced comes back too. In the cut paste, 250 sevens, a, b and あ make 254 bytes; い
    // would make 256, so it is dropped and the edit still counts as kept.
    bool refused;
  } cases[] = {
      {"typing at the end, within the limit", u"12", u"123", u"123", 3, false},
      {"typing at the end, at the limit", sevens(255), sevens(256), sevens(255), 255, true},
      {"typing in the middle, at the limit", a255, a255.substr(0, 100) + u"x" + a255.substr(100),
       a255, 100, true},
      {"a paste cut a whole character at a time", sevens(250),
       sevens(100) + u"abあいう" + sevens(150), sevens(100) + u"abあ" + sevens(150), 103, false},
      {"a paste over a selection keeps what fits", sevens(255),
       std::u16string(10, u'い') + sevens(250), u"いい" + sevens(250), 2, false},
      {"a paste over a selection of which nothing fits is refused", u"x" + sevens(254),
       u"あ" + sevens(254), u"x" + sevens(254), 0, true},
      {"an input method's conversion replaces its reading, cut", sevens(249) + u"かな",
       sevens(249) + u"仮名です", sevens(249) + u"仮名で", 252, false},
      {"a character outside the basic plane is one byte, never split", sevens(254),
       sevens(254) + u"😀😀", sevens(254) + u"😀", 256, false},
      // 😀 and 😁 share their high surrogate: the change starts before it.
      {"a pair replacing a pair with the same high surrogate", sevens(254) + u"😀",
       sevens(254) + u"😁😁", sevens(254) + u"😁", 256, false},
      {"a pair typed before a pair with the same high surrogate", u"😀" + sevens(254),
       u"😁😀" + sevens(254), u"😀" + sevens(254), 0, true},
      {"a lone surrogate is one byte", sevens(254), sevens(254) + u"\xD800\xD800",
       sevens(254) + u"\xD800", 255, false},
      {"a double-byte character after 254 bytes is refused", sevens(254), sevens(254) + u"あ",
       sevens(254), 254, true},
      {"a double-byte character after 253 bytes fits", sevens(253), sevens(253) + u"あ",
       sevens(253) + u"あ", 254, false},
      {"after 127 double-byte characters one single byte still fits", a127, a127 + u"1",
       a127 + u"1", 128, false},
      {"characters outside code page 932 count one byte each", sevens(250), sevens(250) + u"éééééé",
       sevens(250) + u"ééééé", 255, false},
      {"a change that shortens the text", sevens(255), sevens(200), sevens(200), 200, false},
      {"a text over the limit: a change that leaves it over is refused", x300, x300.substr(1), x300,
       299, true},
      {"a text over the limit: a change that brings it within is kept", x300, x300.substr(45),
       x300.substr(45), 255, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = limitEdit(c.accepted, c.edited);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.caret, c.caret);
    EXPECT_EQ(result.refused, c.refused);
    // A refused edit may leave a text that was already too long, as with the 300 x's, so the limit
    // is checked only for kept edits.
    if (!result.refused) {
      EXPECT_LE(cp932Length(result.text), kMaxValueBytes);
    }
  }
}

}  // namespace
