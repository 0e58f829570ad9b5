// Emscripten's C library knows only the C locale: the separator comes from
// the JavaScript engine's own locale data (user_separator_javascript.js).
#include <cstddef>
#include <string_view>

#include "locale/user_separator.hpp"

// Writes at most capacity UTF-16 units of the decimal sign into units and
// returns how many it wrote.
extern "C" int tavrix_javascript_decimal_sign(char16_t* units, int capacity);

namespace tavrix {

char userLocaleDecimalSeparator() {
  // Two units are enough to tell one character from more.
  char16_t sign[2];
  const int length = tavrix_javascript_decimal_sign(sign, 2);
  return separatorFromSetting(std::u16string_view(sign, static_cast<std::size_t>(length)));
}

}  // namespace tavrix
