// The box that shows an error: the message as plain text, the stop icon and
// one OK button, modal over every window of the program.
#pragma once

#include <QMessageBox>

namespace tavrix::app {

class ErrorBox : public QMessageBox {
  Q_OBJECT

 public:
  ErrorBox(const QString& caption, const QString& text, QWidget* parent = nullptr);

  // The caption, the text and the button, framed by dashed lines, as error
  // boxes are commonly copied into reports.
  QString clipboardText() const;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Up to the screen's width, and as high as the wrapped text needs.
  void fitToText();
};

// Shows the box over the active window and waits until it is dismissed; the
// activation and the focus then go back where they were.
void showErrorBox(const QString& caption, const QString& text);

}  // namespace tavrix::app
