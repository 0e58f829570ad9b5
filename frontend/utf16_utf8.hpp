// UTF-16 and UTF-8. The core's codec reads and writes UTF-8; the window
// systems and the page hand over UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace tavrix::frontend {

// The two halves of a surrogate pair, which stands for one character beyond
// the Basic Multilingual Plane.
constexpr bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Whether every unit is ASCII: such a text is the same unit for unit in
// UTF-8, UTF-16 and code page 932, and needs no conversion.
constexpr bool isAscii(std::u16string_view text) {
  for (const char16_t unit : text)
    if (unit >= 0x80) return false;
  return true;
}

// A lone surrogate becomes U+FFFD, as a browser's TextEncoder writes it.
std::string utf8FromUtf16(std::u16string_view text);

// For well-formed UTF-8, such as the core's codec and a browser's
// TextEncoder write: a malformed sequence gives some character, never a read
// past the end.
std::u16string utf16FromUtf8(std::string_view utf8);

}  // namespace tavrix::frontend
