// What becomes of an error that a window's message handling lets through, and
// of one that arises outside the event loop.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace tavrix::win {

// The error box: the system's message box with one OK button and the stop
// icon, owned by the active window (the application window when there is
// none), while every other window of the program is disabled. Afterwards the window that was active
// is active again and the focus is back where it was.
void showErrorBox(const std::wstring& caption, const std::wstring& text);

// Shows the error's message with the full-stop rule, captioned with the
// application title. Shows nothing for an EAbort, and nothing once the
// program is ending (a prompt cancelled by a close request). Never throws.
void reportError(std::exception_ptr error) noexcept;

// For an error outside the event loop: a box without owner captioned
// "Application Error" that names the error's class, the program file and
// where it arose ("while starting"), and its message. Never throws.
void reportApplicationError(std::exception_ptr error, const char* where) noexcept;

}  // namespace tavrix::win
