// What the main window and the value prompt are made of, shared by both
// window programs and the page (web/make_site.py reads the numbers the page
// uses from here): the window's place, the controls' places at 96 dpi, the
// step of its scroll bars and the prompt's font and width. Their texts are in
// frontend/program_texts.json.
#pragma once

#include "frontend/layout_scaling.hpp"

namespace tavrix::frontend {

// The window's outer place on the screen, frame and title bar included. It
// is not scaled.
inline constexpr Rect kForm1OuterGeometry{192, 114, 696, 480};

// The controls' places in the client area at 96 dpi, in focus order.
inline constexpr Rect kMemo1Geometry{24, 16, 513, 409};
inline constexpr Rect kGOButtonGeometry{584, 104, 75, 25};
inline constexpr Rect kCloseButtonGeometry{584, 288, 75, 25};

// Pixels the window scrolls per click on a scroll bar's arrow.
inline constexpr int kScrollStep = 8;

// The value prompt's font size in points.
inline constexpr int kPromptFontPoints = 9;

// The width of the prompt's edit box, which is also the widest line of its
// prompt, in quarters of the average width of the font's Latin letters (the
// unit dialogs are commonly measured in).
inline constexpr int kPromptEditWidth = 164;

}  // namespace tavrix::frontend
