#include "frontend/byte_limit.hpp"

#include <utility>

#include "frontend/utf16_cp932.hpp"

namespace tavrix::frontend {
namespace {

bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// What an edit did to a text: it replaced the accepted text's middle part
// by edited.substr(start, inserted). Found as the longest common start and
// end of the two texts, widened so that neither cuts a surrogate pair.
struct Change {
  std::size_t start;
  std::size_t inserted;
};

Change findChange(std::u16string_view accepted, std::u16string_view edited) {
  std::size_t start = 0;
  while (start < accepted.size() && start < edited.size() && accepted[start] == edited[start])
    ++start;
  if (start > 0 && isHighSurrogate(edited[start - 1])) --start;
  // The common end is sought only after the start stands between
  // characters: a pair that merely shares its high surrogate with the pair
  // after it then counts as inserted, not as a replacement of that one.
  std::size_t end = 0;
  while (end < accepted.size() - start && end < edited.size() - start &&
         accepted[accepted.size() - 1 - end] == edited[edited.size() - 1 - end])
    ++end;
  if (end > 0 && isLowSurrogate(edited[edited.size() - end])) --end;
  return {start, edited.size() - start - end};
}

// How many units of text, taken a whole character at a time from its
// start, fit in room bytes.
std::size_t fittingUnits(std::u16string_view text, std::size_t room) {
  std::size_t taken = 0;
  while (taken < text.size()) {
    const bool pair =
        isHighSurrogate(text[taken]) && taken + 1 < text.size() && isLowSurrogate(text[taken + 1]);
    const std::size_t width = pair ? 2 : 1;
    const std::size_t bytes = cp932Length(text.substr(taken, width));
    if (bytes > room) break;
    room -= bytes;
    taken += width;
  }
  return taken;
}

}  // namespace

LimitedEdit limitEdit(std::u16string_view accepted, std::u16string_view edited,
                      std::size_t maxBytes) {
  const Change change = findChange(accepted, edited);
  const std::size_t changeEnd = change.start + change.inserted;
  if (cp932Length(edited) <= maxBytes) return {std::u16string(edited), changeEnd, false};

  const std::u16string_view head = edited.substr(0, change.start);
  const std::u16string_view inserted = edited.substr(change.start, change.inserted);
  const std::u16string_view tail = edited.substr(changeEnd);
  std::u16string rest(head);
  rest += tail;
  const std::size_t restBytes = cp932Length(rest);
  const LimitedEdit refused{std::u16string(accepted), change.start, true};
  if (restBytes > maxBytes) return refused;

  const std::size_t taken = fittingUnits(inserted, maxBytes - restBytes);
  if (taken == 0) return refused;
  std::u16string text(head);
  text += inserted.substr(0, taken);
  text += tail;
  return {std::move(text), change.start + taken, false};
}

}  // namespace tavrix::frontend
