// Runs under load through the real windows: the longest series, a log that
// already holds 100,000 lines, and many runs with errors between them. Each
// report is compared with what the statistics core gives for the same answers.
#include <QtTest>

#include <QClipboard>

#include <cfenv>
#include <cstdint>
#include <utility>

#include "stats/errors.hpp"
#include "stats/statistics_run.hpp"
#include "stats/working/environment.hpp"
#if TAVRIX_HAVE_X87
#include "stats/working/x87_environment.hpp"
#endif
#include "tests/qt/window_fixture.hpp"
#include "ui/cp932_text.hpp"

namespace {

// Answers the core's prompts from a list, as the user would in the dialogs,
// and keeps the lines the run appends. Past the end of the list it cancels.
class ScriptedSurroundings final : public tavrix::RunSurroundings {
 public:
  explicit ScriptedSurroundings(const QStringList& answers) : answers_(answers) {}

  std::string valuePrompt(std::string_view, std::string_view,
                          std::string_view defaultText) override {
    const qsizetype asked = prompts_++;
    if (asked >= answers_.size()) return std::string(defaultText);
    return tavrix::ui::toCp932(answers_[asked]);
  }
  void appendReport(const std::vector<std::string>& lines) override {
    for (const std::string& line : lines) lines_.append(tavrix::ui::fromCp932(line));
  }

  qsizetype prompts() const { return prompts_; }
  const QStringList& lines() const { return lines_; }

 private:
  QStringList answers_;
  qsizetype prompts_ = 0;
  QStringList lines_;
};

// The lines the core appends for these answers; a run that fails gives its
// message instead, which no expectation matches.
QStringList coreReport(const QStringList& answers, qsizetype* prompts = nullptr) {
  ScriptedSurroundings surroundings(answers);
  QStringList lines;
  try {
    tavrix::runStatistics(surroundings);
    lines = surroundings.lines();
  } catch (const tavrix::Exception& error) {
    lines = {QStringLiteral("the run failed: ") + tavrix::ui::fromCp932(error.message())};
  }
  if (prompts) *prompts = surroundings.prompts();
  return lines;
}

// The report as it reads in a log that ends with a line break.
QString asLogText(const QStringList& lines) {
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// A lower bound far below every value, then `count` values written in the
// ways a user types numbers: integers, decimals, exponents, signs, and
// values whose text takes all fifteen digits.
QStringList manyValues(int count) {
  QStringList answers{QStringLiteral("-1e300")};
  for (int k = 1; k <= count; ++k) {
    switch (k % 5) {
      case 0:
        answers.append(QString::number(37 * k - 5000));
        break;
      case 1:
        answers.append(
            QStringLiteral("%1.%2").arg(k).arg(k * 7919 % 1000, 3, 10, QLatin1Char('0')));
        break;
      case 2:
        answers.append(QStringLiteral("%1e-%2").arg(k).arg(k % 17));
        break;
      case 3:
        answers.append(QStringLiteral("-%1.0E+%2").arg(k).arg(k % 9));
        break;
      default:
        answers.append(QString::number(1.0 / k, 'g', 17));
        break;
    }
  }
  return answers;
}

const QString kBelowTheBound = QStringLiteral("-1e301");

// Changes the rounding, and with the x87 the precision too, as code that runs
// while a prompt is open (an input method, a style plugin) might: differently
// for every answer.
void changeTheRounding(qsizetype answer) {
#if TAVRIX_WORKING_X87
  // 24-bit precision, rounding to nearest, up, down and toward zero.
  constexpr std::uint16_t kControlWords[] = {0x003F, 0x083F, 0x043F, 0x0C3F};
  tavrix::working::x87::loadControlWord(kControlWords[answer % 4]);
#else
  constexpr int kModes[] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  std::fesetround(kModes[answer % 3]);
#endif
}

// The x87 control word and exception flags, where there is an x87; the
// software format leaves them as they are, the x87 one restores them.
std::pair<std::uint16_t, std::uint16_t> x87State() {
#if TAVRIX_HAVE_X87
  return {tavrix::working::x87::controlWord(), tavrix::working::x87::exceptionFlags()};
#else
  return {};
#endif
}

}  // namespace

class WindowStressTest : public QObject, WindowFixture {
  Q_OBJECT

 private:
  // The control word and exception flags while the last error box was shown.
  std::pair<std::uint16_t, std::uint16_t> fpuWhileBoxShown;
  std::uint16_t startControlWord = 0;
  std::uint16_t startFlags = 0;

  void cancelNextPrompt() {
    cancelWith([](ValuePromptDialog* dialog) { QTest::keyClick(dialog->edit(), Qt::Key_Escape); });
  }

#include <cstdint>
#include <utility>

  // Dismisses the next error box, recording the floating-point environment
  // while it is shown.
  void dismissErrorBoxRecordingTheFpu() {
    dismissErrorBox([this](ErrorBox*) { fpuWhileBoxShown = x87State(); });
  }

 private slots:
  void initTestCase() {
    setUpApplication();
    // The environment the program starts in.
    tavrix::working::resetEnvironment();
    std::tie(startControlWord, startFlags) = x87State();
  }
  void init() {
    open();
  }
  void cleanup() {
    close();
  }

  // The series counts at most 300 values. The answer after the 300th is
  // still asked for, as value 301, and ends the series, below the bound or
  // not; whatever the user would type after it is never asked for.
  void longestSeriesMatchesTheCore_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("reported");
    QTest::newRow("299 values, then one below the bound")
        << (manyValues(299) << kBelowTheBound) << 299;
    QTest::newRow("300 values, then one below the bound")
        << (manyValues(300) << kBelowTheBound) << 300;
    QTest::newRow("300 values, then one above the bound")
        << (manyValues(300) << QStringLiteral("1")) << 300;
    QTest::newRow("answers go on after the 301st") << (manyValues(305) << kBelowTheBound) << 300;
  }
  void longestSeriesMatchesTheCore() {
    QFETCH(QStringList, answers);
    QFETCH(int, reported);
    qsizetype corePrompts = 0;
    const QStringList expected = coreReport(answers, &corePrompts);

    answerAll(answers);
    clickGo();

    // The lower bound and a data prompt for each reported value and the one
    // that ended the series.
    const int shown = reported + 2;
    QCOMPARE(prompts.size(), shown);
    QCOMPARE(corePrompts, shown);
    QCOMPARE(prompts.last().caption, QString::number(reported + 1));
    QCOMPARE(driver->pending(), static_cast<std::size_t>(answers.size() - shown));
    QVERIFY(boxes.isEmpty());
    QCOMPARE(expected.size(), reported + 6);
    QCOMPARE(log(), greeting() + asLogText(expected));
  }

  // The answer after the 300th value is read like every other: cancelling it
  // or typing no number ends the run with its error box and appends nothing.
  void errorAfterTheLongestSeries_data() {
    QTest::addColumn<QString>("text");  // a null text: the prompt is cancelled
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled") << QString()
                               << QStringLiteral("'' is not a valid floating point value.");
    QTest::newRow("not a number") << QStringLiteral("abc")
                                  << QStringLiteral("'abc' is not a valid floating point value.");
    QTest::newRow("beyond the double range")
        << QStringLiteral("-1e309") << QStringLiteral("Floating point overflow.");
  }
  void errorAfterTheLongestSeries() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    answerAll(manyValues(300));
    if (text.isNull())
      cancelNextPrompt();
    else
      answer(text);
    dismissErrorBox();
    clickGo();

    QCOMPARE(prompts.size(), 302);
    QCOMPARE(prompts.last().caption, QStringLiteral("301"));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.last().text, message);
    QCOMPARE(log(), greeting());
    QVERIFY(driver->allDone());
  }

  // The user's text, however long, stays as it is, wherever the caret or
  // selection is; the report goes below it.
  void reportGoesBelowALongLog_data() {
    QTest::addColumn<bool>("endsWithBreak");
    QTest::newRow("ends with a line break") << true;
    QTest::newRow("last line holds text") << false;
  }
  void reportGoesBelowALongLog() {
    QFETCH(bool, endsWithBreak);
    constexpr int kLines = 100'000;
    QString userText;
    for (int i = 0; i < kLines; ++i) {
      switch (i % 4) {
        case 0:
          userText += QStringLiteral("          %1").arg(i);
          break;
        case 1:
          userText += QStringLiteral("メモ %1: 測定値を記録").arg(i);
          break;
        case 2:
          break;  // an empty line
        default:
          // Long enough to wrap in the log.
          userText += QStringLiteral("wrapped ").repeated(20) + QString::number(i);
          break;
      }
      if (i + 1 < kLines || endsWithBreak) userText += QLatin1Char('\n');
    }
    // The user selects everything, pastes the text over it and selects a
    // stretch in the middle.
    form->Memo1->setFocus();
    QGuiApplication::clipboard()->setText(userText);
    QTest::keyClick(form->Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->Memo1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form->Memo1->blockCount(), endsWithBreak ? kLines + 1 : kLines);
    QCOMPARE(log(), userText);
    QTextCursor selection(form->Memo1->document());
    selection.setPosition(static_cast<int>(userText.size() / 2));
    selection.setPosition(static_cast<int>(userText.size() / 2 + 5000), QTextCursor::KeepAnchor);
    form->Memo1->setTextCursor(selection);

    const QStringList answers{QStringLiteral("0"), QStringLiteral("1.5"), QStringLiteral("2.25"),
                              QStringLiteral("-1")};
    const QStringList report = coreReport(answers);
    answerAll(answers);
    clickGo();

    QVERIFY(boxes.isEmpty());
    // Appending "" to a last line that holds text only breaks the line.
    const QString expectedTail =
        endsWithBreak ? asLogText(report) : QLatin1Char('\n') + asLogText(report.mid(1));
    const QString text = log();
    QCOMPARE(text.size(), userText.size() + expectedTail.size());
    QVERIFY(QStringView(text).left(userText.size()) == userText);
    QCOMPARE(text.mid(userText.size()), expectedTail);
    QVERIFY(form->Memo1->textCursor().atEnd());
  }

  // Whatever runs while a prompt is open, the report is the one the core
  // gives in the program's environment.
  void promptsThatChangeTheRoundingLeaveTheDigitsAlone() {
    struct Restore {
      ~Restore() {
        tavrix::working::resetEnvironment();
        std::fesetround(FE_TONEAREST);
      }
    } restore;
    const QStringList answers{QStringLiteral("-1e300"), QStringLiteral("0.1"),
                              QStringLiteral("0.7"),    QStringLiteral("12345.678"),
                              QStringLiteral("-0.3"),   QStringLiteral("0.333333333333333"),
                              QStringLiteral("2.9"),    kBelowTheBound};
    tavrix::working::resetEnvironment();
    const QStringList expected = coreReport(answers);
    for (qsizetype i = 0; i < answers.size(); ++i) {
      driver->expectWindow<ValuePromptDialog>([i, text = answers[i]](ValuePromptDialog* dialog) {
        changeTheRounding(i);
        QTest::keyClicks(dialog->edit(), text);
        QTest::keyClick(dialog->edit(), Qt::Key_Return);
      });
    }
    clickGo();
    QVERIFY(boxes.isEmpty());
    QCOMPARE(log(), greeting() + asLogText(expected));
#if TAVRIX_WORKING_X87
    // The x87 format puts its environment back after every prompt; the
    // software one leaves the hardware's as the prompts left it.
    QCOMPARE(x87State().first, startControlWord);
#endif
  }

  // Fifty good runs, each followed by a failing one of a different kind. The
  // failures append nothing and leave the floating-point environment as the
  // program started with it; the good runs report as the core does.
  void fiftyRunsWithErrorsBetween() {
    struct Failure {
      QStringList answers;  // the last one is cancelled when `cancelLast`
      bool cancelLast;
      QString message;
    };
    const Failure failures[] = {
        {{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("abc")},
         false,
         QStringLiteral("'abc' is not a valid floating point value.")},
        {{QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("1e309")},
         false,
         QStringLiteral("Floating point overflow.")},
        {{QStringLiteral("-1e400")}, false, QStringLiteral("Floating point overflow.")},
        {{QStringLiteral("10"), QStringLiteral("9.99")},
         false,
         QStringLiteral("Invalid floating point operation.")},
        {{QStringLiteral("0"), QStringLiteral("2"), QString()},
         true,
         QStringLiteral("'' is not a valid floating point value.")},
    };

    QString expectedLog = greeting();
    for (int run = 0; run < 50; ++run) {
      // A different series each time: 1 to 7 values around the run's number.
      QStringList good{QStringLiteral("-1e6")};
      for (int k = 0; k <= run % 7; ++k)
        good.append(QStringLiteral("%1.%2e%3").arg(run - 25).arg(k * 13 + 1).arg(k % 3));
      good.append(QStringLiteral("-1e7"));
      answerAll(good);
      clickGo();
      expectedLog += asLogText(coreReport(good));
      QCOMPARE(log(), expectedLog);

      const Failure& failure = failures[run % std::size(failures)];
      for (qsizetype i = 0; i < failure.answers.size(); ++i) {
        if (failure.cancelLast && i + 1 == failure.answers.size())
          cancelNextPrompt();
        else
          answer(failure.answers[i]);
      }
      dismissErrorBoxRecordingTheFpu();
      fpuWhileBoxShown = {};
      clickGo();
      QCOMPARE(boxes.size(), run + 1);
      QCOMPARE(boxes.last().text, failure.message);
      QCOMPARE(fpuWhileBoxShown.first, startControlWord);
      QCOMPARE(fpuWhileBoxShown.second, startFlags);
      QCOMPARE(x87State().first, startControlWord);
      QCOMPARE(x87State().second, startFlags);
      QCOMPARE(log(), expectedLog);
      QVERIFY(driver->allDone());
    }
  }
};

QTEST_MAIN(WindowStressTest)
#include "window_stress_test.moc"
