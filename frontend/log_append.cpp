/*
 * Builds the text to insert in two passes, first its exact size, then its characters.
 */
#include "frontend/log_append.hpp"

#include <algorithm>

namespace tavrix::frontend {

std::u16string appendedLogText(std::u16string_view logEnd,
                               std::span<const std::u16string_view> lines,
                               std::u16string_view lineBreak) {
  // Every line brings one line break, before or after it.
  std::size_t size = 0;
  for (const std::u16string_view line : lines) size += line.size() + lineBreak.size();
  std::u16string inserted(size, u'\0');

  auto out = inserted.begin();
  // An empty log counts as closed, and testing for LF alone covers CR LF too.
  bool lineIsOpen = !logEnd.empty() && logEnd.back() != u'\n';
  for (const std::u16string_view line : lines) {
    if (lineIsOpen) {
      out = std::copy(lineBreak.begin(), lineBreak.end(), out);
      out = std::copy(line.begin(), line.end(), out);
      // After a non-empty line the log is open again; an empty one leaves it ending in the break
      // just written.
      lineIsOpen = !line.empty();
    } else {
      out = std::copy(line.begin(), line.end(), out);
      out = std::copy(lineBreak.begin(), lineBreak.end(), out);
    }
  }
  return inserted;
}

}  // namespace tavrix::frontend
