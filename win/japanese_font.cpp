/*
 * Creates the design font, which the caller must delete, and measures a font on the screen's
 * device context.
 */
#include "win/japanese_font.hpp"

namespace tavrix::win {

HFONT createDesignFont(int height) {
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     VARIABLE_PITCH | FF_SWISS, kDesignFace);
}

int textHeightOfZero(HFONT font) {
  HDC dc = GetDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, L"0", 1, &extent);
  // The earlier font goes back before the release, so the caller's font is free to be deleted.
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  return extent.cy;
}

}  // namespace tavrix::win
