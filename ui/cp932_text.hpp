// QString and code page 932 texts: the window side speaks Unicode, the rest
// of the program code page 932.
#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix::ui {

QString fromCp932(std::string_view text);

// A character that code page 932 cannot represent becomes "?".
std::string toCp932(const QString& text);

// How many bytes the text takes in code page 932: two for a double-byte
// character, one for any other, "?" for an unrepresentable one included.
std::size_t cp932Length(const QString& text);

}  // namespace tavrix::ui
