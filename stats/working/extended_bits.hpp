// The bit layout of the working format, the x87 80-bit extended format: a
// sign, a 15-bit biased exponent and a 64-bit significand whose integer bit
// is explicit. Held as fields, so that no code depends on the byte order of
// the machine; the 10-byte memory image (little-endian, as the x87 stores
// it) is built and read byte by byte.
#pragma once

#include <array>
#include <cstdint>

namespace tavrix::working {

struct ExtendedBits {
  bool negative;
  std::uint16_t exponent;     // biased, 0..0x7FFF
  std::uint64_t significand;  // integer bit explicit

  friend constexpr bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

inline constexpr int kExponentBias = 16383;
inline constexpr std::uint16_t kMaxExponent = 0x7FFF;  // infinities and NaNs
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

using ExtendedImage = std::array<unsigned char, 10>;

// Bytes 0-7: the significand, least significant byte first; bytes 8-9: the
// exponent with the sign in bit 15, likewise.
constexpr ExtendedImage toImage(ExtendedBits bits) {
  ExtendedImage image{};
  for (int i = 0; i < 8; ++i)
    image[static_cast<std::size_t>(i)] = static_cast<unsigned char>(bits.significand >> (8 * i));
  const unsigned signExponent = (bits.exponent & kMaxExponent) | (bits.negative ? 0x8000u : 0u);
  image[8] = static_cast<unsigned char>(signExponent);
  image[9] = static_cast<unsigned char>(signExponent >> 8);
  return image;
}

constexpr ExtendedBits fromImage(const ExtendedImage& image) {
  std::uint64_t significand = 0;
  for (int i = 7; i >= 0; --i)
    significand = (significand << 8) | image[static_cast<std::size_t>(i)];
  const unsigned signExponent = image[8] | (unsigned{image[9]} << 8);
  return {(signExponent & 0x8000u) != 0, static_cast<std::uint16_t>(signExponent & kMaxExponent),
          significand};
}

// The canonical encodings: a zero or subnormal has exponent 0 and the integer
// bit clear; every other value (normal, infinity, NaN) has it set. The x87
// reads the others (pseudo-denormals, unnormals, pseudo-infinities and
// pseudo-NaNs) specially or rejects them.
constexpr bool isCanonical(ExtendedBits bits) {
  return bits.exponent <= kMaxExponent &&
         ((bits.significand & kIntegerBit) != 0) == (bits.exponent != 0);
}

}  // namespace tavrix::working
