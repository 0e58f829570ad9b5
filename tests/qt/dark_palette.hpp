// A dark desktop palette, as a dark theme gives it, for the colour test and
// for looking at the windows in it.
#pragma once

#include <QColor>
#include <QPalette>

inline QPalette darkPalette() {
  QPalette dark(QColor(0x30, 0x30, 0x34));  // the face of windows and buttons
  dark.setColor(QPalette::Base, QColor(0x1c, 0x1c, 0x20));
  dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
  dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
  dark.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
  dark.setColor(QPalette::Highlight, QColor(0x3d, 0x6f, 0xb0));
  dark.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
  return dark;
}
