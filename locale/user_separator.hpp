// The decimal separator of the user's locale, asked of the system: on POSIX
// systems the radix character of the LC_NUMERIC category the environment
// names (not whatever setlocale was last called with), on Windows the one of
// the user's regional settings, under node the one of the locale the
// environment names and in a browser the one of the browser's languages.
// What the system gives passes through separatorFromSetting.
#pragma once

#include "stats/number_text.hpp"

namespace tavrix {

char userLocaleDecimalSeparator();

// Reads the user's separator and makes it the process-wide one.
inline void refreshDecimalSeparator() {
  setDecimalSeparator(userLocaleDecimalSeparator());
}

}  // namespace tavrix
