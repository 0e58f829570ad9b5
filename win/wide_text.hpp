// The window system speaks UTF-16, the rest of the program code page 932.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix::win {

std::wstring wideFromUtf8(std::string_view utf8);
std::string utf8FromWide(std::wstring_view wide);

// Through the core's codec: a byte that starts no character becomes "?".
std::wstring wideFromCp932(std::string_view text);

// Through the core's codec: a character code page 932 cannot represent (one
// outside the Basic Multilingual Plane included) becomes one "?".
std::string cp932FromWide(std::wstring_view wide);

}  // namespace tavrix::win
