// The program's code page 932 codec against glibc's iconv "CP932", the
// converter its tables come from, over every byte, byte pair and code point.
// The reference converts as the program did when it used iconv itself: a
// byte that starts no character becomes "?" and the next byte is read again;
// a UTF-8 sequence that does not convert becomes one "?", and an invalid
// byte one "?" each (glibc's own UTF-8 decoder decides which is which).
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "stats/cp932_tables.hpp"
#include "tests/support/test_support.hpp"

namespace {

using tavrix::cp932::Codec;

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts from the start of in as far as it can; returns the bytes read.
  std::size_t convert(std::string_view in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.resize(in.size() * 4 + 16);
    auto* src = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    iconv(cd_, &src, &inLeft, &dst, &outLeft);
    out.resize(out.size() - outLeft);
    return in.size() - inLeft;
  }

 private:
  iconv_t cd_;
};

std::string referenceToUtf8(std::string_view text) {
  static Iconv converter("UTF-8", "CP932");
  std::string result, part;
  while (!text.empty()) {
    const std::size_t read = converter.convert(text, part);
    result += part;
    text.remove_prefix(read);
    if (!text.empty()) {
      result += '?';
      text.remove_prefix(1);
    }
  }
  return result;
}

// Length of the valid UTF-8 sequence at the start of s by glibc's decoder, or 0.
std::size_t referenceSequenceLength(std::string_view s) {
  static Iconv decoder("UTF-32LE", "UTF-8");
  std::string out;
  for (std::size_t length = 1; length <= 4 && length <= s.size(); ++length)
    if (decoder.convert(s.substr(0, length), out) == length) return length;
  return 0;
}

std::string referenceFromUtf8(std::string_view utf8) {
  static Iconv converter("CP932", "UTF-8");
  std::string result, part;
  while (!utf8.empty()) {
    const std::size_t read = converter.convert(utf8, part);
    result += part;
    utf8.remove_prefix(read);
    if (!utf8.empty()) {
      const std::size_t length = referenceSequenceLength(utf8);
      result += '?';
      utf8.remove_prefix(length == 0 ? 1 : length);
    }
  }
  return result;
}

std::string utf8Of(std::uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {  // surrogates included: an invalid sequence
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | cp >> 18);
    s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string bytes(std::initializer_list<unsigned> values) {
  std::string s;
  for (const unsigned v : values) s += static_cast<char>(v);
  return s;
}

// Every text whose decoding differs from glibc's: every single byte, every
// byte pair alone, before a lead byte and after one.
std::vector<std::string> decodingDifferences(const Codec& codec) {
  std::vector<std::string> texts;
  for (unsigned first = 0; first < 256; ++first) {
    texts.push_back(bytes({first}));
    for (unsigned second = 0; second < 256; ++second) {
      texts.push_back(bytes({first, second}));
      texts.push_back(bytes({first, second, 0x82}));
      texts.push_back(bytes({0x82, first, second}));
    }
  }
  std::vector<std::string> differences;
  for (const std::string& text : texts)
    if (codec.toUtf8(text) != referenceToUtf8(text)) differences.push_back(text);
  return differences;
}

// Every code point whose encoding differs from glibc's, alone and between
// two letters; surrogates are encoded as the invalid sequences they make.
std::vector<std::uint32_t> encodingDifferences(const Codec& codec) {
  std::vector<std::uint32_t> differences;
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    const std::string text = utf8Of(cp);
    // Built by appending: GCC 12 warns falsely (-Wrestrict) about "a" + text.
    std::string framed = "a";
    framed += text;
    framed += 'b';
    if (codec.fromUtf8(text) != referenceFromUtf8(text) ||
        codec.fromUtf8(framed) != referenceFromUtf8(framed))
      differences.push_back(cp);
  }
  return differences;
}

class Cp932AgainstIconv : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Iconv("CP932", "UTF-8").valid())
      TAVRIX_CANNOT_RUN_HERE("glibc has no CP932 converter here");
  }
  const Codec codec{tavrix::cp932::builtInTables()};
};

TEST_F(Cp932AgainstIconv, DecodesEveryByteAndPairAlike) {
  EXPECT_EQ(decodingDifferences(codec), std::vector<std::string>{});
}

TEST_F(Cp932AgainstIconv, EncodesEveryCodePointAlike) {
  EXPECT_EQ(encodingDifferences(codec), std::vector<std::uint32_t>{});
}

TEST_F(Cp932AgainstIconv, ConvertsRandomTextsAlike) {
  std::mt19937 random(932);
  // Bytes in both directions, weighted towards lead bytes and the ASCII range.
  const unsigned interesting[] = {0x00, 0x40, 0x5C, 0x7E, 0x7F, 0x80, 0x81, 0x9F, 0xA0,
                                  0xA5, 0xDF, 0xE0, 0xEF, 0xF0, 0xFC, 0xFD, 0xFF};
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i)
      text += static_cast<char>(random() % 2 ? interesting[random() % std::size(interesting)]
                                             : random() % 256);
    ASSERT_EQ(codec.toUtf8(text), referenceToUtf8(text)) << ::testing::PrintToString(text);
    ASSERT_EQ(codec.fromUtf8(text), referenceFromUtf8(text)) << ::testing::PrintToString(text);
  }
  // Valid UTF-8 of mixed planes.
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int length = static_cast<int>(random() % 8);
    for (int i = 0; i < length; ++i) {
      const std::uint32_t ranges[] = {0x80, 0x800, 0x10000, 0x110000};
      std::uint32_t cp = random() % ranges[random() % 4];
      if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0x3042;
      text += utf8Of(cp);
    }
    ASSERT_EQ(codec.fromUtf8(text), referenceFromUtf8(text)) << ::testing::PrintToString(text);
  }
}

// The comparisons find a single wrong entry in the tables.
TEST_F(Cp932AgainstIconv, FindsAPlantedWrongEntry) {
  const tavrix::cp932::Tables& builtIn = tavrix::cp932::builtInTables();
  std::vector<std::uint16_t> doubleByte(
      builtIn.doubleByte,
      builtIn.doubleByte + tavrix::cp932::kLeadCount * tavrix::cp932::kTrailCount);
  // 82 A0 is HIRAGANA LETTER A (U+3042); make it U+3044.
  const std::size_t a = tavrix::cp932::leadRow(0x82) * tavrix::cp932::kTrailCount +
                        (0xA0 - tavrix::cp932::kFirstTrail);
  ASSERT_EQ(doubleByte[a], 0x3042);
  doubleByte[a] = 0x3044;
  const tavrix::cp932::Tables planted{builtIn.singleByte, doubleByte.data(), builtIn.exceptions,
                                      builtIn.exceptionCount};
  const Codec wrong(planted);

  const std::vector<std::string> decoding = decodingDifferences(wrong);
  EXPECT_NE(std::find(decoding.begin(), decoding.end(), bytes({0x82, 0xA0})), decoding.end());
  // U+3042 is no longer encodable, and U+3044 now has two origins.
  const std::vector<std::uint32_t> encoding = encodingDifferences(wrong);
  EXPECT_NE(std::find(encoding.begin(), encoding.end(), 0x3042u), encoding.end());
}

}  // namespace
