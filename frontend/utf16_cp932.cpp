#include "frontend/utf16_cp932.hpp"

#include "frontend/utf16_utf8.hpp"
#include "stats/cp932_codec.hpp"

namespace tavrix::frontend {
// ASCII reads the same in code page 932 and in UTF-16: most answers, the
// captions and the report's number lines are copied unit for unit.
std::u16string utf16FromCp932(std::string_view text) {
  if (cp932::isAscii(text)) return std::u16string(text.begin(), text.end());
  return utf16FromUtf8(cp932::toUtf8(text));
}

std::string cp932FromUtf16(std::u16string_view text) {
  if (isAscii(text)) {
    std::string ascii(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) ascii[i] = static_cast<char>(text[i]);
    return ascii;
  }
  return cp932::fromUtf8(utf8FromUtf16(text));
}

std::size_t cp932Length(std::u16string_view text) {
  return cp932FromUtf16(text).size();
}

}  // namespace tavrix::frontend
