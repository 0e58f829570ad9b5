// QString holds UTF-16, the text the front ends' shared rules work on: the
// two meet over the same units, a view one way and one copy the other.
#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

namespace tavrix::ui {

inline std::u16string_view utf16View(const QString& text) {
  return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}

inline QString fromUtf16(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tavrix::ui
