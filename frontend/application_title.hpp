// The application's title: its name on the taskbar and the caption of every
// error box, derived from the program file's name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix::frontend {

// The most bytes a title holds.
inline constexpr std::size_t kMaxTitleBytes = 255;

// From the program file's full path (code page 932): the file name after the
// last "/" or "\", cut before its first ".", with its first character in
// upper case and every later one in lower case. Double-byte characters are
// kept as they are. STATS.V2.EXE gives Stats, calc gives Calc.
std::string applicationTitle(std::string_view programPath);

}  // namespace tavrix::frontend
