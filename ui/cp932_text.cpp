/*
 * Converts between QString and code page 932 bytes by way of UTF-16, leaving the encoding rules to
 * the frontend functions.
 */
#include "ui/cp932_text.hpp"

#include "frontend/utf16_cp932.hpp"
#include "ui/utf16_view.hpp"

namespace tavrix::ui {

QString fromCp932(std::string_view text) {
  return fromUtf16(frontend::utf16FromCp932(text));
}

std::string toCp932(const QString& text) {
  return frontend::cp932FromUtf16(utf16View(text));
}

std::size_t cp932Length(const QString& text) {
  return frontend::cp932Length(utf16View(text));
}

}  // namespace tavrix::ui
