/*
 * Rethrows the given exception and sorts it by type into a class name, a message and a silent
 * flag. The fields hold the unknown-error defaults until a handler replaces them, so an
 * unrecognised type needs no handling of its own. message_ is only a view, so whatever it refers
 * to must live as long as the description.
 */
#include "stats/error_description.hpp"

#if !defined(TAVRIX_MANGLED_TYPE_NAMES)
#include <cxxabi.h>
#endif

#include <cstdlib>
#include <memory>
#include <new>
#include <typeinfo>

#include "stats/cp932_codec.hpp"
#include "stats/errors.hpp"

namespace tavrix {
namespace {

constexpr std::string_view kUnknownError = "An unknown error occurred";

// What a foreign error's what() says, in code page 932. Without the memory
// to convert, its ASCII characters stand and every other byte becomes "?".
std::string foreignMessage(const char* utf8) noexcept {
  try {
    return cp932::fromUtf8(utf8);
  } catch (...) {
  }
  try {
    std::string ascii(utf8);
    for (char& c : ascii)
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return ascii;
  } catch (...) {
    return {};
  }
}

}  // namespace

ErrorDescription::ErrorDescription(std::exception_ptr error) noexcept : error_(std::move(error)) {
  message_ = kUnknownError;
  if (!error_) return;
  try {
    std::rethrow_exception(error_);
  } catch (const EAbort& e) {
    silent_ = true;
    className_ = e.className();
    message_ = e.message();
  } catch (const Exception& e) {
    className_ = e.className();
    message_ = e.message();
  } catch (const std::bad_alloc&) {
    // Static, so that className_ and message_ stay valid after the handler ends.
    static const EOutOfMemory outOfMemory;
    className_ = outOfMemory.className();
    message_ = outOfMemory.message();
  } catch (const std::exception& e) {
    const std::type_info& type = typeid(e);
    className_ = type.name();  // mangled, in case demangling fails
#if !defined(TAVRIX_MANGLED_TYPE_NAMES)
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    if (status == 0 && name) {
      // Without memory for the copy, typeName_ stays empty and className() falls back to the
      // mangled name.
      try {
        typeName_ = name.get();
      } catch (...) {
      }
    }
#endif
    // Kept in a member because message_ is a view of it.
    converted_ = foreignMessage(e.what());
    message_ = converted_;
  } catch (...) {
  }
}

std::string_view ErrorDescription::className() const noexcept {
  return typeName_.empty() ? std::string_view(className_) : std::string_view(typeName_);
}

}  // namespace tavrix
