// The main window: its stored layout, the greeting, the append rule, the keys
// and the scrolling that the window adds to the run.
#include <QtTest>

#include <QFontInfo>
#include <QScrollBar>

#include <memory>

#include "app/error_report.hpp"
#include "tests/qt/modal_driver.hpp"
#include "ui/UTavrix.hpp"
#include "ui/cp932_text.hpp"
#include "ui/handler_guard.hpp"

namespace {

// "GOボタンをクリックして下さい。" and the line break after it.
const QByteArray kGreetingLog =
    "GO\x83\x7B\x83\x5E\x83\x93\x82\xF0\x83\x4E\x83\x8A\x83\x62\x83\x4E\x82\xB5\x82\xC4"
    "\x89\xBA\x82\xB3\x82\xA2\x81\x42\r\n";

// Lines are separated by a bare "\n" here, whereas logText() gives CR LF as the greeting check
// expects.
QString memoText(const TForm1& form) {
  return form.Memo1->toPlainText();
}

}  // namespace

// QtTest calls init() and cleanup() around each test and each data row, so every case starts from
// a new window holding just the greeting.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form;

  // The focus checks need an active window, because QApplication::focusWidget() names no widget
  // while the application has no focus.
  void showActive() {
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }

 private slots:
  void initTestCase() { tavrix::ui::setErrorReport(&tavrix::app::reportError); }
  void init() { form = std::make_unique<TForm1>(); }
  // Destroys the window before the next init(); otherwise the new form would be built while the
  // old one still existed.
  void cleanup() { form.reset(); }

  void storedLayout() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
    // The offscreen platform has no frame: the outer size is the client size.
    QCOMPARE(form->pos(), QPoint(192, 114));
    QCOMPARE(form->size(), QSize(696, 480));
    QCOMPARE(form->Memo1->geometry(), QRect(24, 16, 513, 409));
    QCOMPARE(form->GOButton->geometry(), QRect(584, 104, 75, 25));
    QCOMPARE(form->CloseButton->geometry(), QRect(584, 288, 75, 25));
    QCOMPARE(form->GOButton->text(), QStringLiteral("GO"));
    QCOMPARE(form->CloseButton->text(), QStringLiteral("Close"));
    QVERIFY(!form->GOButton->isDefault() && !form->GOButton->autoDefault());
    QVERIFY(!form->CloseButton->isDefault() && !form->CloseButton->autoDefault());
  }

  // The design face is substituted by a Japanese face whose "0" is 12
  // pixels high, so nothing is rescaled at 96 dpi.
  void fontIsTheSubstitutedJapaneseFace() {
    const QFont font = form->Memo1->font();
    QCOMPARE(font.family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(font.pixelSize(), 12);
    // QFont::family() returns the name asked for, QFontInfo the face really found, so this line is
    // the one that proves the substitution. It needs that face to be available to Qt.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Ume P Gothic"));
    QCOMPARE(QFontMetrics(font).height(), 12);
    QCOMPARE(form->GOButton->font(), font);
  }

  void logSettings() {
    auto* memo = form->Memo1;
    QVERIFY(!memo->isReadOnly());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Hidden bars still keep their range and value, which the scrolling check further down reads.
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->contextMenuPolicy(), Qt::DefaultContextMenu);
  }

  void greetingAfterCreation() {
    QCOMPARE(QByteArray::fromStdString(tavrix::ui::toCp932(form->Memo1->logText())), kGreetingLog);
    showActive();
    QCOMPARE(QApplication::focusWidget(), form->Memo1);
    const QTextCursor caret = form->Memo1->textCursor();
    QVERIFY(!caret.hasSelection());
    // The line break ends block 0, so the caret stands in the empty block after it.
    QCOMPARE(caret.blockNumber(), 1);
    QCOMPARE(caret.positionInBlock(), 0);
  }

  // If the log is empty or ends with a line break, the line goes in followed by a break. If the
  // last line is unfinished, the break goes before the new text and none follows: "abc" and "S"
  // give "abc\nS", and an empty line merely finishes "abc".
  void appendLine_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("after");
    QTest::newRow("log ends with a line break") << "greeting\n"
                                                << "S"
                                                << "greeting\nS\n";
    QTest::newRow("empty line after a line break") << "greeting\n"
                                                   << ""
                                                   << "greeting\n\n";
    QTest::newRow("typed without Enter") << "greeting\nabc"
                                         << "S"
                                         << "greeting\nabc\nS";
    QTest::newRow("empty line ends the typed line") << "greeting\nabc"
                                                    << ""
                                                    << "greeting\nabc\n";
    QTest::newRow("emptied log") << ""
                                 << "S"
                                 << "S\n";
    QTest::newRow("emptied log, empty line") << ""
                                             << ""
                                             << "\n";
  }
  void appendLine() {
    QFETCH(QString, before);
    QFETCH(QString, line);
    QFETCH(QString, after);
    form->Memo1->setPlainText(before);
    form->Memo1->appendLine(line);
    QCOMPARE(memoText(*form), after);
    // characterCount() includes the document's closing paragraph mark, so the last caret position
    // is one less: "S\n" counts 3 and the caret is at 2.
    QCOMPARE(form->Memo1->textCursor().position(), form->Memo1->document()->characterCount() - 1);
  }

  // A whole report goes in as one edit; it must read as if appended line by line.
  void appendLinesEqualsLineByLine_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("ends with a line break") << "greeting\n";
    QTest::newRow("typed without Enter") << "greeting\nabc";
    QTest::newRow("empty") << "";
  }
  void appendLinesEqualsLineByLine() {
    QFETCH(QString, before);
    // Empty lines stand first, between and twice at the end, since the rule depends on how the
    // text before ends. After "greeting\nabc" the first one only finishes "abc"; from "heading"
    // on, each line brings its own break.
    const QStringList lines = {"", "heading", "  1", "", "count", "", "result", "", ""};
    form->Memo1->setPlainText(before);
    for (const QString& line : lines) form->Memo1->appendLine(line);
    const QString oneByOne = memoText(*form);
    form->Memo1->setPlainText(before);
    form->Memo1->appendLines(lines);
    QCOMPARE(memoText(*form), oneByOne);
  }

  void appendEndsSelectionKeepsFocusAndShowsTheEnd() {
    showActive();
    auto* memo = form->Memo1;
    // Enough lines to overflow the log, so that there is something to scroll.
    memo->setPlainText(QString("line\n").repeated(200));
    QTextCursor middle(memo->document());
    middle.setPosition(50);
    middle.setPosition(60, QTextCursor::KeepAnchor);
    memo->setTextCursor(middle);
    // The view is put at the top and the focus on a button, so that the append has to scroll and
    // must not take the focus.
    memo->verticalScrollBar()->setValue(0);
    form->GOButton->setFocus();

    memo->appendLine(QStringLiteral("S"));

    QVERIFY(!memo->textCursor().hasSelection());
    QCOMPARE(memo->textCursor().position(), memo->document()->characterCount() - 1);
    QCOMPARE(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
    // Rules out that value and maximum matched only because both were 0.
    QVERIFY(memo->verticalScrollBar()->maximum() > 0);
    QCOMPARE(QApplication::focusWidget(), form->GOButton);
  }

  void appendIsNotUndoable() {
    showActive();
    QTest::keyClicks(form->Memo1, QStringLiteral("abc"));
    form->Memo1->appendLine(QStringLiteral("S"));
    QTest::keyClick(form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    // The typed "abc" has to survive Ctrl+Z as well: after an append, earlier typing can no longer
    // be undone.
    QVERIFY(memoText(*form).endsWith(QStringLiteral("abc\nS")));
  }

  // The ring is log, GO, Close. Tab leaves the log instead of being typed into it, and arrows move
  // the focus only from a button, where Right and Down go forward and Left and Up go back.
  void tabAndArrowsMoveTheFocusAround() {
    showActive();
    QCOMPARE(QApplication::focusWidget(), form->Memo1);
    QTest::keyClick(form->Memo1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->GOButton);
    QTest::keyClick(form->GOButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->CloseButton);
    QTest::keyClick(form->CloseButton, Qt::Key_Right);  // wraps to the first control
    QCOMPARE(QApplication::focusWidget(), form->Memo1);
    QTest::keyClick(form->Memo1, Qt::Key_Down);  // moves the caret, not the focus
    QCOMPARE(QApplication::focusWidget(), form->Memo1);
    // Qt reports Shift+Tab as the Backtab key; from the first control it wraps to the last.
    QTest::keyClick(form->Memo1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form->CloseButton);
    QTest::keyClick(form->CloseButton, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), form->GOButton);
    QTest::keyClick(form->GOButton, Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), form->Memo1);
  }

  void escapeInTheLogDoesNothing() {
    showActive();
    const QString before = memoText(*form);
    QTest::keyClick(form->Memo1, Qt::Key_Escape);
    QCOMPARE(memoText(*form), before);
    QVERIFY(form->isVisible());
    QCOMPARE(QApplication::focusWidget(), form->Memo1);
  }

  // Enter clicks a focused button only without Shift, Ctrl or Alt. Clicking
  // "GO" opens the first prompt, which is cancelled; the error box that
  // follows is dismissed.
  void enterClicksTheFocusedButton() {
    showActive();
    form->GOButton->setFocus();
    QSignalSpy clicks(form->GOButton, &QPushButton::clicked);
    ModalDriver driver;
    for (auto modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
      QTest::keyClick(form->GOButton, Qt::Key_Return, modifier);
    QCOMPARE(clicks.count(), 0);

    // Both reactions must be queued before the key press: the click runs the modal windows and
    // keyClick returns only when they are closed.
    driver.expect([](QWidget* prompt) { prompt->close(); });
    driver.expect([](QWidget* errorBox) { errorBox->close(); });
    QTest::keyClick(form->GOButton, Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(driver.opened(), 2);
    QVERIFY(!driver.unexpected());
  }

  // While the log has no focus its selection is not highlighted.
  void selectionHiddenWithoutFocus() {
    showActive();
    auto* memo = form->Memo1;
    memo->selectAll();
    // The colour is read from the Active group, the one painted while the log has the focus.
    const QColor highlight = memo->palette().color(QPalette::Active, QPalette::Highlight);
    // Looks for one pixel of exactly the highlight colour in what the log paints.
    const auto highlighted = [&] {
      const QImage image = memo->viewport()->grab().toImage();
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (image.pixelColor(x, y) == highlight) return true;
      return false;
    };
    // Shows first that the scan does find the colour, without which the last check would prove
    // nothing.
    QVERIFY(highlighted());
    form->GOButton->setFocus();
    // The selection itself remains; only its painting changes.
    QVERIFY(memo->textCursor().hasSelection());
    QVERIFY(!highlighted());
  }

  // Below the controls' extent the whole content scrolls, 8 pixels a step.
  void smallWindowScrollsItsContent() {
    showActive();
    form->resize(400, 300);
    // The bars may appear only after pending events are handled, so the check is retried for a
    // while.
    QTRY_VERIFY(form->horizontalScrollBar()->isVisible());
    QVERIFY(form->verticalScrollBar()->isVisible());
    QCOMPARE(form->horizontalScrollBar()->singleStep(), 8);
    QCOMPARE(form->verticalScrollBar()->singleStep(), 8);
    // The extent is the buttons' right edge, 584 + 75 = 659, with no margin added.
    QCOMPARE(form->horizontalScrollBar()->maximum(), 659 - form->viewport()->width());
    QCOMPARE(form->GOButton->geometry(), QRect(584, 104, 75, 25));

    form->resize(1000, 800);
    QTRY_VERIFY(!form->horizontalScrollBar()->isVisible());
    QVERIFY(!form->verticalScrollBar()->isVisible());
    // In a larger window the log keeps its stored size instead of growing along.
    QCOMPARE(form->Memo1->geometry(), QRect(24, 16, 513, 409));
  }

  void closeButtonEndsTheEventLoopWithStatusZero() {
    showActive();
    // A zero timer fires only once exec() is running, so the click arrives inside the loop it has
    // to end.
    QTimer::singleShot(0, form.get(),
                       [this] { QTest::mouseClick(form->CloseButton, Qt::LeftButton); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form->isVisible());
  }

  // Closing the window itself, without the button, must end the loop in the same way.
  void closeBoxEndsTheEventLoopWithStatusZero() {
    showActive();
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form->isVisible());
  }
};

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
