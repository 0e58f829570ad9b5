// What an error report says about an error: its class name and its message.
// The window's error box and the batch driver's error line both start here,
// so that they name every error alike.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace tavrix {

class ErrorDescription {
 public:
  // Never throws: when a name or a text cannot be made (no memory), it says
  // less rather than fail.
  //
  // - The program's own errors give their class and message.
  // - Running out of memory (std::bad_alloc) is EOutOfMemory.
  // - Any other std::exception gives its C++ type and its what(), read as
  //   UTF-8. Built with TAVRIX_MANGLED_TYPE_NAMES, the type is named as the
  //   compiler encodes it (St13runtime_error), without the demangler's code.
  // - Anything else: class "unknown", "An unknown error occurred".
  explicit ErrorDescription(std::exception_ptr error) noexcept;
  ErrorDescription(const ErrorDescription&) = delete;
  ErrorDescription& operator=(const ErrorDescription&) = delete;

  // An EAbort, or an error derived from it, is never shown.
  bool silent() const noexcept { return silent_; }

  // The class name, plain ASCII.
  std::string_view className() const noexcept;

  // The message in code page 932, as raised: it refers into the error object
  // itself where it can, so a long message is not copied.
  std::string_view message() const noexcept { return message_; }

 private:
  std::exception_ptr error_;  // keeps the object that message_ may refer to
  bool silent_ = false;
  const char* className_ = "unknown";
  std::string typeName_;  // a foreign error's demangled type, when it could be made
  std::string converted_;
  std::string_view message_;
};

}  // namespace tavrix
