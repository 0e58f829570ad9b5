#include <algorithm>

#include "stats/cp932_codec.hpp"
#include "stats/cp932_tables.hpp"

namespace tavrix::cp932 {
namespace {

constexpr std::uint32_t kLastBasicPlane = 0xFFFF;

bool isContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at the start of s, or 0 (overlong
// forms, surrogates and code points beyond U+10FFFF are not well-formed).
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

std::uint32_t decodeUtf8(std::string_view s, std::size_t length) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  if (length == 1) return at(0);
  std::uint32_t cp = at(0) & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) cp = cp << 6 | (at(i) & 0x3F);
  return cp;
}

// Appends the UTF-8 form of a code point of the basic plane.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

Codec::Codec(const Tables& tables) : tables_(tables), basicPlane_(kLastBasicPlane + 1, kNone) {
  // Decoding in byte order and keeping the first sequence for each code point
  // gives the encoding of all but the listed exceptions.
  for (unsigned b = 0; b < 256; ++b) {
    const std::uint16_t cp = tables_.singleByte[b];
    if (cp != kNone && basicPlane_[cp] == kNone) basicPlane_[cp] = static_cast<std::uint16_t>(b);
  }
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
    const std::uint16_t* row =
        tables_.doubleByte + leadRow(static_cast<unsigned char>(lead)) * kTrailCount;
    for (unsigned t = 0; t < kTrailCount; ++t) {
      const std::uint16_t cp = row[t];
      if (cp != kNone && basicPlane_[cp] == kNone)
        basicPlane_[cp] = static_cast<std::uint16_t>(lead << 8 | (kFirstTrail + t));
    }
  }
  for (std::size_t i = 0; i < tables_.exceptionCount; ++i) {
    const EncodingException& e = tables_.exceptions[i];
    if (e.codePoint <= kLastBasicPlane) basicPlane_[e.codePoint] = e.bytes;
  }
}

std::uint16_t Codec::encode(std::uint32_t codePoint) const {
  if (codePoint <= kLastBasicPlane) return basicPlane_[codePoint];
  const EncodingException* end = tables_.exceptions + tables_.exceptionCount;
  const EncodingException* found = std::lower_bound(
      tables_.exceptions, end, codePoint,
      [](const EncodingException& e, std::uint32_t cp) { return e.codePoint < cp; });
  return found != end && found->codePoint == codePoint ? found->bytes : kNone;
}

std::string Codec::fromUtf8(std::string_view utf8) const {
  // Code page 932 never needs more bytes than UTF-8 for the same text.
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::string_view rest = utf8.substr(i);
    const std::size_t length = utf8SequenceLength(rest);
    if (length == 0) {  // each byte of invalid UTF-8 stands for one "?"
      out += '?';
      ++i;
      continue;
    }
    const std::uint16_t bytes = encode(decodeUtf8(rest, length));
    if (bytes == kNone) {
      out += '?';
    } else if (bytes == kDropped) {
    } else if (bytes > 0xFF) {
      out += static_cast<char>(bytes >> 8);
      out += static_cast<char>(bytes & 0xFF);
    } else {
      out += static_cast<char>(bytes);
    }
    i += length;
  }
  return out;
}

std::string Codec::toUtf8(std::string_view text) const {
  // A single byte (half-width katakana) can take three bytes of UTF-8.
  std::string out;
  out.reserve(text.size() * 3);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::uint16_t cp = tables_.singleByte[b];
    std::size_t length = 1;
    if (cp == kNone && isLeadByte(b) && i + 1 < text.size()) {
      const auto trail = static_cast<unsigned char>(text[i + 1]);
      if (trail >= kFirstTrail && trail - kFirstTrail < kTrailCount) {
        cp = tables_.doubleByte[leadRow(b) * kTrailCount + (trail - kFirstTrail)];
        length = 2;
      }
    }
    if (cp == kNone) {
      // A byte that starts no character becomes "?", and the next byte is
      // read again: a lead byte with an invalid second byte loses only itself.
      out += '?';
      ++i;
      continue;
    }
    appendUtf8(out, cp);
    i += length;
  }
  return out;
}

}  // namespace tavrix::cp932
