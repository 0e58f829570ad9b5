/*
 * Forwards both conversions to one shared Codec over the built-in tables, and finds a text's last
 * character by stepping through it from the front.
 */
#include "stats/cp932_codec.hpp"

#include "stats/cp932_tables.hpp"

namespace tavrix::cp932 {

std::size_t lastCharacterStart(std::string_view text) {
  std::size_t i = 0, start = 0;
  while (i < text.size()) {
    start = i;
    // A lead byte at the end stands alone.
    const bool pair = isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
    i += pair ? 2 : 1;
  }
  return start;
}

namespace {
const Codec& builtInCodec() {
  static const Codec codec(builtInTables());
  return codec;
}
}  // namespace

std::string fromUtf8(std::string_view utf8) {
  return builtInCodec().fromUtf8(utf8);
}

std::string toUtf8(std::string_view text) {
  return builtInCodec().toUtf8(text);
}

}  // namespace tavrix::cp932
