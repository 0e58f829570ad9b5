#include "frontend/byte_limit.hpp"

#include <algorithm>
#include <utility>

#include "frontend/utf16_cp932.hpp"
#include "frontend/utf16_utf8.hpp"

namespace tavrix::frontend {
namespace {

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
  std::size_t taken = change.inserted;  // all of it when the edit fits
  if (cp932Length(edited) > maxBytes) {
    // The change's bounds stand between characters, so the bytes of the
    // text around it add up.
    const std::size_t restBytes = cp932Length(edited.substr(0, change.start)) +
                                  cp932Length(edited.substr(change.start + change.inserted));
    taken = restBytes > maxBytes
                ? 0
                : fittingUnits(edited.substr(change.start, change.inserted), maxBytes - restBytes);
    if (taken == 0) return {std::u16string(accepted), change.start, true};
  }
  const std::u16string_view kept = edited.substr(0, change.start + taken);
  const std::u16string_view tail = edited.substr(change.start + change.inserted);
  std::u16string text(kept.size() + tail.size(), u'\0');
  std::copy(tail.begin(), tail.end(), std::copy(kept.begin(), kept.end(), text.begin()));
  return {std::move(text), kept.size(), false};
}

}  // namespace tavrix::frontend
