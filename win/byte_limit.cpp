/*
 * Cuts an edited text down to a byte limit, measuring each piece by converting it with
 * cp932FromWide. fitToLimit isolates the insertion, charges the unchanged head and tail first,
 * then spends the remaining bytes on the insertion from its left end.
 */
#include "win/byte_limit.hpp"

#include "win/wide_text.hpp"

namespace tavrix::win {
namespace {

bool isHighSurrogate(wchar_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(wchar_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::size_t cp932Length(std::wstring_view text) {
  return cp932FromWide(text).size();
}

FittedText fitToLimit(std::wstring_view before, std::wstring_view after, std::size_t maxBytes) {
  if (cp932Length(after) <= maxBytes) return {std::wstring(after), std::wstring::npos};

  std::size_t start = 0;
  while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
  // Subtracting start keeps head and tail from overlapping: when "aa" becomes "aaa", start is 2
  // and end stays 0, leaving one inserted "a".
  std::size_t end = 0;
  while (end < before.size() - start && end < after.size() - start &&
         before[before.size() - 1 - end] == after[after.size() - 1 - end])
    ++end;
  // Never split a surrogate pair.
  if (start > 0 && isHighSurrogate(after[start - 1])) --start;
  if (end > 0 && isLowSurrogate(after[after.size() - end])) --end;

  const std::wstring_view head = after.substr(0, start);
  const std::wstring_view tail = after.substr(after.size() - end);
  const std::wstring_view inserted = after.substr(start, after.size() - start - end);
  std::wstring kept(head);
  kept += tail;
  const std::size_t keptBytes = cp932Length(kept);
  // Without this check the unsigned subtraction below would wrap around.
  if (keptBytes > maxBytes) return {std::wstring(before), start};
  std::size_t room = maxBytes - keptBytes;

  // With limit 5, inserting "xあ" after the "b" of "abcd" leaves room for 1: "x" fits, "あ" needs 2,
  // so the result is "abxcd" with caret 3.
  std::size_t taken = 0;
  while (taken < inserted.size()) {
    const std::size_t width =
        isHighSurrogate(inserted[taken]) && taken + 1 < inserted.size() ? 2 : 1;
    const std::size_t bytes = cp932Length(inserted.substr(taken, width));
    if (bytes > room) break;
    room -= bytes;
    taken += width;
  }
  if (taken == 0) return {std::wstring(before), start};
  std::wstring fitted(head);
  fitted += inserted.substr(0, taken);
  fitted += tail;
  return {fitted, start + taken};
}

}  // namespace tavrix::win
