#include "app/application_title.hpp"

#include "stats/cp932_codec.hpp"

namespace tavrix::app {
namespace {

char toUpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char toLowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string applicationTitle(std::string_view programPath) {
  // Neither "/" nor "." can be the second byte of a double-byte character,
  // so a byte search finds them.
  std::string_view name = programPath.substr(programPath.rfind('/') + 1);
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

}  // namespace tavrix::app
