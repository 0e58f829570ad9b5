/*
 * Reads the box's text, has limitEdit compare it with the last accepted text, and writes back only
 * a differing result.
 */
#include "win/byte_limited_edit.hpp"

#include "frontend/byte_limit.hpp"
#include "win/utf16_view.hpp"

namespace tavrix::win {

void keepByteLimit(HWND edit, std::wstring& accepted) {
  const int length = GetWindowTextLengthW(edit);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(edit, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  const frontend::LimitedEdit limited = frontend::limitEdit(utf16View(accepted), utf16View(text));
  // Stored before SetWindowTextW, whose change notification can lead back here: that call must
  // compare against the new text.
  accepted = wideView(limited.text);
  if (accepted == text) return;
  SetWindowTextW(edit, accepted.c_str());  // changes again, within the limit
  const auto caret = static_cast<WPARAM>(limited.caret);
  SendMessageW(edit, EM_SETSEL, caret, static_cast<LPARAM>(caret));
}

}  // namespace tavrix::win
