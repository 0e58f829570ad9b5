// Windows' wide text is UTF-16 (wchar_t is 16 bits there), the text the
// front ends' shared rules work on: the two are views of the same units.
#pragma once

#include <string>
#include <string_view>

namespace tavrix::win {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide text is UTF-16 on Windows");

inline std::u16string_view utf16View(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

inline std::wstring_view wideView(std::u16string_view text) {
  return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

// Copies, for texts that must outlive the view or end in a null.
inline std::wstring wideFromUtf16(std::u16string_view text) {
  return std::wstring(wideView(text));
}

inline std::u16string utf16FromWide(std::wstring_view text) {
  return std::u16string(utf16View(text));
}

}  // namespace tavrix::win
