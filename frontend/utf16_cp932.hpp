// Code page 932 and UTF-16. Every window system the program runs on speaks
// UTF-16 (QString, Windows' wchar_t, JavaScript strings); the core speaks
// code page 932. Both directions go through the core's codec, so every front
// end converts alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix::frontend {

// A byte that starts no character becomes "?", as in the core's codec.
std::u16string utf16FromCp932(std::string_view text);

// A character code page 932 cannot represent becomes one "?": one outside
// the Basic Multilingual Plane (a surrogate pair) and a lone surrogate
// included.
std::string cp932FromUtf16(std::u16string_view text);

// How many bytes the text takes in code page 932: two for a double-byte
// character, one for any other, an unrepresentable one's "?" included.
std::size_t cp932Length(std::u16string_view text);

}  // namespace tavrix::frontend
