#include "batch/error_line.hpp"

#include <algorithm>
#include <cstddef>

#include "batch/standard_streams.hpp"
#include "stats/cp932_codec.hpp"
#include "stats/error_description.hpp"
#include "stats/errors.hpp"

namespace tavrix::batch {
namespace {

constexpr std::size_t kMaxShown = 1000;   // characters shown whole
constexpr std::size_t kKeptAtEnds = 200;  // characters kept at each end beyond that
constexpr std::string_view kCut = "...";
constexpr std::size_t kPiece = 65536;  // bytes of the message converted at a time

bool isEscaped(unsigned char b) {
  return (b < 0x20 && b != '\t') || b == 0x7F;
}

bool startsCharacter(unsigned char b) {
  return (b & 0xC0) != 0x80;
}

// "\xHH" for b, into out (4 bytes).
void escape(unsigned char b, char* out) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out[0] = '\\';
  out[1] = 'x';
  out[2] = kHex[b >> 4];
  out[3] = kHex[b & 0xF];
}

// Standard error is the last resort: when it fails, nothing can be said.
void writeToStandardError(int errorFd, std::string_view text) noexcept {
  try {
    writeAll(errorFd, text);
  } catch (...) {
  }
}

// Collects escaped UTF-8 text: all of it up to kMaxShown characters, and a
// rolling window of its last kKeptAtEnds characters.
class ShownText {
 public:
  void add(std::string_view utf8) {
    for (const char c : utf8) {
      const auto b = static_cast<unsigned char>(c);
      if (isEscaped(b)) {
        char escaped[4];
        escape(b, escaped);
        for (const char e : escaped) addByte(e);
      } else {
        addByte(c);
      }
    }
  }

  std::string finish() {
    if (characters_ <= kMaxShown) return std::move(head_);
    trimTail();
    return head_.substr(0, prefixBytes(head_, kKeptAtEnds)).append(kCut).append(tail_);
  }

 private:
  void addByte(char c) {
    if (startsCharacter(static_cast<unsigned char>(c))) ++characters_;
    // Continuation bytes follow their character into the head.
    if (characters_ <= kMaxShown) head_ += c;
    tail_ += c;
    if (tail_.size() >= 2 * kPiece) trimTail();
  }

  // Bytes of the first n characters of text.
  static std::size_t prefixBytes(std::string_view text, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size(); ++i)
      if (startsCharacter(static_cast<unsigned char>(text[i])) && seen++ == n) break;
    return i;
  }

  // Keeps the last kKeptAtEnds characters of the tail.
  void trimTail() {
    std::size_t start = tail_.size();
    for (std::size_t seen = 0; start > 0 && seen < kKeptAtEnds;)
      if (startsCharacter(static_cast<unsigned char>(tail_[--start]))) ++seen;
    tail_.erase(0, start);
  }

  std::string head_, tail_;
  std::size_t characters_ = 0;
};

// Without memory: the class name, then the message byte by
// byte, every byte outside printable ASCII (TAB aside) as \xHH, shortened by
// the same rule. Allocates nothing.
void writeFallback(int errorFd, std::string_view className, std::string_view message,
                   bool fullStop) {
  char line[2048];
  std::size_t used = 0;
  const auto put = [&](std::string_view s) {
    const std::size_t n = std::min(s.size(), sizeof line - used);
    std::copy_n(s.data(), n, line + used);
    used += n;
  };
  const auto pieceOf = [&](std::size_t i, char* out) -> std::size_t {
    if (i == message.size()) {
      out[0] = '.';
      return 1;
    }
    const auto b = static_cast<unsigned char>(message[i]);
    if (isEscaped(b) || b >= 0x80) {
      escape(b, out);
      return 4;
    }
    out[0] = static_cast<char>(b);
    return 1;
  };
  const std::size_t bytes = message.size() + (fullStop ? 1 : 0);
  std::size_t total = 0;
  char piece[4];
  for (std::size_t i = 0; i < bytes; ++i) total += pieceOf(i, piece);

  put(className.substr(0, 200));
  put(": ");
  if (total <= kMaxShown) {
    for (std::size_t i = 0; i < bytes; ++i) put({piece, pieceOf(i, piece)});
  } else {
    std::size_t left = kKeptAtEnds;
    for (std::size_t i = 0; left > 0; ++i) {
      const std::size_t n = pieceOf(i, piece);
      put({piece, std::min(n, left)});
      left -= std::min(n, left);
    }
    put(kCut);
    std::size_t start = bytes, kept = 0;
    while (kept < kKeptAtEnds) kept += pieceOf(--start, piece);
    std::size_t n = pieceOf(start, piece);
    put(std::string_view(piece, n).substr(kept - kKeptAtEnds));
    for (std::size_t i = start + 1; i < bytes; ++i) put({piece, pieceOf(i, piece)});
  }
  put("\n");
  writeToStandardError(errorFd, {line, used});
}

}  // namespace

std::string shownMessage(std::string_view message) {
  const bool fullStop = takesFullStop(message);
  ShownText shown;
  // Pieces end between characters; a lead byte at the very end stands alone.
  while (!message.empty()) {
    std::size_t end = std::min(kPiece, message.size());
    if (end < message.size()) {
      std::size_t i = 0;
      while (i < end) i += cp932::isLeadByte(static_cast<unsigned char>(message[i])) ? 2 : 1;
      end = std::min(i, message.size());
    }
    shown.add(cp932::toUtf8(message.substr(0, end)));
    message.remove_prefix(end);
  }
  if (fullStop) shown.add(".");
  return shown.finish();
}

void reportError(std::exception_ptr error, int errorFd) noexcept {
  const ErrorDescription description(std::move(error));
  try {
    std::string line(description.className());
    line += ": ";
    line += shownMessage(description.message());
    line += '\n';
    writeToStandardError(errorFd, line);
  } catch (...) {
    writeFallback(errorFd, description.className(), description.message(),
                  takesFullStop(description.message()));
  }
}

}  // namespace tavrix::batch
