#include "win/log_memo.hpp"

#include <algorithm>
#include <string_view>

#include "frontend/log_append.hpp"
#include "stats/errors.hpp"
#include "win/utf16_view.hpp"

namespace tavrix::win {
namespace {

// Whether the box said, during the append under way, that it cannot take
// all of it.
bool gRefused = false;

// The text of the box's last row. With word wrap on, a wrapped row always
// holds characters, so the last row is an end of the log's last line that is
// empty exactly when that line is.
std::wstring lastRow(HWND log) {
  const LRESULT lastRowIndex = SendMessageW(log, EM_GETLINECOUNT, 0, 0) - 1;
  const LRESULT rowStart = SendMessageW(log, EM_LINEINDEX, lastRowIndex, 0);
  const auto length = static_cast<std::size_t>(SendMessageW(log, EM_LINELENGTH, rowStart, 0));
  // EM_GETLINE reads the buffer's size from its first unit.
  std::wstring row(std::max<std::size_t>(length, 1), L'\0');
  row[0] = static_cast<wchar_t>(row.size());
  const auto copied = static_cast<std::size_t>(SendMessageW(
      log, EM_GETLINE, static_cast<WPARAM>(lastRowIndex), reinterpret_cast<LPARAM>(row.data())));
  row.resize(std::min(copied, length));
  return row;
}

}  // namespace

void noteLogNotification(WORD code) {
  if (code == EN_ERRSPACE || code == EN_MAXTEXT) gRefused = true;
}

HWND createLogEdit(HWND parent, int id) {
  const HWND log = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"EDIT", L"Memo1",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
      0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
  // Without this the box silently stops taking appends at 30,000 characters.
  SendMessageW(log, EM_SETLIMITTEXT, 0, 0);
  return log;
}

void appendLogLines(HWND log, const std::vector<std::wstring>& lines) {
  std::vector<std::u16string_view> views;
  views.reserve(lines.size());
  for (const std::wstring& line : lines) views.push_back(utf16View(line));
  const std::wstring inserted(
      wideView(frontend::appendedLogText(utf16View(lastRow(log)), views, u"\r\n")));

  const LRESULT end = GetWindowTextLengthW(log);
  SendMessageW(log, EM_SETSEL, end, end);
  gRefused = false;
  SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(inserted.c_str()));
  const LRESULT after = GetWindowTextLengthW(log);
  const bool refused = gRefused || after != end + static_cast<LRESULT>(inserted.size());
  gRefused = false;
  if (refused && after > end) {
    // The box took only part of the lines: that part goes again, so that
    // the log holds all of them or none.
    SendMessageW(log, EM_SETSEL, end, after);
    SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
  }
  // An undo after this would take back an older edit at the wrong place.
  SendMessageW(log, EM_EMPTYUNDOBUFFER, 0, 0);
  if (refused) throw EOutOfMemory();
  SendMessageW(log, EM_SCROLLCARET, 0, 0);
}

}  // namespace tavrix::win
