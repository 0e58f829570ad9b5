// The face the windows are designed in. Windows' font mapper takes the name
// as it is; where the face is not installed it picks another proportional
// face of the Japanese character set (Yu Gothic, MS UI Gothic, Meiryo).
#pragma once

#include <windows.h>

namespace tavrix::win {

inline constexpr wchar_t kDesignFace[] = L"ＭＳ Ｐゴシック";

// The design face with a character height of -height pixels (height < 0) or
// a cell height of height pixels, with Japanese glyphs.
HFONT createDesignFont(int height);

// The height of the text "0" in the font, in pixels.
int textHeightOfZero(HFONT font);

}  // namespace tavrix::win
