// The program's error classes. Each carries a message in code page 932 and
// reports its class name, which the error reports show.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "stats/working/environment.hpp"

namespace tavrix {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  virtual const char* className() const noexcept { return "Exception"; }

 private:
  std::string message_;
};

// Declares an error class with its parent and, where it has one, its fixed message.
#define TAVRIX_ERROR_CLASS(Name, Parent)                              \
  class Name : public Parent {                                        \
   public:                                                            \
    using Parent::Parent;                                             \
    const char* className() const noexcept override { return #Name; } \
  };
#define TAVRIX_FIXED_ERROR_CLASS(Name, Parent, Text)                  \
  class Name : public Parent {                                        \
   public:                                                            \
    Name() : Parent(Text) {}                                          \
    const char* className() const noexcept override { return #Name; } \
  };

TAVRIX_ERROR_CLASS(EAbort, Exception)
TAVRIX_ERROR_CLASS(EConvertError, Exception)
TAVRIX_ERROR_CLASS(EHeapException, Exception)
TAVRIX_FIXED_ERROR_CLASS(EOutOfMemory, EHeapException, "Out of memory")
TAVRIX_FIXED_ERROR_CLASS(EInvalidPointer, EHeapException, "Invalid pointer operation")
TAVRIX_ERROR_CLASS(EExternal, Exception)
TAVRIX_ERROR_CLASS(EIntError, EExternal)
TAVRIX_FIXED_ERROR_CLASS(EDivByZero, EIntError, "Division by zero")
TAVRIX_FIXED_ERROR_CLASS(ERangeError, EIntError, "Range check error")
TAVRIX_FIXED_ERROR_CLASS(EIntOverflow, EIntError, "Integer overflow")
TAVRIX_ERROR_CLASS(EMathError, EExternal)
TAVRIX_FIXED_ERROR_CLASS(EInvalidOp, EMathError, "Invalid floating point operation")
TAVRIX_FIXED_ERROR_CLASS(EZeroDivide, EMathError, "Floating point division by zero")
TAVRIX_FIXED_ERROR_CLASS(EOverflow, EMathError, "Floating point overflow")
TAVRIX_FIXED_ERROR_CLASS(EUnderflow, EMathError, "Floating point underflow")
TAVRIX_ERROR_CLASS(EAccessViolation, EExternal)
TAVRIX_FIXED_ERROR_CLASS(EPrivilege, EExternal, "Privileged instruction")
TAVRIX_FIXED_ERROR_CLASS(EStackOverflow, EExternal, "Stack overflow")
TAVRIX_FIXED_ERROR_CLASS(EControlC, EExternal, "Control-C hit")
TAVRIX_ERROR_CLASS(EExternalException, EExternal)
// A read or write that failed; the message is the system's reason.
TAVRIX_ERROR_CLASS(EInOutError, Exception)

#undef TAVRIX_ERROR_CLASS
#undef TAVRIX_FIXED_ERROR_CLASS

// Resets the floating-point environment to its default, then throws the error
// that a processor fault with this code stands for.
[[noreturn]] void raiseFault(std::uint32_t code);

// Resets the floating-point environment to its default, then throws E. Every
// floating-point error of a run leaves through here.
template <class E>
[[noreturn]] void raiseMathError() {
  working::resetEnvironment();
  throw E();
}

// The text an error report shows for a message: a full stop is appended when
// the last character (both bytes of a double-byte one) compares greater than
// "." as unsigned bytes; an empty message stays empty.
std::string withFullStop(std::string_view message);

// Whether withFullStop appends a full stop to this message.
bool takesFullStop(std::string_view message) noexcept;

}  // namespace tavrix
