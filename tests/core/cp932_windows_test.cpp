// The program's code page 932 tables against Windows' own converter
// (MultiByteToWideChar and WideCharToMultiByte for code page 932, strict:
// invalid bytes are errors and nothing is mapped to a best fit). The tables
// follow glibc; the two converters differ on a few characters, all listed
// below. The test prints every difference and fails when one is not listed
// or a listed one is gone.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "stats/cp932_codec.hpp"
#include "stats/cp932_tables.hpp"

namespace {

using tavrix::cp932::kNone;

// The known differences: decoding by byte sequence, encoding by code point.
const std::set<std::uint16_t> kDecodedOnlyByWindows = {0x80};
const std::set<std::uint32_t> kEncodedOnlyByGlibc = {0x00A2, 0x00A3, 0x00A5, 0x00AC, 0x2014,
                                                     0x2016, 0x2212, 0x203E, 0x301C};
const std::set<std::uint32_t> kEncodedOnlyByWindows = {0x0080, 0xF8F0, 0xF8F1, 0xF8F2, 0xF8F3};

// The code point Windows decodes bytes to, or kNone when it rejects them.
std::uint32_t windowsDecode(const std::string& bytes) {
  wchar_t out[4];
  const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(),
                                    static_cast<int>(bytes.size()), out, 4);
  return n == 1 ? static_cast<std::uint32_t>(out[0]) : kNone;
}

// The bytes Windows encodes a code point of the basic plane to, or kNone.
std::uint16_t windowsEncode(std::uint32_t cp) {
  const wchar_t in = static_cast<wchar_t>(cp);
  char out[4];
  BOOL usedDefault = FALSE;
  const int n =
      WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, &in, 1, out, 4, nullptr, &usedDefault);
  if (n <= 0 || usedDefault) return kNone;
  if (n == 1) return static_cast<unsigned char>(out[0]);
  return static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                    static_cast<unsigned char>(out[1]));
}

// The code point the program's tables decode bytes to, or kNone.
std::uint32_t tableDecode(const std::string& bytes) {
  const tavrix::cp932::Tables& tables = tavrix::cp932::builtInTables();
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 1) return tables.singleByte[first];
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (!tavrix::cp932::isLeadByte(first) || second < tavrix::cp932::kFirstTrail ||
      second - tavrix::cp932::kFirstTrail >= tavrix::cp932::kTrailCount)
    return kNone;
  return tables.doubleByte[tavrix::cp932::leadRow(first) * tavrix::cp932::kTrailCount +
                           (second - tavrix::cp932::kFirstTrail)];
}

}  // namespace

int main() {
  int unexpected = 0, pairsCompared = 0;
  std::set<std::uint16_t> decodedOnlyByWindows;
  std::set<std::uint32_t> encodedOnlyByGlibc, encodedOnlyByWindows;

  for (unsigned first = 0; first < 256; ++first) {
    std::string single(1, static_cast<char>(first));
    const std::uint32_t mine = tableDecode(single), theirs = windowsDecode(single);
    if (mine != theirs) {
      std::printf("decode %02X: tables %04X, Windows %04X\n", first, static_cast<unsigned>(mine),
                  static_cast<unsigned>(theirs));
      if (mine == kNone && kDecodedOnlyByWindows.count(static_cast<std::uint16_t>(first)))
        decodedOnlyByWindows.insert(static_cast<std::uint16_t>(first));
      else
        ++unexpected;
    }
    if (!tavrix::cp932::isLeadByte(static_cast<unsigned char>(first))) continue;
    for (unsigned second = 0; second < 256; ++second) {
      const std::string pair{static_cast<char>(first), static_cast<char>(second)};
      const std::uint32_t pairMine = tableDecode(pair), pairTheirs = windowsDecode(pair);
      if (pairMine != kNone || pairTheirs != kNone) ++pairsCompared;
      if (pairMine != pairTheirs) {
        std::printf("decode %02X %02X: tables %04X, Windows %04X\n", first, second,
                    static_cast<unsigned>(pairMine), static_cast<unsigned>(pairTheirs));
        ++unexpected;
      }
    }
  }

  const tavrix::cp932::Codec codec(tavrix::cp932::builtInTables());
  int encodable = 0;
  for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::uint16_t mine = codec.encode(cp), theirs = windowsEncode(cp);
    if (mine != kNone) ++encodable;
    if (mine == theirs) continue;
    std::printf("encode U+%04X: tables %04X, Windows %04X\n", static_cast<unsigned>(cp),
                static_cast<unsigned>(mine), static_cast<unsigned>(theirs));
    if (theirs == kNone && kEncodedOnlyByGlibc.count(cp))
      encodedOnlyByGlibc.insert(cp);
    else if (mine == kNone && kEncodedOnlyByWindows.count(cp))
      encodedOnlyByWindows.insert(cp);
    else
      ++unexpected;
  }

  const bool allListed = decodedOnlyByWindows == kDecodedOnlyByWindows &&
                         encodedOnlyByGlibc == kEncodedOnlyByGlibc &&
                         encodedOnlyByWindows == kEncodedOnlyByWindows;
  std::printf(
      "compared 256 single bytes, %d two-byte codes and %d encodable code points of the "
      "basic plane: %d unexpected differences; listed differences %s\n",
      pairsCompared, encodable, unexpected, allListed ? "all seen" : "NOT ALL SEEN");
  return unexpected == 0 && allListed ? 0 : 1;
}
