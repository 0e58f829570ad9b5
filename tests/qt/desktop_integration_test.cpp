// How the windows meet the desktop: the names and descriptions a screen
// reader is given, and the system colours, which the windows take even when
// they change. The screen reader's view of a whole run is checked through
// AT-SPI by screen_reader_check.py.
#include <QtTest>

#include <QAccessible>
#include <QLabel>
#include <QPalette>

#include <memory>

#include "app/error_report.hpp"
#include "tests/qt/dark_palette.hpp"
#include "ui/UTavrix.hpp"
#include "ui/byte_limited_edit.hpp"
#include "ui/form_button.hpp"
#include "ui/handler_guard.hpp"
#include "ui/value_prompt.hpp"

using tavrix::ui::ValuePromptDialog;

namespace {

QString accessibleText(QObject* object, QAccessible::Text which) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
  return iface ? iface->text(which) : QStringLiteral("<no interface>");
}

bool hasJapanese(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() >= 0x3040 && c.unicode() <= 0x9FFF) return true;
  }
  return false;
}

}  // namespace

class DesktopIntegrationTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { tavrix::ui::setErrorReport(&tavrix::app::reportError); }

  // Names are what the controls show (the log shows none and is called
  // "ログ"); the descriptions say in Japanese what each control does.
  void mainWindowControlsAreNamedAndDescribed() {
    TForm1 form;
    const struct {
      QWidget* control;
      QString name;
    } controls[] = {{form.Memo1, QStringLiteral("ログ")},
                    {form.GOButton, form.GOButton->text()},
                    {form.CloseButton, form.CloseButton->text()}};
    for (const auto& [control, name] : controls) {
      QCOMPARE(accessibleText(control, QAccessible::Name), name);
      QVERIFY2(hasJapanese(accessibleText(control, QAccessible::Description)),
               qPrintable(control->metaObject()->className()));
    }
    QCOMPARE(form.GOButton->text(), QStringLiteral("GO"));
    // The window is a window to a screen reader, named by its title.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Form1"));
  }

  void promptControlsAreNamedAfterWhatTheyShow_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("dialogName");
    QTest::newRow("lower bound") << QString() << QStringLiteral("サイショウチ = ")
                                 << QStringLiteral("サイショウチ = ")
                                 << QStringLiteral("サイショウチ = ");
    QTest::newRow("data") << QStringLiteral("3") << QStringLiteral("デ－タ = ")
                          << QStringLiteral("デ－タ = ") << QStringLiteral("3");
    // "&" marks a shortcut and is not shown; "&&" shows one "&".
    QTest::newRow("shortcut marks")
        << QStringLiteral("x") << QStringLiteral("&Value && <b>more</b>&")
        << QStringLiteral("Value & <b>more</b>") << QStringLiteral("x");
  }
  void promptControlsAreNamedAfterWhatTheyShow() {
    QFETCH(QString, caption);
    QFETCH(QString, prompt);
    QFETCH(QString, shown);
    QFETCH(QString, dialogName);
    ValuePromptDialog dialog(caption, prompt, QString());
    QCOMPARE(accessibleText(dialog.edit(), QAccessible::Name), shown);
    QCOMPARE(accessibleText(&dialog, QAccessible::Name), dialogName);
    QCOMPARE(accessibleText(dialog.okButton(), QAccessible::Name), QStringLiteral("OK"));
    QCOMPARE(accessibleText(dialog.cancelButton(), QAccessible::Name),
             QStringLiteral("キャンセル"));
    for (QWidget* control :
         {static_cast<QWidget*>(dialog.edit()), static_cast<QWidget*>(dialog.okButton()),
          static_cast<QWidget*>(dialog.cancelButton())}) {
      QVERIFY(hasJapanese(accessibleText(control, QAccessible::Description)));
    }
  }

  // The window's face, the log's background and its text are the system's
  // colours, before and after the desktop's palette changes; the log's
  // selection stays hidden while it has no focus under the new colours.
  void windowsTakeTheDesktopColours() {
    const QPalette original = QApplication::palette();
    auto form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    for (const QPalette& desktop : {original, darkPalette()}) {
      QApplication::setPalette(desktop);
      QApplication::processEvents();
      const QPalette memo = form->Memo1->palette();
      QCOMPARE(memo.color(QPalette::Active, QPalette::Base), desktop.color(QPalette::Base));
      QCOMPARE(memo.color(QPalette::Active, QPalette::Text), desktop.color(QPalette::Text));
      QCOMPARE(memo.color(QPalette::Inactive, QPalette::Highlight),
               desktop.color(QPalette::Inactive, QPalette::Base));
      QCOMPARE(memo.color(QPalette::Inactive, QPalette::HighlightedText),
               desktop.color(QPalette::Inactive, QPalette::Text));
      QCOMPARE(memo.color(QPalette::Active, QPalette::Highlight),
               desktop.color(QPalette::Active, QPalette::Highlight));

      // What is painted: the face left of the log, and the log's empty
      // lower part.
      const QImage shot = form->grab().toImage();
      const QPoint face = form->Memo1->mapTo(form.get(), QPoint(-8, 8));
      const QPoint logBackground =
          form->Memo1->mapTo(form.get(), form->Memo1->rect().bottomRight() - QPoint(12, 12));
      QCOMPARE(QColor(shot.pixel(face)), desktop.color(QPalette::Window));
      QCOMPARE(QColor(shot.pixel(logBackground)), desktop.color(QPalette::Base));
    }
    form.reset();
    QApplication::setPalette(original);
  }
};

QTEST_MAIN(DesktopIntegrationTest)
#include "desktop_integration_test.moc"
