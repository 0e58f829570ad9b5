#include "stats/number_text.hpp"

namespace tavrix {
namespace {
char gSeparator = '.';
}  // namespace

char decimalSeparator() noexcept {
  return gSeparator;
}
void setDecimalSeparator(char separator) noexcept {
  gSeparator = separator;
}

void refreshDecimalSeparator() {
  setDecimalSeparator(userLocaleDecimalSeparator());
}

}  // namespace tavrix
