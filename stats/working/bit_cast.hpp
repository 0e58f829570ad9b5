// std::bit_cast where the standard library has it; the compiler's built-in
// otherwise (the libc++ of some toolchains, emscripten's among them, lacks it
// although the compiler has the built-in it rests on).
#pragma once

#include <bit>
#include <type_traits>

namespace tavrix {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace tavrix
