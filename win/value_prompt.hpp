// The value prompt: a modal dialog that asks for one text. Every call builds
// a fresh dialog and destroys it before returning.
#pragma once

#include <string>
#include <string_view>

namespace tavrix::win {

// Shows the dialog centred on the screen over the active window and waits.
// Returns the edit box's text, untrimmed, when the user confirms; defaultText
// in every other case (Cancel, Esc, the close box, the program ending).
// Texts are code page 932; a character it cannot represent comes back as "?".
std::string valuePrompt(std::string_view caption, std::string_view prompt,
                        std::string_view defaultText);

}  // namespace tavrix::win
