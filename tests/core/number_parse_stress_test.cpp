// Number parsing of texts of 1 MB and 10 MB: the same answer as for the short
// text they stand for, and memory in proportion to the text. The parser reads
// the text in place; this binary counts what operator new hands out while it
// runs, so a copy of the text would show up as a second text's worth.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "stats/errors.hpp"
#include "stats/number_text.hpp"

namespace {

bool gCounting = false;
std::size_t gAllocatedBytes = 0;

}  // namespace

// Out of line, so that the compiler does not pair this malloc with a free it
// cannot see belongs to it.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (gCounting) gAllocatedBytes += size;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

// What one parse gave, and what operator new handed out during it.
struct Parsed {
  bool valid = false;
  tavrix::Working value;
  std::string message;
  std::size_t allocated = 0;
};

Parsed parse(const std::string& text) {
  Parsed out;
  gAllocatedBytes = 0;
  gCounting = true;
  try {
    out.value = tavrix::parseNumber(text);
    out.valid = true;
  } catch (const tavrix::EConvertError& error) {
    gCounting = false;
    out.message = error.message();
  }
  gCounting = false;
  out.allocated = gAllocatedBytes;
  return out;
}

bool sameBits(const tavrix::Working& a, const tavrix::Working& b) {
  const auto x = a.bits(), y = b.bits();
  return x.negative == y.negative && x.exponent == y.exponent && x.significand == y.significand;
}

// A long text made of a prefix, a filler of the given size and a suffix,
// and the short text it is worth.
struct LongCase {
  const char* name;
  std::string prefix;
  char filler;
  std::string suffix;
  std::string shortText;
};

class LongTexts : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LongTexts, GiveTheAnswerOfTheShortTextWithoutCopyingIt) {
  const std::size_t size = GetParam();
  // Built by appending: GCC 12 warns falsely (-Wrestrict) about "5" + blanks.
  std::string fiveThenBlanks = "5";
  fiveThenBlanks.append(size, ' ');
  const LongCase cases[] = {
      {"blanks around a number", "", ' ', fiveThenBlanks, "5"},
      {"leading zeros", "-", '0', "12", "-12"},
      {"leading zeros before a rounded power", "", '0', "2e126", "2e126"},
      {"fraction scaled to zero", "0.", '0', "1", "0"},
      {"exponent with leading zeros", "1e", '0', "5", "1e5"},
      {"exponent digits after the stop", "1e", '5', "", "1e5555"},
      {"digits beyond the working format", ".", '3', "", "1e4933"},
      {"a stray byte at the end", "", ' ', "5x", "x"},
      {"a second separator at the end", "", '0', ".5.", "1.2.3"},
  };
  for (const LongCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.prefix + std::string(size, c.filler) + c.suffix;
    const Parsed got = parse(text);
    const Parsed expected = parse(c.shortText);
    ASSERT_EQ(got.valid, expected.valid);
    if (got.valid) {
      EXPECT_TRUE(sameBits(got.value, expected.value))
          << got.value.toDouble() << " for " << c.shortText;
      EXPECT_EQ(got.allocated, 0u) << "a valid text needs no memory";
    } else {
      EXPECT_TRUE(got.message == "'" + text + "' is not a valid floating point value")
          << "the message does not hold the whole text";
      // The message holds the text once; a copy of the text would double this.
      EXPECT_GE(got.allocated, text.size());
      EXPECT_LE(got.allocated, text.size() + 64);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(OneAndTenMegabytes, LongTexts,
                         ::testing::Values(kMegabyte, 10 * kMegabyte),
                         [](const auto& info) { return std::to_string(info.param >> 20) + "MB"; });

}  // namespace
