// Whole runs through the real windows: "GO", the value prompts typed into,
// the report in the log, and the error box when a run fails.
#include <QtTest>

#include <QAccessible>
#include <QClipboard>

#include "stats/errors.hpp"
#include "tests/qt/window_fixture.hpp"

Q_DECLARE_METATYPE(std::function<void(tavrix::ui::ValuePromptDialog*)>)

class WindowRunTest : public QObject, WindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { setUpApplication(); }
  void init() { open(); }
  // Every queued answer was used.
  void cleanup() {
    QVERIFY(driver->allDone());
    close();
  }

  void runAppendsItsReport() {
    for (const char* text : {"0", "1", "2", "3", "4", "-1"}) answer(QString::fromLatin1(text));
    clickGo();

    QCOMPARE(prompts.size(), 6);
    QCOMPARE(prompts[0].caption.trimmed(), QString());
    QCOMPARE(prompts[0].prompt, QStringLiteral("サイショウチ = "));
    for (int i = 1; i <= 5; ++i) {
      QCOMPARE(prompts[i].caption, QString::number(i));
      QCOMPARE(prompts[i].prompt, QStringLiteral("デ－タ = "));
    }
    QCOMPARE(
        log(),
        greeting() + QStringLiteral("\n入力データ...\n          1\n          2\n          3\n"
                                    "          4\n\nデータ　ノ　カズ　= 4\n\n"
                                    "ヘイキン = 2.5      ヒョウジュンヘンサ = 1.11803398874989\n"));
    QVERIFY(boxes.isEmpty());
    // The run was started from "GO", so the focus is back there.
    QTRY_COMPARE(QApplication::focusWidget(), form->GOButton);
  }

  void secondRunGoesBelowTheFirst() {
    for (const char* text : {"0", "5", "5", "-1", "0", "7", "-1"})
      answer(QString::fromLatin1(text));
    clickGo();
    clickGo();
    const QString report5 = QStringLiteral(
        "\n入力データ...\n          5\n          5\n\nデータ　ノ　カズ　= 2\n\n"
        "ヘイキン = 5      ヒョウジュンヘンサ = 0\n");
    const QString report7 = QStringLiteral(
        "\n入力データ...\n          7\n\nデータ　ノ　カズ　= 1\n\n"
        "ヘイキン = 7      ヒョウジュンヘンサ = 0\n");
    QCOMPARE(log(), greeting() + report5 + report7);
  }

  // A text that is not a number: the error box, nothing appended, and "GO"
  // works again.
  void failedRunShowsTheErrorAndAppendsNothing() {
    answer(QStringLiteral("abc"));
    dismissErrorBox();
    clickGo();
    QCOMPARE(prompts.size(), 1);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].caption, QStringLiteral("Tavrix"));
    QCOMPARE(boxes[0].text, QStringLiteral("'abc' is not a valid floating point value."));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].format, Qt::PlainText);
    QCOMPARE(boxes[0].buttons, 1);
    QCOMPARE(log(), greeting());
    QTRY_COMPARE(QApplication::focusWidget(), form->GOButton);

    for (const char* text : {"0", "7", "-1"}) answer(QString::fromLatin1(text));
    clickGo();
    QVERIFY(log().endsWith(QStringLiteral("ヘイキン = 7      ヒョウジュンヘンサ = 0\n")));
  }

  void cancelledPromptsEndTheRun_data() {
    QTest::addColumn<std::function<void(ValuePromptDialog*)>>("how");
    QTest::newRow("Esc") << std::function<void(ValuePromptDialog*)>(
        [](ValuePromptDialog* d) { QTest::keyClick(d->edit(), Qt::Key_Escape); });
    QTest::newRow("close box") << std::function<void(ValuePromptDialog*)>(
        [](ValuePromptDialog* d) { d->close(); });
  }
  void cancelledPromptsEndTheRun() {
    QFETCH(std::function<void(ValuePromptDialog*)>, how);
    answer(QStringLiteral("0"));
    answer(QStringLiteral("3"));
    cancelWith(how);
    dismissErrorBox();
    clickGo();
    QCOMPARE(prompts.size(), 3);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("'' is not a valid floating point value."));
    QCOMPARE(log(), greeting());
  }

  void emptySeriesIsAnInvalidOperation() {
    answer(QStringLiteral("10"));
    answer(QStringLiteral("9.99"));
    dismissErrorBox();
    clickGo();
    QCOMPARE(prompts.size(), 2);
    QCOMPARE(boxes.value(0).text, QStringLiteral("Invalid floating point operation."));
    QCOMPARE(log(), greeting());
  }

  // Markup typed by the user is shown as typed; Ctrl+C copies the box.
  void errorBoxIsPlainTextAndCopiesWithCtrlC() {
    QGuiApplication::clipboard()->clear();
    answer(QStringLiteral("<b>x</b>"));
    dismissErrorBox([](ErrorBox* box) { QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier); });
    clickGo();
    QCOMPARE(boxes.value(0).text,
             QStringLiteral("'<b>x</b>' is not a valid floating point value."));
    QCOMPARE(boxes.value(0).format, Qt::PlainText);
    // As a Windows message box copies itself, and as the page's box does.
    const QString rule = QStringLiteral("---------------------------\n");
    QCOMPARE(QGuiApplication::clipboard()->text(),
             rule + QStringLiteral("Tavrix\n") + rule +
                 QStringLiteral("'<b>x</b>' is not a valid floating point value.\n") + rule +
                 QStringLiteral("OK   \n") + rule);
  }

  // A word wider than the screen still shows whole: the box grows to the
  // screen's width and then breaks lines inside the word. Its text, the copy
  // and the accessible text stay the message as it is.
  void errorBoxShowsEveryCharacter_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("255 x") << QString(255, QLatin1Char('x'));
    QTest::newRow("Japanese") << QStringLiteral("日本語の長い文章で試験します").repeated(9);
  }
  void errorBoxShowsEveryCharacter() {
    QFETCH(QString, typed);
    const QString message =
        QLatin1Char('\'') + typed + QStringLiteral("' is not a valid floating point value.");
    QGuiApplication::clipboard()->clear();
    answerComposed(typed);
    QString accessibleName;
    QStringList problems;
    dismissErrorBox([&](ErrorBox* box) {
      QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
      QLabel* shown = nullptr;
      for (QLabel* label : box->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == message) shown = label;
      if (!shown) return problems.append(QStringLiteral("no visible label holds the message"));
      if (QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(shown))
        accessibleName = a11y->text(QAccessible::Name);
      if (box->frameGeometry().width() > box->screen()->availableGeometry().width())
        problems.append(QStringLiteral("wider than the screen"));
      if (!box->rect().contains(shown->geometry()))
        problems.append(QStringLiteral("the label reaches beyond the box"));
      // Every character shows when the text, broken between words or inside
      // a word too wide, fits the label.
      const QRect area = shown->contentsRect();
      QTextLayout layout(message, shown->font());
      QTextOption option;
      option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      layout.setTextOption(option);
      qreal height = 0;
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        height += line.height();
        if (line.naturalTextWidth() > area.width())
          problems.append(QStringLiteral("a line is wider than the label"));
      }
      layout.endLayout();
      if (height > area.height())
        problems.append(QStringLiteral("the text needs %1 pixels of height, the label has %2")
                            .arg(height)
                            .arg(area.height()));
    });
    clickGo();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    QCOMPARE(boxes.value(0).text, message);
    QCOMPARE(accessibleName, message);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.contains(QLatin1Char('\n') + message + QLatin1Char('\n')), qPrintable(copied));
  }

  // While a prompt is open the main window takes no input.
  void mainWindowIsBlockedWhileAPromptIsOpen() {
    int runsStarted = 0;
    connect(form->GOButton, &QPushButton::clicked, this, [&] { ++runsStarted; });
    driver->expect([this](QWidget* modal) {
      // Clicks through the window system, where modality applies.
      const auto clickOn = [this](QWidget* button) {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(form.get(), button->rect().center()));
      };
      clickOn(form->GOButton);
      clickOn(form->CloseButton);
      QVERIFY(form->isVisible());
      static_cast<ValuePromptDialog*>(modal)->reject();
    });
    dismissErrorBox();
    clickGo();
    QCOMPARE(runsStarted, 1);
    QCOMPARE(boxes.size(), 1);
  }

  void abortIsDroppedAndOtherErrorsAreShown() {
    tavrix::ui::guarded(form.get(), [] { throw tavrix::EAbort("silent"); });
    QCOMPARE(driver->opened(), 0);

    dismissErrorBox();
    tavrix::ui::guarded(form.get(), [] { throw std::runtime_error("disk on fire"); });
    QCOMPARE(boxes.value(0).text, QStringLiteral("disk on fire."));
  }
};

QTEST_MAIN(WindowRunTest)
#include "window_run_test.moc"
