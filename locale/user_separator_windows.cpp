// The user's decimal separator on Windows: the one of the regional settings
// (Control Panel), as the user's locale gives it.
#include <windows.h>

#include <string>

#include "locale/user_separator.hpp"

namespace tavrix {

char userLocaleDecimalSeparator() {
  wchar_t separator[8] = {};  // the settings allow at most 3 characters
  // The length counts the terminating null; 0 when the call fails.
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
  const std::u16string setting(separator, separator + (length > 0 ? length - 1 : 0));
  return separatorFromSetting(setting);
}

}  // namespace tavrix
