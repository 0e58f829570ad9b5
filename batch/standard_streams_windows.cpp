// Standard streams on Windows: ReadFile and WriteFile on the streams'
// handles, and ReadConsoleW and WriteConsoleW when a stream is a console,
// so that Japanese text reaches the console and the program as characters
// whatever the console's code page.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "batch/standard_streams.hpp"
#include "stats/errors.hpp"

namespace tavrix::batch {
namespace {

constexpr DWORD kMaxTransfer = DWORD{1} << 30;  // bytes per ReadFile or WriteFile
constexpr std::size_t kConsoleChunk = 8192;     // UTF-16 units per console call

// The reason for a failed read or write. The failures that Linux reports
// too get Linux's words, so that a script sees the same line on both; the
// rest get the system's own text.
std::string reasonOf(DWORD error) {
  switch (error) {
    case ERROR_INVALID_HANDLE:
      return "Bad file descriptor";
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return "No space left on device";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:             // the pipe is being closed: its reader has gone
    case ERROR_PIPE_NOT_CONNECTED:  // no process at the other end (Wine's word for it)
      return "Broken pipe";
    case ERROR_ACCESS_DENIED:
      return "Permission denied";
    default:
      break;
  }
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = length > 0 ? std::string(text, length) : std::string();
  LocalFree(text);
  // The system's texts end in a full stop and CR LF; the error adds its own stop.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.'))
    reason.pop_back();
  if (reason.empty()) reason = "System error " + std::to_string(error);
  return reason;
}

[[noreturn]] void raiseInOutError(DWORD error) {
  throw EInOutError(reasonOf(error));
}

HANDLE handleOf(int fd) {
  const std::intptr_t handle = _get_osfhandle(fd);  // -1, or -2 for no stream
  if (handle == -1 || handle == -2) raiseInOutError(ERROR_INVALID_HANDLE);
  return reinterpret_cast<HANDLE>(handle);
}

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

bool isHighSurrogate(wchar_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

void writeConsole(HANDLE console, std::string_view data, TextEncoding encoding) {
  const UINT codePage = encoding == TextEncoding::utf8 ? CP_UTF8 : 932;
  // Never more UTF-16 units than bytes. A short text, such as the error
  // line written when memory has run out, needs no allocation.
  wchar_t small[2048];
  std::vector<wchar_t> large;
  wchar_t* wide = small;
  if (data.size() > std::size(small)) {
    large.resize(data.size());
    wide = large.data();
  }
  const int units =
      data.empty() ? 0
                   : MultiByteToWideChar(codePage, 0, data.data(), static_cast<int>(data.size()),
                                         wide, static_cast<int>(data.size()));
  std::size_t done = 0;
  while (done < static_cast<std::size_t>(units)) {
    std::size_t count = std::min(kConsoleChunk, static_cast<std::size_t>(units) - done);
    // A character of two units is written whole.
    if (count > 1 && done + count < static_cast<std::size_t>(units) &&
        isHighSurrogate(wide[done + count - 1]))
      --count;
    DWORD written = 0;
    if (!WriteConsoleW(console, wide + done, static_cast<DWORD>(count), &written, nullptr))
      raiseInOutError(GetLastError());
    if (written == 0) raiseInOutError(ERROR_WRITE_FAULT);
    done += written;
  }
}

std::size_t readConsole(HANDLE console, char* buffer, std::size_t size) {
  // A UTF-16 unit gives at most 3 bytes of UTF-8 (a pair of units 4).
  wchar_t wide[kConsoleChunk + 1];
  const DWORD wanted = static_cast<DWORD>(std::min(kConsoleChunk, size / 3));
  DWORD got = 0;
  if (!ReadConsoleW(console, wide, wanted, &got, nullptr)) raiseInOutError(GetLastError());
  // The second half of a character read in two units.
  if (got > 0 && isHighSurrogate(wide[got - 1])) {
    DWORD more = 0;
    if (!ReadConsoleW(console, wide + got, 1, &more, nullptr)) raiseInOutError(GetLastError());
    got += more;
  }
  // Ctrl+Z typed at the start of a line ends the input, as in cmd.exe.
  if (got == 0 || wide[0] == 0x1A) return 0;
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(got), buffer,
                                        static_cast<int>(size), nullptr, nullptr);
  if (bytes <= 0) raiseInOutError(GetLastError());
  return static_cast<std::size_t>(bytes);
}

}  // namespace

void guardStandardStreams() noexcept {
  for (int fd = 0; fd < 3; ++fd) _setmode(fd, _O_BINARY);
}

void writeAll(int fd, std::string_view data, TextEncoding encoding) {
  const HANDLE handle = handleOf(fd);
  if (isConsole(handle)) {
    writeConsole(handle, data, encoding);
    return;
  }
  while (!data.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), kMaxTransfer));
    DWORD written = 0;
    if (!WriteFile(handle, data.data(), chunk, &written, nullptr)) raiseInOutError(GetLastError());
    if (written == 0) raiseInOutError(ERROR_WRITE_FAULT);
    data.remove_prefix(written);
  }
}

std::size_t readSome(int fd, char* buffer, std::size_t size) {
  const HANDLE handle = handleOf(fd);
  if (isConsole(handle)) return readConsole(handle, buffer, size);
  DWORD got = 0;
  if (!ReadFile(handle, buffer, static_cast<DWORD>(std::min<std::size_t>(size, kMaxTransfer)), &got,
                nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE) return 0;  // the writer closed its end of a pipe
    raiseInOutError(error);
  }
  return got;
}

}  // namespace tavrix::batch
