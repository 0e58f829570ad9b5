// The program's start-up function with a hook that fails: an EAbort ends the
// program with status 1 and shows nothing; any other error shows the
// Application Error box first. Each start makes and ends its own application
// object, so this is a plain program, not a Qt Test one.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <string>

#include "app/PTavrix.hpp"
#include "stats/errors.hpp"

namespace {

int failures = 0;

void check(bool ok, const char* what, const QString& detail = {}) {
  if (ok) return;
  std::printf("FAIL %s %s\n", what, qPrintable(detail));
  ++failures;
}

// Starts the program with a hook that throws error; records each box shown
// (its caption and text) and dismisses it.
template <class Error>
int startFailing(char* argv0, const Error& error, QStringList& boxes) {
  char* argv[] = {argv0, nullptr};
  return tavrix::app::runProgram(1, argv, [&](QWidget&) {
    // Checks now and then for a modal box, as a user would look for one.
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, [&boxes] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes.append(box->windowTitle() + QLatin1Char('|') + box->text());
        box->accept();
      }
    });
    watch->start(20);
    throw error;
  });
}

}  // namespace

int main(int /*argc*/, char* argv[]) {
  QStringList boxes;
  check(startFailing(argv[0], tavrix::EAbort("quiet"), boxes) == 1, "EAbort: status");
  check(boxes.isEmpty(), "EAbort: a box was shown", boxes.join(QLatin1Char(';')));

  boxes.clear();
  check(startFailing(argv[0], tavrix::EConvertError("bad start"), boxes) == 1,
        "EConvertError: status");
  check(boxes == QStringList{QStringLiteral("Application Error|Exception EConvertError in module "
                                            "startup_test while starting.\nbad start.")},
        "EConvertError: boxes", boxes.join(QLatin1Char(';')));

  if (failures) return 1;
  std::puts("start-up with failing hooks: all checks passed");
  return 0;
}
