// The texts every front end shows around an error, and the rule by which the
// prompt's label shows its text. The texts themselves stand in
// stats/error_texts.json, which the page reads as well (web/make_site.py).
// Each function works on code page 932 bytes (char) and on UTF-16 (char16_t)
// alike: the texts it adds are ASCII.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stats/error_text_literals.hpp"

namespace tavrix {

// The caption of the box for an error outside the event loop.
inline constexpr std::string_view kApplicationErrorCaption = error_texts::kApplicationErrorCaption;

// pattern with each "{name}" replaced by the text given for name; a
// placeholder without one stays as it is. Replaced texts are not searched
// again.
template <class Char>
std::basic_string<Char> fillText(
    std::string_view pattern,
    std::initializer_list<std::pair<std::string_view, std::basic_string_view<Char>>> values);

// The text of the box for an error outside the event loop: the error's class
// (ASCII), the program file's name (module), where it arose ("while
// starting") and its message, given with the full-stop rule applied
// (withFullStop).
template <class Char>
std::basic_string<Char> applicationErrorText(std::string_view className,
                                             std::basic_string_view<Char> module,
                                             std::string_view where,
                                             std::basic_string_view<Char> message);

// What Ctrl+C in an error box copies, as the system's message boxes copy
// themselves: the caption, the text and the buttons' captions between dashed
// lines.
template <class Char>
std::basic_string<Char> errorBoxCopy(std::basic_string_view<Char> caption,
                                     std::basic_string_view<Char> text,
                                     const std::vector<std::basic_string<Char>>& buttons);

// The prompt as its label shows it: "&" only marks the next character as the
// shortcut and is not shown, "&&" shows one "&", and a lone "&" at the end is
// not shown. ("&" is never the second byte of a double-byte character.)
template <class Char>
std::basic_string<Char> shownPrompt(std::basic_string_view<Char> prompt);

extern template std::string fillText(
    std::string_view, std::initializer_list<std::pair<std::string_view, std::string_view>>);
extern template std::u16string fillText(
    std::string_view, std::initializer_list<std::pair<std::string_view, std::u16string_view>>);
extern template std::string applicationErrorText(std::string_view, std::string_view,
                                                 std::string_view, std::string_view);
extern template std::u16string applicationErrorText(std::string_view, std::u16string_view,
                                                    std::string_view, std::u16string_view);
extern template std::string errorBoxCopy(std::string_view, std::string_view,
                                         const std::vector<std::string>&);
extern template std::u16string errorBoxCopy(std::u16string_view, std::u16string_view,
                                            const std::vector<std::u16string>&);
extern template std::string shownPrompt(std::string_view);
extern template std::u16string shownPrompt(std::u16string_view);

}  // namespace tavrix
