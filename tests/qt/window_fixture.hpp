// The main window, shown and active, with a modal driver that answers its
// value prompts and error boxes as the user would and records what they
// showed. The whole-run window tests derive from it: initTestCase() calls
// setUpApplication(), init() open() and cleanup() close().
#pragma once

#include <QtTest>

#include <QLabel>
#include <QMessageBox>

#include <functional>
#include <memory>

#include "app/error_box.hpp"
#include "app/error_report.hpp"
#include "tests/qt/modal_driver.hpp"
#include "ui/UTavrix.hpp"
#include "ui/byte_limited_edit.hpp"
#include "ui/handler_guard.hpp"
#include "ui/value_prompt.hpp"

class WindowFixture {
 protected:
  using ErrorBox = tavrix::app::ErrorBox;
  using ValuePromptDialog = tavrix::ui::ValuePromptDialog;

  struct SeenPrompt {
    QString caption;
    QString prompt;
  };
  struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    int buttons = 0;
  };

  // The log's text after start-up.
  static QString greeting() { return QStringLiteral("GOボタンをクリックして下さい。\n"); }

  // As the program sets up: the name that captions the error box, and the
  // error report that shows it.
  static void setUpApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Tavrix"));
    tavrix::ui::setErrorReport(&tavrix::app::reportError);
  }

  void open() {
    form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    driver = std::make_unique<ModalDriver>();
    prompts.clear();
    boxes.clear();
  }

  // Every modal window that opened was expected.
  void close() {
    QVERIFY(!driver->unexpected());
    driver.reset();
    form.reset();
  }

  // Types the text into the next value prompt and presses Enter.
  void answer(const QString& text) {
    driver->expectWindow<ValuePromptDialog>([this, text](ValuePromptDialog* dialog) {
      record(dialog);
      QTest::keyClicks(dialog->edit(), text);
      QTest::keyClick(dialog->edit(), Qt::Key_Return);
    });
  }
  void answerAll(const QStringList& texts) {
    for (const QString& text : texts) answer(text);
  }

  // Puts the text into the next value prompt as an input method would, for
  // characters that have no key, and presses Enter.
  void answerComposed(const QString& text) {
    driver->expectWindow<ValuePromptDialog>([this, text](ValuePromptDialog* dialog) {
      record(dialog);
      dialog->edit()->insert(text);
      QTest::keyClick(dialog->edit(), Qt::Key_Return);
    });
  }

  void cancelWith(const std::function<void(ValuePromptDialog*)>& how) {
    driver->expectWindow<ValuePromptDialog>([this, how](ValuePromptDialog* dialog) {
      record(dialog);
      how(dialog);
    });
  }

  // Records the next error box, does alsoDo while it is shown and presses
  // its OK button.
  void dismissErrorBox(const std::function<void(ErrorBox*)>& alsoDo = {}) {
    driver->expectWindow<ErrorBox>([this, alsoDo](ErrorBox* box) {
      boxes.append({box->windowTitle(), box->text(), box->icon(), box->textFormat(),
                    static_cast<int>(box->buttons().size())});
      if (alsoDo) alsoDo(box);
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
  }

  void clickGo() { QTest::mouseClick(form->GOButton, Qt::LeftButton); }

  QString log() const { return form->Memo1->toPlainText(); }

  std::unique_ptr<TForm1> form;
  std::unique_ptr<ModalDriver> driver;
  QList<SeenPrompt> prompts;
  QList<SeenBox> boxes;

 private:
  void record(ValuePromptDialog* dialog) {
    prompts.append({dialog->windowTitle(), dialog->findChild<QLabel*>()->text()});
  }
};
