// What the main window is made of, shared by both window programs: the
// controls' places at 96 dpi, the step of its scroll bars and the greeting
// it writes into the log when it is created.
#pragma once

#include <string_view>

#include "frontend/layout_scaling.hpp"

namespace tavrix::frontend {

// The controls' places in the client area at 96 dpi, in focus order.
inline constexpr Rect kMemo1Geometry{24, 16, 513, 409};
inline constexpr Rect kGOButtonGeometry{584, 104, 75, 25};
inline constexpr Rect kCloseButtonGeometry{584, 288, 75, 25};

// Pixels the window scrolls per click on a scroll bar's arrow.
inline constexpr int kScrollStep = 8;

// "GOボタンをクリックして下さい。" (please click the GO button), code page 932.
inline constexpr std::string_view kGreeting =
    "GO\x83\x7B\x83\x5E\x83\x93\x82\xF0\x83\x4E\x83\x8A\x83\x62\x83\x4E\x82\xB5\x82\xC4"
    "\x89\xBA\x82\xB3\x82\xA2\x81\x42";

}  // namespace tavrix::frontend
