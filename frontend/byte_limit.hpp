// The value prompt's byte limit: its edit box holds at most kMaxValueBytes
// bytes of code page 932 text. Every front end keeps it by handing each
// change of the box's text to limitEdit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrix::frontend {

// The most code page 932 bytes the value prompt's edit box holds.
inline constexpr std::size_t kMaxValueBytes = 255;

struct LimitedEdit {
  std::u16string text;  // what the box holds from now on
  // Just after what is kept of the inserted text. A box moves its caret
  // there only when text is not the edited text; otherwise the caret it
  // has already stands right.
  std::size_t caret;
  bool refused;  // nothing of the insertion fits: text is the accepted text
};

// An edit (typing, a paste, an input method's text) changed the box's
// accepted text into edited. When edited fits in maxBytes it is kept whole.
// Otherwise the change replaced what lies between the longest common start
// and end of the two texts (never splitting a surrogate pair), and the text
// that replaced it is cut, a whole character at a time, to what the limit
// leaves room for. When not even its first character fits, or the rest of
// the text alone is over the limit, the change is refused.
LimitedEdit limitEdit(std::u16string_view accepted, std::u16string_view edited,
                      std::size_t maxBytes = kMaxValueBytes);

}  // namespace tavrix::frontend
