// A push button that takes the keys the way the program's windows do: Enter
// (without Shift, Ctrl or Alt) clicks it as Space does, and the arrow keys
// move the focus to the previous or next control.
#pragma once

#include <QPushButton>

namespace tavrix::ui {

class FormButton : public QPushButton {
  Q_OBJECT

 public:
  explicit FormButton(const QString& text, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tavrix::ui
