/*
 * Keeps one process-wide error report and hands it each error, falling back to a qWarning when
 * none is installed or the report itself throws.
 */
#include "ui/handler_guard.hpp"

#include <QtGlobal>

namespace tavrix::ui {
namespace {

ErrorReport& installedReport() {
  static ErrorReport report;
  return report;
}

}  // namespace

void setErrorReport(ErrorReport report) {
  installedReport() = std::move(report);
}

void reportError(QObject* sender, std::exception_ptr error) noexcept {
  try {
    if (installedReport()) {
      installedReport()(sender, error);
      return;
    }
    // Rethrown only so that the catch clauses below can read its message.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    qWarning("Unreported error: %s", e.what());
  } catch (...) {
    qWarning("Unreported error");
  }
}

}  // namespace tavrix::ui
