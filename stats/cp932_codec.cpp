#include "stats/cp932_codec.hpp"

#include <iconv.h>

#include <cerrno>

#include "stats/errors.hpp"

namespace tavrix::cp932 {
namespace {

// One iconv descriptor per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw EEncodingError(
          std::string("Code page 932 is not available: iconv cannot convert from ") + from +
          " to " + to);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can; returns false at a byte it cannot convert
  // (in and out then point there).
  bool run(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    auto* src = const_cast<char*>(in);
    const std::size_t rc = iconv(cd_, &src, &inLeft, &out, &outLeft);
    in = src;
    return rc != static_cast<std::size_t>(-1);
  }

 private:
  iconv_t cd_;
};

bool isContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at the start of s, or 0.
std::size_t utf8SequenceLength(std::string_view s) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b = at(0);
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!isContinuation(at(i))) return 0;
  return length;
}

}  // namespace

std::size_t lastCharacterStart(std::string_view text) {
  std::size_t i = 0, start = 0;
  while (i < text.size()) {
    start = i;
    const bool pair = isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
    i += pair ? 2 : 1;
  }
  return start;
}

std::string fromUtf8(std::string_view utf8) {
  thread_local Converter converter("CP932", "UTF-8");
  // Code page 932 never needs more bytes than UTF-8 for the same text.
  std::string out(utf8.size(), '\0');
  const char* in = utf8.data();
  std::size_t inLeft = utf8.size();
  char* dst = out.data();
  std::size_t outLeft = out.size();
  while (!converter.run(in, inLeft, dst, outLeft)) {
    const std::size_t valid = utf8SequenceLength({in, inLeft});
    const std::size_t skip = valid == 0 ? 1 : valid;
    *dst++ = '?';
    --outLeft;
    in += skip;
    inLeft -= skip;
  }
  out.resize(out.size() - outLeft);
  return out;
}

std::string toUtf8(std::string_view text) {
  thread_local Converter converter("UTF-8", "CP932");
  // A single byte (half-width katakana) can take three bytes of UTF-8.
  std::string out(text.size() * 3, '\0');
  const char* in = text.data();
  std::size_t inLeft = text.size();
  char* dst = out.data();
  std::size_t outLeft = out.size();
  while (!converter.run(in, inLeft, dst, outLeft)) {
    *dst++ = '?';
    --outLeft;
    ++in;
    --inLeft;
  }
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace tavrix::cp932
