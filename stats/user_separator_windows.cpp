// The user's decimal separator on Windows: the one of the regional settings
// (Control Panel), as the user's locale gives it.
#include <windows.h>

#include "stats/number_text.hpp"

namespace tavrix {

char userLocaleDecimalSeparator() {
  wchar_t separator[8] = {};  // the settings allow at most 3 characters
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
  // length counts the terminating null: one character and the null.
  if (length == 2 && separator[0] != 0 && separator[0] < 0x80)
    return static_cast<char>(separator[0]);
  return '.';
}

}  // namespace tavrix
