// The window system speaks UTF-16, the rest of the program code page 932.
#pragma once

#include <string>
#include <string_view>

namespace tavrix::win {

// A byte that starts no character becomes "?".
std::wstring wideFromCp932(std::string_view text);

// A character code page 932 cannot represent (one outside the Basic
// Multilingual Plane included) becomes one "?".
std::string cp932FromWide(std::wstring_view wide);

}  // namespace tavrix::win
