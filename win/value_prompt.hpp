// The value prompt: a modal dialog that asks for one text. Every call builds
// a fresh dialog and destroys it before returning.
#pragma once

#include <string>
#include <string_view>

namespace tavrix::win {

// Shows the dialog centred on the screen over the active window and waits.
// Returns the edit box's text, untrimmed, when the user confirms; defaultText
// in every other case (Cancel, Esc, the close box, the program ending).
std::wstring valuePrompt(std::wstring_view caption, std::wstring_view prompt,
                         std::wstring_view defaultText);

}  // namespace tavrix::win
