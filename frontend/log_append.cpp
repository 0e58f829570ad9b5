#include "frontend/log_append.hpp"

namespace tavrix::frontend {

std::u16string appendedLogText(std::u16string_view logEnd,
                               std::span<const std::u16string_view> lines,
                               std::u16string_view lineBreak) {
  std::size_t size = 0;
  for (const std::u16string_view line : lines) size += line.size() + lineBreak.size();
  std::u16string inserted;
  inserted.reserve(size);

  bool lineIsOpen = !logEnd.empty() && logEnd.back() != u'\n';
  for (const std::u16string_view line : lines) {
    if (lineIsOpen) {
      inserted += lineBreak;
      inserted += line;
      lineIsOpen = !line.empty();
    } else {
      inserted += line;
      inserted += lineBreak;
    }
  }
  return inserted;
}

}  // namespace tavrix::frontend
