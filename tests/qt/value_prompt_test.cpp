// The value prompt: what each way of closing it returns, the keys it takes
// and refuses, the byte limit of its edit box, and where it opens.
#include <QtTest>

#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QScreen>

#include <string>

#include "tests/qt/modal_driver.hpp"
#include "ui/byte_limited_edit.hpp"
#include "ui/cp932_text.hpp"
#include "ui/form_button.hpp"
#include "ui/value_prompt.hpp"

using tavrix::ui::ValuePromptDialog;

namespace {

using Answer = std::function<void(ValuePromptDialog&)>;

// Opens a value prompt with the given default, answers it and returns the result.
QString prompt(const Answer& answer, const QString& defaultText = QStringLiteral("dflt")) {
  ModalDriver driver;
  driver.expectWindow<ValuePromptDialog>([&](ValuePromptDialog* dialog) { answer(*dialog); });
  return tavrix::ui::valuePrompt(QStringLiteral("caption"), QStringLiteral("prompt"), defaultText);
}

// Types the text key by key; QTest::keyClicks knows Latin-1 characters only.
void typeInto(ValuePromptDialog& dialog, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(dialog.edit(), c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, dialog.edit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

}  // namespace

Q_DECLARE_METATYPE(Answer)

class ValuePromptTest : public QObject {
  Q_OBJECT

 private slots:
  void closingGivesTheTextOrTheDefault_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("result");
    QTest::newRow("Enter in the edit box") << Answer([](ValuePromptDialog& d) {
      typeInto(d, " 12 ");
      QTest::keyClick(d.edit(), Qt::Key_Return);
    }) << " 12 ";
    QTest::newRow("keypad Enter") << Answer([](ValuePromptDialog& d) {
      typeInto(d, "7");
      QTest::keyClick(d.edit(), Qt::Key_Enter, Qt::KeypadModifier);
    }) << "7";
    QTest::newRow("OK clicked on an emptied box") << Answer([](ValuePromptDialog& d) {
      d.edit()->clear();
      QTest::mouseClick(d.okButton(), Qt::LeftButton);
    }) << "";
    QTest::newRow("Space on OK") << Answer([](ValuePromptDialog& d) {
      typeInto(d, "5");
      QTest::keyClick(d.edit(), Qt::Key_Tab);
      QTest::keyClick(d.okButton(), Qt::Key_Space);
    }) << "5";
    QTest::newRow("Enter on OK") << Answer([](ValuePromptDialog& d) {
      typeInto(d, "5");
      d.okButton()->setFocus();
      QTest::keyClick(d.okButton(), Qt::Key_Return);
    }) << "5";
    QTest::newRow("Esc") << Answer([](ValuePromptDialog& d) {
      typeInto(d, "12");
      QTest::keyClick(d.edit(), Qt::Key_Escape);
    }) << "dflt";
    QTest::newRow("Cancel clicked") << Answer([](ValuePromptDialog& d) {
      typeInto(d, "12");
      QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
    }) << "dflt";
    QTest::newRow("Enter on Cancel") << Answer([](ValuePromptDialog& d) {
      typeInto(d, "12");
      QTest::keyClick(d.edit(), Qt::Key_Tab);
      QTest::keyClick(d.okButton(), Qt::Key_Tab);
      QTest::keyClick(d.cancelButton(), Qt::Key_Return);
    }) << "dflt";
    QTest::newRow("Space on Cancel") << Answer([](ValuePromptDialog& d) {
      d.cancelButton()->setFocus();
      QTest::keyClick(d.cancelButton(), Qt::Key_Space);
    }) << "dflt";
    QTest::newRow("close box") << Answer([](ValuePromptDialog& d) {
      typeInto(d, "12");
      d.close();
    }) << "dflt";
    // Enter and Esc with Shift, Ctrl or Alt do nothing; a plain Esc then cancels.
    QTest::newRow("modified Enter and Esc ignored") << Answer([](ValuePromptDialog& d) {
      typeInto(d, "12");
      for (auto modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        QTest::keyClick(d.edit(), Qt::Key_Return, modifier);
        QTest::keyClick(d.okButton(), Qt::Key_Return, modifier);
        QTest::keyClick(d.edit(), Qt::Key_Escape, modifier);
      }
      if (d.isVisible()) QTest::keyClick(d.edit(), Qt::Key_Return);
    }) << "12";
  }
  void closingGivesTheTextOrTheDefault() {
    QFETCH(Answer, answer);
    QFETCH(QString, result);
    QCOMPARE(prompt(answer), result);
  }

  void opensWithTheDefaultSelectedAndTheEditBoxFocused() {
    bool selected = false, focused = false;
    QString title;
    prompt([&](ValuePromptDialog& d) {
      selected = d.edit()->selectedText() == QStringLiteral("dflt");
      // The focus arrives with the window's activation, an event of its own
      // that a slow machine (or an emulator) may not have delivered yet.
      focused = QTest::qWaitFor([&] { return QApplication::focusWidget() == d.edit(); }, 2000);
      title = d.windowTitle();
      d.reject();
    });
    QVERIFY(selected);
    QVERIFY(focused);
    QCOMPARE(title, QStringLiteral("caption"));
  }

  // On X11 Qt would show the program's name for an empty title.
  void emptyCaptionLeavesTheTitleBarBlank() {
    ValuePromptDialog dialog(QString(), QStringLiteral("prompt"), QString());
    QVERIFY(!dialog.windowTitle().isEmpty());
    QCOMPARE(dialog.windowTitle().trimmed(), QString());
  }

  void promptIsPlainText() {
    ValuePromptDialog dialog(QString(), QStringLiteral("<b>x</b>"), QString());
    auto* label = dialog.findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
  }

  // The prompt is measured in the dialog's own 9-point face whatever the
  // desktop's font, so the edit box follows the label's last line at the
  // layout's spacing, with no gap of a larger font's lines above it.
  void labelIsMeasuredInTheDialogsFont_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("desktopPoints");
    const QString oneLine = QStringLiteral("デ－タ = ");
    const QString longPrompt = QStringLiteral(
        "A prompt long enough to wrap onto several lines of the dialog, which "
        "then grows by the extra lines and no more.");
    QTest::newRow("one line, desktop font as it is") << oneLine << 0;
    QTest::newRow("one line, 14-point desktop font") << oneLine << 14;
    QTest::newRow("long prompt, 14-point desktop font") << longPrompt << 14;
    QTest::newRow("long prompt, 6-point desktop font") << longPrompt << 6;
  }
  void labelIsMeasuredInTheDialogsFont() {
    QFETCH(QString, text);
    QFETCH(int, desktopPoints);
    const QFont desktopFont = QApplication::font();
    if (desktopPoints > 0) {
      QFont changed = desktopFont;
      changed.setPointSize(desktopPoints);
      QApplication::setFont(changed);
    }
    ValuePromptDialog dialog(QStringLiteral("1"), text, QString());
    dialog.show();
    QApplication::setFont(desktopFont);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto* label = dialog.findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->font().pointSize(), 9);
    // Its lines as the dialog's font wraps them at the label's width.
    const QRect lines = QFontMetrics(dialog.font())
                            .boundingRect(QRect(0, 0, label->width(), 10000),
                                          Qt::AlignLeft | Qt::TextWordWrap, text);
    QCOMPARE(label->height(), lines.height());
    const int spacing = dialog.layout()->spacing();
    QVERIFY(spacing >= 0);
    QCOMPARE(dialog.edit()->geometry().top() - label->geometry().bottom() - 1, spacing);
  }

  void everyPromptIsCentredOnTheScreen() {
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    for (int round = 0; round < 2; ++round) {
      QPoint dialogCentre;
      prompt([&](ValuePromptDialog& d) {
        dialogCentre = d.frameGeometry().center();
        d.move(10, 10);  // dragged away: the next prompt is centred again
        d.reject();
      });
      // Within the rounding of halving odd sizes.
      QVERIFY2(qAbs(dialogCentre.x() - centre.x()) <= 2 && qAbs(dialogCentre.y() - centre.y()) <= 2,
               qPrintable(
                   QStringLiteral("centre at %1,%2").arg(dialogCentre.x()).arg(dialogCentre.y())));
    }
  }

  // At most 255 bytes of code page 932: a double-byte character counts two,
  // and a character code page 932 lacks counts one and comes back as "?".
  void editBoxHoldsAtMost255Bytes_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("result");
    QTest::newRow("single-byte typing stops at 255") << Answer([](ValuePromptDialog& d) {
      typeInto(d, QString(300, u'7'));
      QTest::keyClick(d.edit(), Qt::Key_Return);
    }) << QString(255, u'7');
    QTest::newRow("double-byte typing stops at 254, one single byte still fits")
        << Answer([](ValuePromptDialog& d) {
             typeInto(d, QString(130, u'あ'));
             typeInto(d, QStringLiteral("あ1あ2"));
             QTest::keyClick(d.edit(), Qt::Key_Return);
           })
        << QString(127, u'あ') + u'1';
    QTest::newRow("unrepresentable characters count one") << Answer([](ValuePromptDialog& d) {
      typeInto(d, QString(250, u'7'));
      typeInto(d, QStringLiteral("éééééé"));
      QTest::keyClick(d.edit(), Qt::Key_Return);
    }) << QString(250, u'7') + QString(5, u'é');
    QTest::newRow("a paste is cut to what fits") << Answer([](ValuePromptDialog& d) {
      typeInto(d, QString(250, u'7'));
      QGuiApplication::clipboard()->setText(QStringLiteral("abあいう"));
      d.edit()->setCursorPosition(100);
      d.edit()->paste();
      QTest::keyClick(d.edit(), Qt::Key_Return);
    }) << QString(100, u'7') + QStringLiteral("abあ") + QString(150, u'7');
    QTest::newRow("the caret stands after what was kept of a paste")
        << Answer([](ValuePromptDialog& d) {
             typeInto(d, QString(250, u'7'));
             QGuiApplication::clipboard()->setText(QStringLiteral("abあいう"));
             d.edit()->setCursorPosition(100);
             d.edit()->paste();
             QTest::keyClick(d.edit(), Qt::Key_Backspace);
             QTest::keyClick(d.edit(), Qt::Key_Return);
           })
        << QString(100, u'7') + QStringLiteral("ab") + QString(150, u'7');
    QTest::newRow("a paste over a selection") << Answer([](ValuePromptDialog& d) {
      typeInto(d, QString(255, u'7'));
      QGuiApplication::clipboard()->setText(QString(10, u'い'));
      d.edit()->setSelection(0, 5);
      d.edit()->paste();
      QTest::keyClick(d.edit(), Qt::Key_Return);
    }) << QString(2, u'い') + QString(250, u'7');
    QTest::newRow("a character beyond the basic plane counts one byte")
        << Answer([](ValuePromptDialog& d) {
             typeInto(d, QString(254, u'7'));
             QGuiApplication::clipboard()->setText(QStringLiteral("😀😀"));
             d.edit()->paste();
             QTest::keyClick(d.edit(), Qt::Key_Return);
           })
        // One of them fits; the prompt gives the text as typed, and the run
        // turns it into one "?" of code page 932.
        << QString(254, u'7') + QStringLiteral("😀");
  }
  void editBoxHoldsAtMost255Bytes() {
    QFETCH(Answer, answer);
    QFETCH(QString, result);
    const QString text = prompt(answer, QString());
    QCOMPARE(tavrix::ui::cp932Length(text),
             static_cast<std::size_t>(tavrix::ui::cp932Length(result)));
    QCOMPARE(text, result);
  }

  // Qt ends every event loop when the application quits: the prompt cancels.
  // Kept last, as nothing runs a modal loop after this in the process.
  void applicationQuittingCancels() {
    QCOMPARE(prompt([](ValuePromptDialog& d) {
               typeInto(d, "12");
               QCoreApplication::exit(0);
             }),
             QStringLiteral("dflt"));
  }
};

QTEST_MAIN(ValuePromptTest)
#include "value_prompt_test.moc"
