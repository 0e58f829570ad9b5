/*
 * Scales the designed layout: the font height by dpi, rectangles edge by edge by text height, both
 * through mulDiv.
 */
#include "frontend/layout_scaling.hpp"

#include <cstdint>

namespace tavrix::frontend {

int mulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = std::int64_t{a} * b;
  const std::int64_t magnitude = (product < 0 ? -product : product);
  const std::int64_t divisor = (c < 0 ? -std::int64_t{c} : c);
  // Adding half the divisor rounds halves up on the magnitude, and the sign returns afterwards:
  // -12 * 100 / 96 gives 1248 / 96 = 13, then -13.
  const std::int64_t rounded = (magnitude + divisor / 2) / divisor;
  const bool negative = (product < 0) != (c < 0);
  return static_cast<int>(negative ? -rounded : rounded);
}

int scaledFontHeight(int dpi) {
  return dpi == kDesignDpi ? kDesignFontHeight : mulDiv(kDesignFontHeight, dpi, kDesignDpi);
}

Rect scaledGeometry(const Rect& designed, int textHeight) {
  if (textHeight == kDesignTextHeight) return designed;
  const auto scale = [textHeight](int edge) { return mulDiv(edge, textHeight, kDesignTextHeight); };
  const int left = scale(designed.left);
  const int top = scale(designed.top);
  // At textHeight 14, left 3 and width 3 give edges 4 and 7, hence width 3; scaling the width
  // itself would give 4.
  const int right = scale(designed.right());
  const int bottom = scale(designed.bottom());
  return Rect{left, top, right - left, bottom - top};
}

}  // namespace tavrix::frontend
