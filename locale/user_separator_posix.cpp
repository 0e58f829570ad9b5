// The user's decimal separator on POSIX systems: the radix character of the
// LC_NUMERIC category the environment names.
#include <langinfo.h>
#include <locale.h>

#include "locale/user_separator.hpp"

namespace tavrix {

char userLocaleDecimalSeparator() {
  // newlocale with "" reads LC_ALL / LC_NUMERIC / LANG itself, independently
  // of the process locale that a toolkit may have set.
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
  const char separator = separatorFromSetting(radix != nullptr ? radix : "");
  freelocale(numeric);
  return separator;
}

}  // namespace tavrix
