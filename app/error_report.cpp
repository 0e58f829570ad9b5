#include "app/error_report.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include <cstdio>
#include <memory>

#include "app/error_box.hpp"
#include "stats/cp932_codec.hpp"
#include "stats/error_description.hpp"
#include "stats/error_texts.hpp"
#include "stats/errors.hpp"
#include "ui/cp932_text.hpp"

namespace tavrix::app {
namespace {

// A code page 932 text for a box that must show even when there is no memory
// left to convert it: ASCII as it is, anything else converted when it can be
// and as "?" when it cannot.
QString textWithoutFailing(std::string_view text) {
  if (!cp932::isAscii(text)) {
    try {
      return ui::fromCp932(text);
    } catch (...) {
    }
  }
  QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  for (QChar& c : shown)
    if (c.unicode() >= 0x80) c = QLatin1Char('?');
  return shown;
}

QString latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::optional<std::string> errorBoxText(std::exception_ptr error) {
  const ErrorDescription description(std::move(error));
  if (description.silent()) return std::nullopt;
  return withFullStop(description.message());
}

std::string errorClassName(std::exception_ptr error) {
  return std::string(ErrorDescription(std::move(error)).className());
}

void reportError(QObject* /*sender*/, std::exception_ptr error) {
  // A control that holds the mouse would keep it while the box is open.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  const std::optional<std::string> text = errorBoxText(error);
  if (!text) return;
  showErrorBox(QCoreApplication::applicationName(), ui::fromCp932(*text));
}

void reportApplicationError(std::exception_ptr error, std::string_view where, int& argc,
                            char** argv) noexcept {
  const ErrorDescription description(std::move(error));
  if (description.silent()) return;
  try {
    // When the program's own application object could not be made, a plain
    // one shows the box.
    std::unique_ptr<QApplication> plain;
    if (!QCoreApplication::instance()) plain = std::make_unique<QApplication>(argc, argv);
    const std::u16string module =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdU16String();
    QString message = textWithoutFailing(description.message());
    if (takesFullStop(description.message())) message += QLatin1Char('.');
    const std::u16string text = applicationErrorText<char16_t>(description.className(), module,
                                                               where, message.toStdU16String());
    showErrorBox(latin1(kApplicationErrorCaption), QString::fromStdU16String(text));
  } catch (...) {
    // No box can be shown: the class name at the least, on standard error.
    const std::string_view className = description.className();
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(kApplicationErrorCaption.size()),
                 kApplicationErrorCaption.data(), static_cast<int>(className.size()),
                 className.data());
  }
}

}  // namespace tavrix::app
