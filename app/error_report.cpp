#include "app/error_report.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/error_box.hpp"
#include "stats/cp932_codec.hpp"
#include "stats/errors.hpp"
#include "ui/cp932_text.hpp"

namespace tavrix::app {
namespace {

constexpr std::string_view kUnknownError = "An unknown error occurred";

std::string demangled(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? name.get() : type.name();
}

// The message as it was raised, in code page 932.
std::string rawMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.message();
  } catch (const std::exception& e) {
    return cp932::fromUtf8(e.what());
  } catch (...) {
    return std::string(kUnknownError);
  }
}

}  // namespace

std::optional<std::string> errorBoxText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return std::nullopt;
  } catch (...) {
  }
  return withFullStop(rawMessage(error));
}

std::string errorClassName(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.className();
  } catch (const std::exception& e) {
    return demangled(typeid(e));
  } catch (...) {
    return "unknown";
  }
}

void reportError(QObject* /*sender*/, std::exception_ptr error) {
  // A control that holds the mouse would keep it while the box is open.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  const std::optional<std::string> text = errorBoxText(error);
  if (!text) return;
  showErrorBox(QCoreApplication::applicationName(), ui::fromCp932(*text));
}

void reportApplicationError(std::exception_ptr error, std::string_view where) {
  const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  const QString text =
      QStringLiteral("Exception %1 in module %2 %3.\n%4")
          .arg(QString::fromStdString(errorClassName(error)), module,
               QString::fromUtf8(where.data(), static_cast<qsizetype>(where.size())),
               ui::fromCp932(withFullStop(rawMessage(error))));
  if (QCoreApplication::instance()) {
    showErrorBox(QStringLiteral("Application Error"), text);
  } else {
    std::fprintf(stderr, "Application Error: %s\n", text.toLocal8Bit().constData());
  }
}

}  // namespace tavrix::app
