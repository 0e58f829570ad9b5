// Event handlers run inside a guard: an error that a handler lets through
// goes to the application's error report and never into Qt's own code, which
// is not built to carry C++ exceptions.
#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <utility>

namespace tavrix::ui {

using ErrorReport = std::function<void(QObject* sender, std::exception_ptr error)>;

// The application installs its report at start-up.
void setErrorReport(ErrorReport report);

// Hands the error to the installed report; never throws.
void reportError(QObject* sender, std::exception_ptr error) noexcept;

template <class Handler>
void guarded(QObject* sender, Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    reportError(sender, std::current_exception());
  }
}

}  // namespace tavrix::ui
