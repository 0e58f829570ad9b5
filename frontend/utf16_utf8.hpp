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

// A lone surrogate becomes U+FFFD, as a browser's TextEncoder writes it.
std::string utf8FromUtf16(std::u16string_view text);

// For well-formed UTF-8, such as the core's codec and a browser's
// TextEncoder write: a malformed sequence gives some character, never a read
// past the end.
std::u16string utf16FromUtf8(std::string_view utf8);

}  // namespace tavrix::frontend
