#include "stats/number_text.hpp"

namespace tavrix {
namespace {
char gSeparator = '.';

// The rule for a setting of length code units, the first of them first.
char separatorOf(std::size_t length, char32_t first) noexcept {
  return length == 1 && first >= 0x21 && first <= 0x7E ? static_cast<char>(first) : '.';
}
}  // namespace

char decimalSeparator() noexcept {
  return gSeparator;
}
void setDecimalSeparator(char separator) noexcept {
  gSeparator = separator;
}

char separatorFromSetting(std::string_view setting) noexcept {
  // A byte of 0x80 or more is unsigned here, never a negative char.
  return separatorOf(setting.size(), setting.empty() ? 0 : static_cast<unsigned char>(setting[0]));
}

char separatorFromSetting(std::u16string_view setting) noexcept {
  return separatorOf(setting.size(), setting.empty() ? 0 : setting[0]);
}

}  // namespace tavrix
