// The batch driver's error line: "<class>: <message>" on standard error.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace tavrix::batch {

// The message as the error line shows it: the code page 932 text with its
// full stop, in UTF-8; each byte below 0x20 other than TAB, and 0x7F, as
// \xHH, so that no control byte reaches the terminal; and a result longer
// than 1,000 characters cut to its first 200 and last 200, with "..."
// between. Reads the message in pieces, so it never holds another copy of a
// long one. Throws when the text cannot be converted or memory runs out.
std::string shownMessage(std::string_view message);

// Writes the error line for error to errorFd, the run's standard error. Never
// throws: when the line cannot be made, it says what it can without
// allocating, at the least the class name, in plain ASCII.
void reportError(std::exception_ptr error, int errorFd) noexcept;

}  // namespace tavrix::batch
