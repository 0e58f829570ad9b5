// The mapping between code page 932 and Unicode, as tables of the program's
// own: every build (Linux, Windows, the browser) converts with the same bytes,
// whatever converter its C library has or lacks. stats/cp932_tables.cpp is
// generated from glibc's iconv "CP932" by tools/generate_cp932_tables.cpp,
// and a test generates it again and compares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::cp932 {

// Stands for "no character" in every table: U+FFFF is a noncharacter that
// code page 932 never maps, and FF FF is no code page 932 byte pair.
inline constexpr std::uint16_t kNone = 0xFFFF;

// In the encoding tables: a code point that is dropped without a trace, as
// glibc's converter drops the tag characters U+E0000..U+E007F. FF FE is no
// byte pair either.
inline constexpr std::uint16_t kDropped = 0xFFFE;

// Second bytes of a two-byte character lie in 0x40..0xFC.
inline constexpr unsigned kFirstTrail = 0x40;
inline constexpr unsigned kTrailCount = 0xFC - kFirstTrail + 1;  // 189
// Lead bytes: 0x81..0x9F (31) and 0xE0..0xFC (29).
inline constexpr unsigned kLeadCount = 31 + 29;

// Row of a lead byte in the two-byte table (lead bytes only).
constexpr unsigned leadRow(unsigned char lead) {
  return lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + 31u;
}

// A code point whose encoding is not the first byte sequence that decodes to
// it (single bytes first, then pairs in ascending order), or that decodes
// but is not encoded at all (bytes == kNone), or is dropped (kDropped).
struct EncodingException {
  std::uint32_t codePoint;
  std::uint16_t bytes;  // one byte as 0x00XX, a pair as lead << 8 | trail
};

struct Tables {
  const std::uint16_t* singleByte;      // 256 code points, kNone for lead and unused bytes
  const std::uint16_t* doubleByte;      // kLeadCount rows of kTrailCount code points
  const EncodingException* exceptions;  // sorted by code point
  std::size_t exceptionCount;
};

// The tables every build converts with.
const Tables& builtInTables();

// A converter over a set of tables. The program uses one over the built-in
// tables (see cp932_codec.hpp); tests make others to show that a wrong entry
// is noticed.
class Codec {
 public:
  explicit Codec(const Tables& tables);

  // See cp932::fromUtf8 and cp932::toUtf8.
  std::string fromUtf8(std::string_view utf8) const;
  std::string toUtf8(std::string_view text) const;

  // The bytes that encode a code point (as in EncodingException), or kNone.
  std::uint16_t encode(std::uint32_t codePoint) const;

 private:
  Tables tables_;
  std::vector<std::uint16_t> basicPlane_;  // encoding of U+0000..U+FFFF
};

}  // namespace tavrix::cp932
