// The result of a call into the page's core, as core.js reads it: the number
// of fields, then the fields one after another, each a length and that many
// bytes of UTF-8 (numbers as 4 bytes, little-endian). The first field names
// the kind of result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrix::web {

class ResultWriter {
 public:
  ResultWriter() { clear(); }

  void clear() {
    bytes_.assign(4, '\0');
    fields_ = 0;
  }

  void field(std::string_view text) {
    putNumber(static_cast<std::uint32_t>(text.size()));
    bytes_.append(text);
    ++fields_;
    for (int i = 0; i < 4; ++i) bytes_[static_cast<std::size_t>(i)] = byteOf(fields_, i);
  }

  const char* data() const { return bytes_.data(); }

 private:
  static char byteOf(std::uint32_t n, int i) { return static_cast<char>((n >> (8 * i)) & 0xFF); }

  void putNumber(std::uint32_t n) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(byteOf(n, i));
  }

  std::string bytes_;
  std::uint32_t fields_ = 0;
};

}  // namespace tavrix::web
