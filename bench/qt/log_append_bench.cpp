// The cost of appending a 300-value report to a log that already holds
// 100,000 lines, against inserting the same text at the end of the same log
// in one plain edit. Both work on the main window's own log, shown; each time
// covers the edit and the repaint that follows it. The caret is first at the
// end, as earlier runs leave it, then at the start, so that the append also
// has to bring the end into view. Prints the medians and their ratios:
//
//   QT_QPA_PLATFORM=offscreen log_append_bench [REPETITIONS]
#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "stats/statistics_run.hpp"
#include "ui/UTavrix.hpp"
#include "ui/cp932_text.hpp"

namespace {

constexpr int kLogLines = 100'000;

// The report lines of a run of 300 values, as the core hands them to the log.
class ScriptedRun final : public tavrix::RunSurroundings {
 public:
  std::string valuePrompt(std::string_view, std::string_view, std::string_view) override {
    if (asked_++ == 0) return "-1e300";
    if (asked_ > tavrix::kMaxValues + 1) return "-1e301";  // value 301 ends the series
    return std::to_string(asked_ * 1.37 - 150.0);
  }
  void appendReport(const std::vector<std::string>& report) override { lines = report; }

  std::vector<std::string> lines;

 private:
  int asked_ = 0;
};

QString earlierText() {
  QString text;
  for (int i = 0; i < kLogLines; ++i) {
    switch (i % 4) {
      case 0:
        text += QStringLiteral("          %1").arg(i);
        break;
      case 1:
        text += QStringLiteral("メモ %1: 測定値を記録").arg(i);
        break;
      case 2:
        break;
      default:
        text += QStringLiteral("wrapped ").repeated(20) + QString::number(i);
        break;
    }
    text += QLatin1Char('\n');
  }
  return text;
}

void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

double milliseconds(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

  ScriptedRun run;
  tavrix::runStatistics(run);
  const QString logText = earlierText();

  // The text the report adds to a log that ends with a line break.
  QStringList converted;
  for (const std::string& line : run.lines) converted.append(tavrix::ui::fromCp932(line));
  const QString inserted = converted.join(QLatin1Char('\n')) + QLatin1Char('\n');

  TForm1 form;
  form.show();
  settle();
  tavrix::ui::LogMemo* log = form.Memo1;

  std::printf("report of %zu lines into a log of %d lines (%s, medians of %d)\n", run.lines.size(),
              kLogLines, qPrintable(QGuiApplication::platformName()), repetitions);
  for (const auto caret : {QTextCursor::End, QTextCursor::Start}) {
    const auto prepare = [&] {
      log->setPlainText(logText);
      log->moveCursor(caret);
      settle();
    };
    // The edit alone, and the edit with the repaint that follows it.
    std::vector<double> appendEdit, appendTotal, insertEdit, insertTotal;
    QElapsedTimer timer;
    for (int r = 0; r < repetitions; ++r) {
      prepare();
      timer.start();
      // What the window does with a finished run's lines.
      QStringList lines;
      lines.reserve(static_cast<qsizetype>(run.lines.size()));
      for (const std::string& line : run.lines) lines.append(tavrix::ui::fromCp932(line));
      log->appendLines(lines);
      appendEdit.push_back(milliseconds(timer));
      settle();
      appendTotal.push_back(milliseconds(timer));
      if (log->toPlainText() != logText + inserted) {
        std::fprintf(stderr, "the report was not appended as expected\n");
        return 1;
      }

      prepare();
      timer.start();
      QTextCursor end(log->document());
      end.movePosition(QTextCursor::End);
      end.insertText(inserted);
      insertEdit.push_back(milliseconds(timer));
      settle();
      insertTotal.push_back(milliseconds(timer));
    }
    std::printf("caret at the %s:\n", caret == QTextCursor::End ? "end" : "start");
    std::printf("  edit alone      append %7.2f ms   insert %7.2f ms   ratio %.3f\n",
                median(appendEdit), median(insertEdit), median(appendEdit) / median(insertEdit));
    std::printf("  with repaint    append %7.2f ms   insert %7.2f ms   ratio %.3f\n",
                median(appendTotal), median(insertTotal),
                median(appendTotal) / median(insertTotal));
  }
  return 0;
}
