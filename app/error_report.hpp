// What becomes of an error that an event handler lets through, and of one
// that arises outside the event loop.
#pragma once

#include <QObject>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::app {

// The error box's text for an error (code page 932, with the full-stop rule
// applied), or nothing for an EAbort, which is never shown. A standard
// library error shows its own message; anything else a generic one.
std::optional<std::string> errorBoxText(std::exception_ptr error);

// The class name an error report gives for an error.
std::string errorClassName(std::exception_ptr error);

// The error report: shows the error in an error box captioned with the
// application's name, and returns when the user has dismissed it.
void reportError(QObject* sender, std::exception_ptr error);

// For an error outside the event loop: a box captioned "Application Error"
// that names the error's class, where it arose and its message; nothing for
// an EAbort. When no application object exists, a plain one is made from
// argc and argv to show the box. Never throws.
void reportApplicationError(std::exception_ptr error, std::string_view where, int& argc,
                            char** argv) noexcept;

}  // namespace tavrix::app
