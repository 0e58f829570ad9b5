// The program's icon "MAINICON": 32 × 32 pixels in the 16 standard colours.
#pragma once

#include <QIcon>

namespace tavrix::app {

QIcon mainIcon();

}  // namespace tavrix::app
