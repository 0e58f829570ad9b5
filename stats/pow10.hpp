// Powers of ten in the working format, and scaling by them.
#pragma once

#include <array>

#include "stats/working/extended_bits.hpp"

namespace tavrix::pow10 {

// Each entry is the working-format value nearest to the exact power (ties to
// even), given by its fields so that every implementation reads the same
// bits; the tests check every entry against exact integer arithmetic. The
// powers up to 10^27 have at most 64 significant bits, so those are exact.
inline constexpr std::array<working::ExtendedBits, 32> kSmallBits = {{
    {false, 0x3FFF, 0x8000000000000000},  // 10^0
    {false, 0x4002, 0xA000000000000000},  // 10^1
    {false, 0x4005, 0xC800000000000000},  // 10^2
    {false, 0x4008, 0xFA00000000000000},  // 10^3
    {false, 0x400C, 0x9C40000000000000},  // 10^4
    {false, 0x400F, 0xC350000000000000},  // 10^5
    {false, 0x4012, 0xF424000000000000},  // 10^6
    {false, 0x4016, 0x9896800000000000},  // 10^7
    {false, 0x4019, 0xBEBC200000000000},  // 10^8
    {false, 0x401C, 0xEE6B280000000000},  // 10^9
    {false, 0x4020, 0x9502F90000000000},  // 10^10
    {false, 0x4023, 0xBA43B74000000000},  // 10^11
    {false, 0x4026, 0xE8D4A51000000000},  // 10^12
    {false, 0x402A, 0x9184E72A00000000},  // 10^13
    {false, 0x402D, 0xB5E620F480000000},  // 10^14
    {false, 0x4030, 0xE35FA931A0000000},  // 10^15
    {false, 0x4034, 0x8E1BC9BF04000000},  // 10^16
    {false, 0x4037, 0xB1A2BC2EC5000000},  // 10^17
    {false, 0x403A, 0xDE0B6B3A76400000},  // 10^18
    {false, 0x403E, 0x8AC7230489E80000},  // 10^19
    {false, 0x4041, 0xAD78EBC5AC620000},  // 10^20
    {false, 0x4044, 0xD8D726B7177A8000},  // 10^21
    {false, 0x4048, 0x878678326EAC9000},  // 10^22
    {false, 0x404B, 0xA968163F0A57B400},  // 10^23
    {false, 0x404E, 0xD3C21BCECCEDA100},  // 10^24
    {false, 0x4052, 0x84595161401484A0},  // 10^25
    {false, 0x4055, 0xA56FA5B99019A5C8},  // 10^26
    {false, 0x4058, 0xCECB8F27F4200F3A},  // 10^27
    {false, 0x405C, 0x813F3978F8940984},  // 10^28
    {false, 0x405F, 0xA18F07D736B90BE5},  // 10^29
    {false, 0x4062, 0xC9F2C9CD04674EDF},  // 10^30
    {false, 0x4065, 0xFC6F7C4045812296},  // 10^31
}};

inline constexpr std::array<working::ExtendedBits, 16> kMidBits = {{
    {false, 0x3FFF, 0x8000000000000000},  // 10^0
    {false, 0x4069, 0x9DC5ADA82B70B59E},  // 10^32
    {false, 0x40D3, 0xC2781F49FFCFA6D5},  // 10^64
    {false, 0x413D, 0xEFB3AB16C59B14A3},  // 10^96
    {false, 0x41A8, 0x93BA47C980E98CE0},  // 10^128
    {false, 0x4212, 0xB616A12B7FE617AA},  // 10^160
    {false, 0x427C, 0xE070F78D3927556B},  // 10^192
    {false, 0x42E7, 0x8A5296FFE33CC930},  // 10^224
    {false, 0x4351, 0xAA7EEBFB9DF9DE8E},  // 10^256
    {false, 0x43BB, 0xD226FC195C6A2F8C},  // 10^288
    {false, 0x4426, 0x81842F29F2CCE376},  // 10^320
    {false, 0x4490, 0x9FA42700DB900AD2},  // 10^352
    {false, 0x44FA, 0xC4C5E310AEF8AA17},  // 10^384
    {false, 0x4564, 0xF28A9C07E9B09C59},  // 10^416
    {false, 0x45CF, 0x957A4AE1EBF7F3D4},  // 10^448
    {false, 0x4639, 0xB83ED8DC0795A262},  // 10^480
}};

inline constexpr std::array<working::ExtendedBits, 10> kLargeBits = {{
    {false, 0x3FFF, 0x8000000000000000},  // 10^0
    {false, 0x46A3, 0xE319A0AEA60E91C7},  // 10^512
    {false, 0x4D48, 0xC976758681750C17},  // 10^1024
    {false, 0x53ED, 0xB2B8353B3993A7E4},  // 10^1536
    {false, 0x5A92, 0x9E8B3B5DC53D5DE5},  // 10^2048
    {false, 0x6137, 0x8CA554C020A1F0A6},  // 10^2560
    {false, 0x67DB, 0xF9895D25D88B5A8B},  // 10^3072
    {false, 0x6E80, 0xDD5DC8A2BF27F3F8},  // 10^3584
    {false, 0x7525, 0xC46052028A20979B},  // 10^4096
    {false, 0x7BCA, 0xAE3511626ED559F0},  // 10^4608
}};

// The tables as values of a working type W.
template <class W>
struct Tables {
  std::array<W, 32> small;  // 10^k, k = 0..31
  std::array<W, 16> mid;    // 10^(32k), k = 0..15
  std::array<W, 10> large;  // 10^(512k), k = 0..9
};

// Constant-initialized where W::fromBits is constexpr (the software type).
template <class W, std::size_t N>
constexpr std::array<W, N> valuesOf(const std::array<working::ExtendedBits, N>& bits) {
  std::array<W, N> values{};
  for (std::size_t k = 0; k < N; ++k) values[k] = W::fromBits(bits[k]);
  return values;
}

template <class W>
inline const Tables<W> kTables = {valuesOf<W>(kSmallBits), valuesOf<W>(kMidBits),
                                  valuesOf<W>(kLargeBits)};

// v × 10^n, taking the factors 10^(m mod 32), 10^(32 (m/32 mod 16)) and
// 10^(512 (m/512)) in that order, m = |n|, rounding after each step;
// multiplying for n > 0 and dividing for n < 0. A factor 10^0 = 1 would
// change nothing, so that step is left out. For n <= -5120 the result is 0.
// Callers never ask for n >= 5120.
// Inlined into the conversions, whose fast paths it mostly is.
template <class W>
[[gnu::always_inline]] inline W scaleByPowerOfTen(W v, int n) {
  if (n == 0) return v;
  const Tables<W>& t = kTables<W>;
  const unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  if (n < 0) {
    if (m >= 5120) return W();
    if (const unsigned small = m % 32) v /= t.small[small];
    if (const unsigned mid = (m / 32) % 16) v /= t.mid[mid];
    if (const unsigned large = m / 512) v /= t.large[large];
  } else {
    if (const unsigned small = m % 32) v *= t.small[small];
    if (const unsigned mid = (m / 32) % 16) v *= t.mid[mid];
    if (const unsigned large = m / 512) v *= t.large[large];
  }
  return v;
}

}  // namespace tavrix::pow10
