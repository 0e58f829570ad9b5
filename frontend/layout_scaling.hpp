// The windows are laid out for a 96-dpi screen and a font whose "0" is 12
// pixels high. These pure functions scale that layout to the screen and the
// font actually obtained.
#pragma once

namespace tavrix::frontend {

inline constexpr int kDesignDpi = 96;
inline constexpr int kDesignFontHeight = -12;  // negative: character height in pixels
inline constexpr int kDesignTextHeight = 12;   // height of the text "0" at 96 dpi

// A control's place: left and top edges, width and height, in pixels.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int right() const { return left + width; }   // one past the last column
  int bottom() const { return top + height; }  // one past the last row
  friend bool operator==(const Rect&, const Rect&) = default;
};

// a * b / c computed in 64 bits and rounded to the nearest integer, halves
// away from zero; -1 when c is 0. The rounding the layout was made with.
int mulDiv(int a, int b, int c);

// The window font's height (negative, like kDesignFontHeight) on a screen of
// the given logical dpi.
int scaledFontHeight(int dpi);

// A control's designed rectangle for a font whose "0" is textHeight pixels
// high: every edge is scaled by textHeight / 12, and width and height are the
// differences of the scaled edges, so neighbouring controls stay flush.
Rect scaledGeometry(const Rect& designed, int textHeight);

}  // namespace tavrix::frontend
