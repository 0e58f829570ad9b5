// The x87 floating-point environment: its control word and status flags.
// Only the x87 implementation of the working format computes under it; the
// software implementation never reads or changes it.
#pragma once

#include <cstdint>

namespace tavrix::working::x87 {

// Precision 64 bits, rounding to nearest, every exception masked (so no
// hardware trap is ever taken: the program tests the conditions itself).
inline constexpr std::uint16_t kDefaultControlWord = 0x133F;

inline constexpr std::uint16_t kExceptionMasks = 0x003F;
inline constexpr std::uint16_t kPrecisionControl = 0x0300;  // 11 = 64-bit significand
inline constexpr std::uint16_t kRoundingControl = 0x0C00;   // 00 = to nearest, ties to even

// Bits 6-7 and 13-15 are reserved (bit 6 always reads as 1), so they are
// left out: a word loaded reads back as itself.
inline constexpr std::uint16_t kControlBits = 0x1F3F;

inline std::uint16_t controlWord() {
  std::uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw & kControlBits;
}

inline void loadControlWord(std::uint16_t cw) {
  asm volatile("fldcw %0" : : "m"(cw));
}

inline std::uint16_t statusWord() {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=am"(sw));
  return sw;
}

// The six exception flags of the status word.
inline std::uint16_t exceptionFlags() {
  return statusWord() & 0x3F;
}

inline void clearStatus() {
  asm volatile("fnclex");
}

// Whether any bit that clearStatus clears is set: the exception flags, stack
// fault, summary and busy.
inline bool anyStatusSet() {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=m"(sw));  // to memory: cheaper here than to ax
  return (sw & 0x80FF) != 0;
}

// Clears the status flags and loads the default control word: the state the
// program starts in and returns to after every floating-point error.
void resetToDefault();

// Leaves the status flags clear on the way out of a conversion, by any path.
// Clearing costs several times what reading does, and many times more once a
// flag is set, so the flags are read on the way in and cleared on the way out
// only when one was set then: the conversion's own x87 arithmetic runs inside
// a ConversionScope, which clears what it raised.
class StatusClearedOnExit {
 public:
  StatusClearedOnExit() : set_(anyStatusSet()) {}
  ~StatusClearedOnExit() {
    if (set_) clearStatus();
  }
  StatusClearedOnExit(const StatusClearedOnExit&) = delete;
  StatusClearedOnExit& operator=(const StatusClearedOnExit&) = delete;

 private:
  bool set_;
};

// What the conversions need: precision 64 bits, rounding to nearest, all
// exceptions masked; the caller's other bits stay as they are.
constexpr std::uint16_t conversionControlWord(std::uint16_t callers) {
  return static_cast<std::uint16_t>((callers & ~kRoundingControl) | kPrecisionControl |
                                    kExceptionMasks);
}

// Sets the conversion control word for its lifetime; on the way out, by any
// path, clears the status flags and gives the caller's control word back.
class ConversionScope {
 public:
  ConversionScope() : saved_(controlWord()) {
    const std::uint16_t wanted = conversionControlWord(saved_);
    if (wanted != saved_) loadControlWord(wanted);
  }
  ~ConversionScope() {
    clearStatus();
    if (conversionControlWord(saved_) != saved_) loadControlWord(saved_);
  }
  ConversionScope(const ConversionScope&) = delete;
  ConversionScope& operator=(const ConversionScope&) = delete;

 private:
  std::uint16_t saved_;
};

}  // namespace tavrix::working::x87
