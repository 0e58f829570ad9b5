// The log's append rule: lines always go to the end of the log, and text the
// user typed anywhere stays where it is.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tavrix::frontend {

// The text that appending lines inserts at the end of the log, each line
// broken by lineBreak (the box's own: CR LF or LF). When the log is empty or
// ends with a line break, a line goes in followed by a line break; otherwise
// a line break goes first, ending the line the user left open, and an empty
// line then only ends it. Appending several lines at once inserts what
// appending them one by one would.
//
// logEnd is the log's text, or only as much of its end as holds its last
// character: its last line alone (the text after its last line break, empty
// when the text ends with one) will do.
std::u16string appendedLogText(std::u16string_view logEnd,
                               std::span<const std::u16string_view> lines,
                               std::u16string_view lineBreak);

}  // namespace tavrix::frontend
