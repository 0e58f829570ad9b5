// Writes stats/cp932_tables.cpp, the program's code page 932 tables, from
// glibc's iconv "CP932" on the machine it runs on:
//
//   generate_cp932_tables > stats/cp932_tables.cpp
//   generate_cp932_tables --check stats/cp932_tables.cpp
//
// With --check it compares what it would write with the file, and fails when
// they differ.
// It asks the converter about every single byte, every byte pair after a lead
// byte and every Unicode code point, and stops with an error where the
// converter does something the tables cannot hold (a lead byte other than
// 0x81..0x9F, 0xE0..0xFC, a second byte outside 0x40..0xFC, a character
// beyond the basic plane). A test runs it again and compares with the file.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "stats/cp932_codec.hpp"
#include "stats/cp932_tables.hpp"

namespace {

using tavrix::cp932::EncodingException;
using tavrix::cp932::kFirstTrail;
using tavrix::cp932::kLeadCount;
using tavrix::cp932::kNone;
using tavrix::cp932::kTrailCount;

[[noreturn]] void fail(const char* what, unsigned value) {
  std::fprintf(stderr, "generate_cp932_tables: %s (0x%X)\n", what, value);
  std::exit(1);
}

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) fail("iconv cannot open the converter", 0);
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts all of in, or returns false.
  bool convert(const std::string& in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[64];
    auto* src = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* dst = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(cd_, &src, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) return false;
    if (iconv(cd_, nullptr, nullptr, &dst, &outLeft) == static_cast<std::size_t>(-1)) return false;
    out.assign(buffer, dst);
    return true;
  }

 private:
  iconv_t cd_;
};

std::string utf32(std::uint32_t cp) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(cp >> (8 * i) & 0xFF);
  return s;
}

// The one code point of a UTF-32LE text, or kNone when it holds another count.
std::uint32_t onlyCodePoint(const std::string& s) {
  if (s.size() != 4) return kNone;
  std::uint32_t cp = 0;
  for (int i = 3; i >= 0; --i) cp = cp << 8 | static_cast<unsigned char>(s[i]);
  return cp;
}

// Appends printf-style text to out.
template <typename... Args>
void print(std::string& out, const char* format, Args... args) {
  char buffer[256];
  const int length = std::snprintf(buffer, sizeof buffer, format, args...);
  out.append(buffer, static_cast<std::size_t>(length));
}

void printTable(std::string& out, const char* name, const std::vector<std::uint16_t>& table) {
  print(out, "const std::uint16_t %s[%zu] = {\n", name, table.size());
  for (std::size_t i = 0; i < table.size(); i += 12) {
    out += "   ";
    for (std::size_t j = i; j < table.size() && j < i + 12; ++j)
      print(out, " 0x%04X,", static_cast<unsigned>(table[j]));
    out += "\n";
  }
  out += "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 1 && !check) {
    std::fputs("usage: generate_cp932_tables [--check FILE]\n", stderr);
    return 2;
  }
  Iconv decoder("UTF-32LE", "CP932");
  Iconv encoder("CP932", "UTF-32LE");
  std::string out;

  std::vector<std::uint16_t> singleByte(256, kNone);
  for (unsigned b = 0; b < 256; ++b) {
    const bool decoded = decoder.convert(std::string(1, static_cast<char>(b)), out);
    const bool lead = tavrix::cp932::isLeadByte(static_cast<unsigned char>(b));
    if (decoded) {
      if (lead) fail("a lead byte decodes alone", b);
      const std::uint32_t cp = onlyCodePoint(out);
      if (cp >= kNone) fail("a single byte decodes beyond the basic plane", b);
      singleByte[b] = static_cast<std::uint16_t>(cp);
    } else if (lead && errno != EINVAL) {
      fail("a lead byte is not taken as the start of a pair", b);
    }
  }

  std::vector<std::uint16_t> doubleByte(kLeadCount * kTrailCount, kNone);
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!tavrix::cp932::isLeadByte(static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 0; trail < 256; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      if (!decoder.convert(pair, out)) continue;
      const std::uint32_t cp = onlyCodePoint(out);
      if (cp == kNone) continue;  // the lead byte fell back to two characters
      if (trail < kFirstTrail || trail - kFirstTrail >= kTrailCount)
        fail("a second byte outside 0x40..0xFC", lead << 8 | trail);
      if (cp >= kNone) fail("a pair decodes beyond the basic plane", lead << 8 | trail);
      doubleByte[tavrix::cp932::leadRow(static_cast<unsigned char>(lead)) * kTrailCount +
                 (trail - kFirstTrail)] = static_cast<std::uint16_t>(cp);
    }
  }

  // What the codec would encode from the decoding tables alone, against the
  // converter, for every code point.
  const tavrix::cp932::Tables decodingOnly{singleByte.data(), doubleByte.data(), nullptr, 0};
  const tavrix::cp932::Codec fromDecoding(decodingOnly);
  std::vector<EncodingException> exceptions;
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::uint16_t bytes = kNone;
    if (encoder.convert(utf32(cp), out)) {
      if (out.empty()) {
        bytes = tavrix::cp932::kDropped;
      } else if (out.size() == 1) {
        bytes = static_cast<unsigned char>(out[0]);
      } else if (out.size() == 2) {
        bytes = static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                           static_cast<unsigned char>(out[1]));
      } else {
        fail("a code point encodes to more than two bytes", cp);
      }
    }
    if (bytes != fromDecoding.encode(cp)) exceptions.push_back({cp, bytes});
  }

  std::string file;
  print(file, "%s",
        "// Generated by tools/generate_cp932_tables.cpp from glibc's iconv \"CP932\".\n"
        "// Do not edit: run the generator again.\n"
        "#include \"stats/cp932_tables.hpp\"\n\n"
        "namespace tavrix::cp932 {\nnamespace {\n\n// clang-format off\n");
  printTable(file, "kSingleByte", singleByte);
  printTable(file, "kDoubleByte", doubleByte);
  print(file, "const EncodingException kExceptions[%zu] = {\n", exceptions.size());
  for (const EncodingException& e : exceptions)
    print(file, "    {0x%04X, 0x%04X},\n", static_cast<unsigned>(e.codePoint),
          static_cast<unsigned>(e.bytes));
  print(file,
        "};\n// clang-format on\n\n}  // namespace\n\n"
        "const Tables& builtInTables() {\n"
        "  static const Tables tables{kSingleByte, kDoubleByte, kExceptions, %zu};\n"
        "  return tables;\n}\n\n}  // namespace tavrix::cp932\n",
        exceptions.size());

  if (check) {
    std::ifstream committed(argv[2], std::ios::binary);
    std::ostringstream text;
    text << committed.rdbuf();
    if (!committed || text.str() != file) {
      std::fprintf(stderr, "generate_cp932_tables: %s differs from the converter's tables\n",
                   argv[2]);
      return 1;
    }
    return 0;
  }
  std::fwrite(file.data(), 1, file.size(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
