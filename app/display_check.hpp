// Whether the window program can reach a display before Qt tries: Qt's own
// answer to a missing display is to abort.
#pragma once

#include <optional>
#include <string>

namespace tavrix::app {

// Nothing when Qt is given a platform (QT_QPA_PLATFORM) or when DISPLAY or
// WAYLAND_DISPLAY names a server that accepts a connection; otherwise what is
// wrong, in one line.
std::optional<std::string> displayProblem();

}  // namespace tavrix::app
