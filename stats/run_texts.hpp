// The fixed texts of a statistics run, as code page 932 bytes.
#pragma once

#include <string_view>

namespace tavrix::texts {

// "サイショウチ = " (minimum value)
inline constexpr std::string_view kLowerBoundPrompt =
    "\x83\x54\x83\x43\x83\x56\x83\x87\x83\x45\x83\x60\x20\x3D\x20";
// "デ－タ = " (data), with U+FF0D FULLWIDTH HYPHEN-MINUS, not the long-vowel mark
inline constexpr std::string_view kDataPrompt = "\x83\x66\x81\x7C\x83\x5E\x20\x3D\x20";
// "入力データ..." (input data)
inline constexpr std::string_view kReportHeading =
    "\x93\xFC\x97\xCD\x83\x66\x81\x5B\x83\x5E\x2E\x2E\x2E";
inline constexpr std::string_view kValueIndent = "          ";
// "データ　ノ　カズ　= " (number of data), with three ideographic spaces
inline constexpr std::string_view kCountLabel =
    "\x83\x66\x81\x5B\x83\x5E\x81\x40\x83\x6D\x81\x40\x83\x4A\x83\x59\x81\x40\x3D\x20";
// "ヘイキン = " (mean)
inline constexpr std::string_view kMeanLabel = "\x83\x77\x83\x43\x83\x4C\x83\x93\x20\x3D\x20";
// "      ヒョウジュンヘンサ = " (standard deviation)
inline constexpr std::string_view kDeviationLabel =
    "      \x83\x71\x83\x87\x83\x45\x83\x57\x83\x85\x83\x93\x83\x77\x83\x93\x83\x54\x20\x3D\x20";

}  // namespace tavrix::texts
