// Code page 932 (Shift-JIS as Windows uses it) at the program's edges.
// Inside, every text is a byte string in code page 932; the terminal and the
// window system speak Unicode. Conversion uses the program's own tables
// (stats/cp932_tables.hpp), made from glibc's iconv "CP932", which maps
// 0x81 0x7C to U+FF0D FULLWIDTH HYPHEN-MINUS; so every build converts alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix::cp932 {

// The first byte of a two-byte character.
constexpr bool isLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Whether every byte of text is ASCII: such a text reads the same in code
// page 932 and in UTF-8, so it needs no conversion.
constexpr bool isAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Where the last character of a non-empty text starts (a two-byte character
// counts whole). Shift-JIS cannot be read backwards, so this scans forwards.
std::size_t lastCharacterStart(std::string_view text);

// UTF-8 to code page 932. A character that code page 932 cannot represent,
// and each byte of invalid UTF-8, becomes "?". The result is never longer
// than the input.
std::string fromUtf8(std::string_view utf8);

// Code page 932 to UTF-8. A byte that starts no valid character becomes "?",
// and the next byte is read again.
std::string toUtf8(std::string_view text);

}  // namespace tavrix::cp932
