#include "frontend/utf16_cp932.hpp"

#include "frontend/utf16_utf8.hpp"
#include "stats/cp932_codec.hpp"

namespace tavrix::frontend {

std::u16string utf16FromCp932(std::string_view text) {
  return utf16FromUtf8(cp932::toUtf8(text));
}

std::string cp932FromUtf16(std::u16string_view text) {
  return cp932::fromUtf8(utf8FromUtf16(text));
}

std::size_t cp932Length(std::u16string_view text) {
  return cp932FromUtf16(text).size();
}

}  // namespace tavrix::frontend
