#include "frontend/application_title.hpp"

#include "stats/cp932_codec.hpp"

namespace tavrix::frontend {
namespace {

char toUpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char toLowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where the file name starts: after the last "/" or "\" that is a character
// of its own. "\" (0x5C) can be the second byte of a double-byte character
// (ソ is 83 5C), so the path is read forwards, a character at a time.
std::size_t fileNameStart(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size();) {
    const auto b = static_cast<unsigned char>(path[i]);
    if (cp932::isLeadByte(b) && i + 1 < path.size()) {
      i += 2;
      continue;
    }
    ++i;
    if (b == '/' || b == '\\') start = i;
  }
  return start;
}

}  // namespace

std::string applicationTitle(std::string_view programPath) {
  std::string_view name = programPath.substr(fileNameStart(programPath));
  // "." is never the second byte of a double-byte character.
  name = name.substr(0, name.find('.'));

  std::string title;
  for (std::size_t i = 0; i < name.size();) {
    const bool doubleByte =
        cp932::isLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size();
    const std::size_t length = doubleByte ? 2 : 1;
    if (title.size() + length > kMaxTitleBytes) break;
    if (doubleByte) {
      title.append(name.substr(i, 2));
    } else {
      title += i == 0 ? toUpperAscii(name[i]) : toLowerAscii(name[i]);
    }
    i += length;
  }
  return title;
}

}  // namespace tavrix::frontend
