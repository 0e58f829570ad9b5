#include "app/error_box.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPointer>

#include "ui/owner_window.hpp"

namespace tavrix::app {

ErrorBox::ErrorBox(const QString& caption, const QString& text, QWidget* parent)
    : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent) {
  // QMessageBox would guess rich text from the message; a message is shown
  // exactly as it reads.
  setTextFormat(Qt::PlainText);
  setWindowModality(Qt::ApplicationModal);
}

QString ErrorBox::clipboardText() const {
  const QString rule = QStringLiteral("---------------------------\n");
  QString buttons;
  for (const QAbstractButton* button : this->buttons())
    buttons += button->text() + QStringLiteral("   ");
  return rule + windowTitle() + QLatin1Char('\n') + rule + text() + QLatin1Char('\n') + rule +
         buttons + QLatin1Char('\n') + rule;
}

void ErrorBox::keyPressEvent(QKeyEvent* event) {
  // Qt copies a message box with Ctrl+C on Windows only.
  if (event == QKeySequence::Copy) {
    QGuiApplication::clipboard()->setText(clipboardText());
    event->accept();
    return;
  }
  QMessageBox::keyPressEvent(event);
}

void showErrorBox(const QString& caption, const QString& text) {
  QPointer<QWidget> active = ui::ownerWindow();
  QPointer<QWidget> focus = active ? active->focusWidget() : nullptr;
  ErrorBox box(caption, text, active);
  box.exec();
  if (active) active->activateWindow();
  if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace tavrix::app
