/*
 * Adapts the frontend's UTF-16 converters to wide strings through utf16View and wideView,
 * returning strings that own their text.
 */
#include "win/cp932_text.hpp"

#include "frontend/utf16_cp932.hpp"
#include "win/utf16_view.hpp"

namespace tavrix::win {

std::wstring wideFromCp932(std::string_view text) {
  return std::wstring(wideView(frontend::utf16FromCp932(text)));
}

std::string cp932FromWide(std::wstring_view wide) {
  return frontend::cp932FromUtf16(utf16View(wide));
}

}  // namespace tavrix::win
