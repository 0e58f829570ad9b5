#include "win/log_edit.hpp"

#include "stats/errors.hpp"

namespace tavrix::win {
namespace {

// Whether the box said, during the append under way, that it cannot take
// all of it.
bool gRefused = false;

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

std::wstring appendedText(bool endsWithBreak, const std::vector<std::wstring>& lines) {
  std::wstring inserted;
  for (const std::wstring& line : lines) {
    if (endsWithBreak) {
      inserted += line;
      inserted += L"\r\n";
    } else {
      inserted += L"\r\n";
      inserted += line;
      endsWithBreak = line.empty();
    }
  }
  return inserted;
}

void appendLogLines(HWND log, const std::vector<std::wstring>& lines) {
  // With word wrap on, the box's last line is empty exactly when the text is
  // empty or ends with a line break: a wrapped line always holds characters.
  const LRESULT lastLine = SendMessageW(log, EM_GETLINECOUNT, 0, 0) - 1;
  const LRESULT lastLineStart = SendMessageW(log, EM_LINEINDEX, lastLine, 0);
  const bool endsWithBreak = SendMessageW(log, EM_LINELENGTH, lastLineStart, 0) == 0;
  const std::wstring inserted = appendedText(endsWithBreak, lines);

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
