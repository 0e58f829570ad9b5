// The three conversions between numbers and text: number parsing, number
// formatting (general format, 15 significant digits) and count formatting.
// Texts are code page 932 byte strings; only ASCII bytes belong to a number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "stats/working/working.hpp"

namespace tavrix {

// The process-wide decimal separator, "." until set.
char decimalSeparator() noexcept;
void setDecimalSeparator(char separator) noexcept;

// The decimal separator a locale's setting gives: its one character when that
// is printable ASCII from "!" to "~", else ".". A blank, a control character
// or a character beyond ASCII cannot stand in a number text (whose bytes are
// single-byte ASCII and whose blanks are skipped), nor can a setting of more
// than one character or none. The setting as the system hands it over: bytes
// (a C library's locale, UTF-8) or UTF-16 units (Windows, JavaScript).
char separatorFromSetting(std::string_view setting) noexcept;
char separatorFromSetting(std::u16string_view setting) noexcept;

// Parses a typed number. Throws EConvertError, whose message holds the whole
// text, when the text is not a number or exceeds the working format. With the
// x87 implementation it leaves the caller's control word as it found it and
// the status flags clear; the software one touches no floating-point state.
Working parseNumber(std::string_view text);

// Longest text formatNumber can give: "-" 15 digits, separator, "E-4951".
inline constexpr std::size_t kMaxNumberText = 23;
inline constexpr std::size_t kMaxCountText = 11;

// Writes the general-format text of v (at most kMaxNumberText bytes, no
// terminator) and returns its length. Never fails; NaN gives "NAN".
// The same conditions on the floating-point state as parsing.
std::size_t formatNumber(const Working& v, char* out) noexcept;
std::string formatNumber(const Working& v);
std::size_t formatNumber(double v, char* out) noexcept;
std::string formatNumber(double v);

// Decimal text of n (at most kMaxCountText bytes, no terminator).
std::size_t formatCount(std::int32_t n, char* out) noexcept;
std::string formatCount(std::int32_t n);

}  // namespace tavrix
