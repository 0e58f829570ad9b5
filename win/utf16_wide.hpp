// Windows' wchar_t is a UTF-16 code unit: the shared texts and the run
// entry's UTF-16 go to the system's wide functions unit for unit.
#pragma once

#include <string>
#include <string_view>

namespace tavrix::win {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t holds UTF-16 on Windows");

inline std::wstring wideFromUtf16(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

inline std::u16string utf16FromWide(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace tavrix::win
