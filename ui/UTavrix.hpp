// UTavrix: the main window. It holds the log, "GO", which starts a statistics
// run, and "Close", which ends the program.
#pragma once

#include <QScrollArea>

#include "ui/form_button.hpp"
#include "ui/log_memo.hpp"

class TForm1 final : public QScrollArea {
  Q_OBJECT

 public:
  // Builds the window from its stored layout, then runs FormCreate.
  explicit TForm1(QWidget* parent = nullptr);

  tavrix::ui::LogMemo* Memo1;
  tavrix::ui::FormButton* GOButton;
  tavrix::ui::FormButton* CloseButton;

  void CloseButtonClick(QObject* Sender);
  void GOButtonClick(QObject* Sender);
  void FormCreate(QObject* Sender);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void fitOuterSizeToFrame();

  bool outerSizeFitted_ = false;
};

// The program's one main window, created at start-up.
extern TForm1* Form1;
