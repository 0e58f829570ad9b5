// The shared texts and the run entry speak UTF-16, as QString does: they
// cross over unit for unit.
#pragma once

#include <QString>

#include <string_view>

namespace tavrix::ui {

inline QString fromUtf16(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tavrix::ui
