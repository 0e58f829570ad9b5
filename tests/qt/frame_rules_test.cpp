// The pure rules of the window program's error report: the error box's text
// and the class names.
#include <QtTest>

#include <new>
#include <stdexcept>
#include <string>

#include "app/error_report.hpp"
#include "stats/errors.hpp"

// Without this declaration an exception_ptr could not be a column type under Qt 5.
Q_DECLARE_METATYPE(std::exception_ptr)

class FrameRulesTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs a stored exception with the whole text of the box. A full stop is added unless
  // the message already ends in an ASCII one, so "done." stays as it is while "disk on fire" gains
  // one.
  void errorBoxText_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("our error") << std::make_exception_ptr(tavrix::EInvalidOp())
                               << QByteArray("Invalid floating point operation.");
    QTest::newRow("message ending in a full stop")
        << std::make_exception_ptr(tavrix::EConvertError("done.")) << QByteArray("done.");
    QTest::newRow("message ending in a double-byte full stop")
        << std::make_exception_ptr(tavrix::EConvertError("\x81\x42")) << QByteArray("\x81\x42.");
    QTest::newRow("library error keeps its message")
        << std::make_exception_ptr(std::runtime_error("disk on fire"))
        << QByteArray("disk on fire.");
    QTest::newRow("out of memory")
        << std::make_exception_ptr(std::bad_alloc()) << QByteArray("Out of memory.");
    QTest::newRow("anything else")
        << std::make_exception_ptr(42) << QByteArray("An unknown error occurred.");
  }
  void errorBoxText() {
    QFETCH(std::exception_ptr, error);
    QFETCH(QByteArray, text);
    const std::optional<std::string> shown = tavrix::app::errorBoxText(error);
    // Must come before the optional is read: on failure QVERIFY returns from the slot, so an empty
    // value is never dereferenced.
    QVERIFY(shown.has_value());
    QCOMPARE(QByteArray::fromStdString(*shown), text);
  }

  // An empty optional, not an empty string, is the sign for "show nothing".
  void abortIsNeverShown() {
    QVERIFY(!tavrix::app::errorBoxText(std::make_exception_ptr(tavrix::EAbort("quiet"))));
  }

  // Covers three ways to a name: an error of the program, a library exception that keeps its std::
  // prefix, and bad_alloc, which is renamed.
  void errorClassNames() {
    QCOMPARE(tavrix::app::errorClassName(std::make_exception_ptr(tavrix::EOverflow())),
             std::string("EOverflow"));
    QCOMPARE(tavrix::app::errorClassName(std::make_exception_ptr(std::runtime_error("x"))),
             std::string("std::runtime_error"));
    QCOMPARE(tavrix::app::errorClassName(std::make_exception_ptr(std::bad_alloc())),
             std::string("EOutOfMemory"));
  }
};

// These functions need no application object, so none is created.
QTEST_APPLESS_MAIN(FrameRulesTest)
#include "frame_rules_test.moc"
