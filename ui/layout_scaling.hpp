// The layout scaling of the window programs, for Qt's rectangles.
#pragma once

#include <QRect>

#include "frontend/layout_scaling.hpp"

namespace tavrix::ui {

using frontend::kDesignDpi;
using frontend::kDesignFontHeight;
using frontend::kDesignTextHeight;
using frontend::mulDiv;
using frontend::scaledFontHeight;

// frontend::scaledGeometry on a QRect.
QRect scaledGeometry(const QRect& designed, int textHeight);

}  // namespace tavrix::ui
