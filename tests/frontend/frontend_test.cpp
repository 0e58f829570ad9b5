// The rules both window programs share: the application title from the
// program's path and the layout scaling.
#include <gtest/gtest.h>

#include <string>

#include "frontend/application_title.hpp"
#include "frontend/layout_scaling.hpp"

namespace {

using tavrix::frontend::applicationTitle;
using tavrix::frontend::mulDiv;
using tavrix::frontend::Rect;
using tavrix::frontend::scaledFontHeight;
using tavrix::frontend::scaledGeometry;

TEST(ApplicationTitle, FromProgramPath) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/opt/bin/STATS.V2.EXE", "Stats"},
      {"/usr/bin/calc", "Calc"},
      {"tavrix", "Tavrix"},
      {"/x/tAvRiX", "Tavrix"},
      {"/a.b/c.d/Prog", "Prog"},
      {"/x/.hidden", ""},
      {"C:\\Program Files\\Tavrix\\tavrix.exe", "Tavrix"},
      {"C:\\a.b\\STATS.V2.EXE", "Stats"},
      {"Z:/x\\y/Mixed.exe", "Mixed"},
      // "ア" is 83 41: its second byte is "A" and must not be lower-cased.
      {"/x/\x83\x41XY.EXE", "\x83\x41xy"},
      {"/x/AB\x83\x41Z", "Ab\x83\x41z"},
      {"/x/\xB1"
       "BC",
       "\xB1"
       "bc"},
      // "ソ" is 83 5C: its second byte is "\" and does not start a file name.
      {"C:\\\x83\x5C\x83\x74\x83\x67.exe", "\x83\x5C\x83\x74\x83\x67"},
      {"C:\\dir\\A\x83\x5C"
       "B.exe",
       "A\x83\x5C"
       "b"},
  };
  for (const auto& c : cases) EXPECT_EQ(applicationTitle(c.path), c.title) << c.path;
}

TEST(ApplicationTitle, CutAt255BytesOnACharacterBoundary) {
  const std::string longName = "/x/A" + std::string(253, 'B') + "\x83\x41" + "C";
  const std::string title = applicationTitle(longName);
  EXPECT_EQ(title.size(), 254u);  // the double-byte character would end at 256
  EXPECT_EQ(title.back(), 'b');
}

TEST(LayoutScaling, MulDivRoundsHalvesAwayFromZero) {
  const struct {
    int a, b, c, result;
  } cases[] = {
      {24, 15, 12, 30}, {537, 15, 12, 671},  {1, 1, 2, 1},
      {-1, 1, 2, -1},   {-12, 120, 96, -15}, {2000000000, 3, 4, 1500000000},
      {5, 5, 0, -1},    {7, -3, 2, -11},     {-7, -3, -2, -11},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mulDiv(c.a, c.b, c.c), c.result) << c.a << " * " << c.b << " / " << c.c;
}

TEST(LayoutScaling, FontHeightFollowsTheDpi) {
  EXPECT_EQ(scaledFontHeight(96), -12);
  EXPECT_EQ(scaledFontHeight(120), -15);
  EXPECT_EQ(scaledFontHeight(144), -18);
  EXPECT_EQ(scaledFontHeight(72), -9);
}

// A 120-dpi screen and a face whose "0" measures 15 pixels.
TEST(LayoutScaling, EdgesScaleByTheTextHeight) {
  EXPECT_EQ(scaledGeometry(Rect{24, 16, 513, 409}, 15), (Rect{30, 20, 641, 511}));
  EXPECT_EQ(scaledGeometry(Rect{584, 104, 75, 25}, 15), (Rect{730, 130, 94, 31}));
  EXPECT_EQ(scaledGeometry(Rect{584, 288, 75, 25}, 12), (Rect{584, 288, 75, 25}));
  // A face 13 pixels high rescales even at 96 dpi.
  EXPECT_EQ(scaledGeometry(Rect{24, 16, 513, 409}, 13), (Rect{26, 17, 556, 443}));
  // 144 dpi, "0" 18 pixels high.
  EXPECT_EQ(scaledGeometry(Rect{584, 288, 75, 25}, 18), (Rect{876, 432, 113, 38}));
}

}  // namespace
