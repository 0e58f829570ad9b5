// The byte limit of the value prompt's edit box, in code page 932.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix::win {

// How many code page 932 bytes the text takes: two for a double-byte
// character, one for any other, "?" for one outside the code page included.
std::size_t cp932Length(std::wstring_view text);

struct FittedText {
  std::wstring text;
  std::size_t caret;  // after the part that was kept of the inserted text
};

// An edit changed the accepted text `before` into `after`. When `after` is
// over the limit, the inserted part (what lies between the longest common
// start and end of the two texts) is cut, a whole character at a time, to
// what the limit leaves room for. Returns `after` when it fits, and `before`
// when nothing of the insertion fits (the edit is refused).
FittedText fitToLimit(std::wstring_view before, std::wstring_view after, std::size_t maxBytes);

}  // namespace tavrix::win
