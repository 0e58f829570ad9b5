// The value prompt: a modal dialog that asks for one text. Every call builds
// a fresh dialog and destroys it before returning.
#pragma once

#include <QDialog>

#include <cstddef>

namespace tavrix::ui {

class ByteLimitedEdit;
class FormButton;

class ValuePromptDialog : public QDialog {
  Q_OBJECT

 public:
  ValuePromptDialog(const QString& caption, const QString& prompt, const QString& defaultText,
                    QWidget* parent = nullptr);

  ByteLimitedEdit* edit() const { return edit_; }
  FormButton* okButton() const { return okButton_; }
  FormButton* cancelButton() const { return cancelButton_; }

  // Centres the dialog on the screen of the window it is opened over.
  void centreOnScreen();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ByteLimitedEdit* edit_;
  FormButton* okButton_;
  FormButton* cancelButton_;
};

// Shows the dialog over the active window and waits. Returns the edit box's
// text, untrimmed, when the user confirms; defaultText in every other case
// (Cancel, Esc, the close box, the application quitting).
QString valuePrompt(const QString& caption, const QString& prompt, const QString& defaultText);

}  // namespace tavrix::ui
