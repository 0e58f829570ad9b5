/*
 * Builds error texts by filling named placeholders in fixed patterns, for char and char16_t alike.
 * fillText does the substitution; applicationErrorText and errorBoxCopy prepare their values and
 * hand them to it, while shownPrompt works alone and strips the ampersand marks from a prompt.
 */
#include "stats/error_texts.hpp"

namespace tavrix {

// Copies the pattern up to each placeholder, then the value, and goes on after the closing brace.
// With x given as 5, "a{x}b" becomes "a5b".
template <class Char>
std::basic_string<Char> fillText(
    std::string_view pattern,
    std::initializer_list<std::pair<std::string_view, std::basic_string_view<Char>>> values) {
  std::basic_string<Char> out;
  out.reserve(pattern.size());
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t open = pattern.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    // An opening brace that is never closed makes the whole rest plain text.
    const std::size_t plainEnd = close == std::string_view::npos ? pattern.size() : open;
    for (std::size_t i = at; i < plainEnd; ++i) out += static_cast<Char>(pattern[i]);
    if (plainEnd == pattern.size()) break;

    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    const auto* value = values.begin();
    while (value != values.end() && value->first != name) ++value;
    if (value != values.end()) {
      // The scan goes on in the pattern, not in the value, so braces inside a message are never
      // taken for placeholders.
      out += value->second;
    } else {
      // An unknown name stays in the text, braces included.
      for (std::size_t i = open; i <= close; ++i) out += static_cast<Char>(pattern[i]);
    }
    at = close + 1;
  }
  return out;
}

template <class Char>
std::basic_string<Char> applicationErrorText(std::string_view className,
                                             std::basic_string_view<Char> module,
                                             std::string_view where,
                                             std::basic_string_view<Char> message) {
  // Each char is widened on its own, which is right only for ASCII names.
  const std::basic_string<Char> classText(className.begin(), className.end());
  const std::basic_string<Char> whereText(where.begin(), where.end());
  return fillText<Char>(
      error_texts::kApplicationError,
      {{"class", classText}, {"module", module}, {"where", whereText}, {"message", message}});
}

template <class Char>
std::basic_string<Char> errorBoxCopy(std::basic_string_view<Char> caption,
                                     std::basic_string_view<Char> text,
                                     const std::vector<std::basic_string<Char>>& buttons) {
  // The button texts are joined first, because the outer pattern takes them as one value.
  std::basic_string<Char> captions;
  for (const std::basic_string<Char>& button : buttons)
    captions += fillText<Char>(error_texts::kErrorBoxCopyButton, {{"caption", button}});
  return fillText<Char>(error_texts::kErrorBoxCopy,
                        {{"caption", caption}, {"text", text}, {"buttons", captions}});
}

template <class Char>
std::basic_string<Char> shownPrompt(std::basic_string_view<Char> prompt) {
  std::basic_string<Char> shown;
  shown.reserve(prompt.size());
  for (std::size_t i = 0; i < prompt.size(); ++i) {
    // Drops an ampersand and copies what follows it unexamined, so "A&&B" gives "A&B" and "&Save"
    // gives "Save"; one at the very end just disappears.
    if (prompt[i] == Char('&') && ++i == prompt.size()) break;
    shown += prompt[i];
  }
  return shown;
}

template std::string fillText(std::string_view,
                              std::initializer_list<std::pair<std::string_view, std::string_view>>);
template std::u16string fillText(
    std::string_view, std::initializer_list<std::pair<std::string_view, std::u16string_view>>);
template std::string applicationErrorText(std::string_view, std::string_view, std::string_view,
                                          std::string_view);
template std::u16string applicationErrorText(std::string_view, std::u16string_view,
                                             std::string_view, std::u16string_view);
template std::string errorBoxCopy(std::string_view, std::string_view,
                                  const std::vector<std::string>&);
template std::u16string errorBoxCopy(std::u16string_view, std::u16string_view,
                                     const std::vector<std::u16string>&);
template std::string shownPrompt(std::string_view);
template std::u16string shownPrompt(std::u16string_view);

}  // namespace tavrix
