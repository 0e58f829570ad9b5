// The user's decimal separator under node. Emscripten's C library knows only
// the C locale, so the locale that the environment names is looked up in the
// JavaScript engine's own locale data (user_locale_separator_node.js).
#include "stats/number_text.hpp"

extern "C" int tavrix_environment_decimal_separator();

namespace tavrix {

char userLocaleDecimalSeparator() {
  return static_cast<char>(tavrix_environment_decimal_separator());
}

}  // namespace tavrix
