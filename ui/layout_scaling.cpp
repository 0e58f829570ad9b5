/*
 * Passes a designed QRect through the front ends' shared scaling rule and returns the result as a
 * QRect.
 */
#include "ui/layout_scaling.hpp"

namespace tavrix::ui {

QRect scaledGeometry(const QRect& designed, int textHeight) {
  const frontend::Rect scaled = frontend::scaledGeometry(
      {designed.x(), designed.y(), designed.width(), designed.height()}, textHeight);
  return QRect(scaled.left, scaled.top, scaled.width, scaled.height);
}

}  // namespace tavrix::ui
