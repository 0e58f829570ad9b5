// The pure rules of the window program: the application title, the layout
// scaling and the error box's text.
#include <QtTest>

#include <new>
#include <stdexcept>
#include <string>

#include "app/application_title.hpp"
#include "app/error_report.hpp"
#include "stats/errors.hpp"
#include "ui/layout_scaling.hpp"

// Lets the data tables below hold exceptions: addColumn and QFETCH identify a column's type
// through Qt's meta-type system.
Q_DECLARE_METATYPE(std::exception_ptr)

using tavrix::app::applicationTitle;
using tavrix::ui::mulDiv;
using tavrix::ui::scaledFontHeight;
using tavrix::ui::scaledGeometry;

// QtTest finds the private slots through moc. Where a slot has a partner ending in _data, that one
// fills a table first and the slot then runs once per row.
class FrameRulesTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows pin the title rule: take the name after the last slash, cut it at its first dot, put
  // the first character in upper case and the rest in lower case. Paths and titles are byte arrays
  // because the rule works on code page 932 bytes, where one character may take two.
  void titleFromProgramPath_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("title");
    // The name is STATS.V2.EXE; cutting at the first dot, not the last, leaves STATS, which
    // becomes Stats.
    QTest::newRow("upper case with two dots")
        << QByteArray("/opt/bin/STATS.V2.EXE") << QByteArray("Stats");
    QTest::newRow("lower case, no dot") << QByteArray("/usr/bin/calc") << QByteArray("Calc");
    QTest::newRow("no folder") << QByteArray("tavrix") << QByteArray("Tavrix");
    QTest::newRow("mixed case") << QByteArray("/x/tAvRiX") << QByteArray("Tavrix");
    QTest::newRow("dots in folders only") << QByteArray("/a.b/c.d/Prog") << QByteArray("Prog");
    // The first dot is the first character here, so nothing is left and the title is empty.
    QTest::newRow("leading dot") << QByteArray("/x/.hidden") << QByteArray("");
    // "ア" is 83 41: its second byte is "A" and must not be lower-cased.
    QTest::newRow("double-byte first character")
        << QByteArray("/x/\x83\x41XY.EXE") << QByteArray("\x83\x41xy");
    QTest::newRow("double-byte later character")
        << QByteArray("/x/AB\x83\x41Z") << QByteArray("Ab\x83\x41z");
    QTest::newRow("half-width katakana first") << QByteArray(
                                                      "/x/\xB1"
                                                      "BC")
                                               << QByteArray(
                                                      "\xB1"
                                                      "bc");
  }
  void titleFromProgramPath() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, title);
    QCOMPARE(QByteArray::fromStdString(applicationTitle(path.toStdString())), title);
  }

  void titleIsCutAt255BytesOnACharacterBoundary() {
    // "A" and 253 times "B" fill 254 bytes, so the double-byte character would need bytes 255 and
    // 256.
    const std::string longName = "/x/A" + std::string(253, 'B') + "\x83\x41" + "C";
    const std::string title = applicationTitle(longName);
    QCOMPARE(title.size(), std::size_t{254});  // the double-byte character would end at 256
    // The last byte shows that no lone lead byte was kept and that the "C" was not moved up into
    // the free place.
    QCOMPARE(title.back(), 'b');
  }

  // The result is a × b / c rounded to the nearest integer: 537 × 15 / 12 = 671.25 gives 671, and
  // -1 × 1 / 2 = -0.5 gives -1. The product 6000000000 does not fit 32 bits, so it must be formed
  // in a wider type. A zero divisor yields -1.
  void mulDivRoundsHalvesAwayFromZero_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("result");
    QTest::newRow("exact") << 24 << 15 << 12 << 30;
    QTest::newRow("quarter down") << 537 << 15 << 12 << 671;
    QTest::newRow("half up") << 1 << 1 << 2 << 1;
    QTest::newRow("negative half away from zero") << -1 << 1 << 2 << -1;
    QTest::newRow("font height at 120 dpi") << -12 << 120 << 96 << -15;
    QTest::newRow("no overflow in the product") << 2000000000 << 3 << 4 << 1500000000;
    QTest::newRow("zero divisor") << 5 << 5 << 0 << -1;
  }
  void mulDivRoundsHalvesAwayFromZero() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, result);
    QCOMPARE(mulDiv(a, b, c), result);
  }

  // The height is -12 at 96 dpi and grows in proportion, keeping its sign: -12 × 144 / 96 = -18.
  void fontHeightFollowsTheDpi() {
    QCOMPARE(scaledFontHeight(96), -12);
    QCOMPARE(scaledFontHeight(120), -15);
    QCOMPARE(scaledFontHeight(144), -18);
    QCOMPARE(scaledFontHeight(72), -9);
  }

  // A 120-dpi screen and a face whose "0" measures 15 pixels.
  void layoutScalesEdgesByTheTextHeight() {
    // Edges are scaled by 15/12 and the size is their difference: the right edge 24 + 513 = 537
    // goes to 671 and the left one to 30, which leaves a width of 641.
    QCOMPARE(scaledGeometry(QRect(24, 16, 513, 409), 15), QRect(30, 20, 641, 511));
    QCOMPARE(scaledGeometry(QRect(584, 104, 75, 25), 15), QRect(730, 130, 94, 31));
    QCOMPARE(scaledGeometry(QRect(584, 288, 75, 25), 12), QRect(584, 288, 75, 25));
    // A face 13 pixels high rescales even at 96 dpi.
    QCOMPARE(scaledGeometry(QRect(24, 16, 513, 409), 13), QRect(26, 17, 556, 443));
  }

  void errorBoxText_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("our error") << std::make_exception_ptr(tavrix::EInvalidOp())
                               << QByteArray("Invalid floating point operation.");
    QTest::newRow("message ending in a full stop")
        << std::make_exception_ptr(tavrix::EConvertError("done.")) << QByteArray("done.");
    // The last byte, 42, is no ASCII full stop, so one is still added.
    QTest::newRow("message ending in a double-byte full stop")
        << std::make_exception_ptr(tavrix::EConvertError("\x81\x42")) << QByteArray("\x81\x42.");
    QTest::newRow("library error keeps its message")
        << std::make_exception_ptr(std::runtime_error("disk on fire"))
        << QByteArray("disk on fire.");
    QTest::newRow("out of memory")
        << std::make_exception_ptr(std::bad_alloc()) << QByteArray("Out of memory.");
    // An int can be thrown too but has no message to show, so a fixed text stands in.
    QTest::newRow("anything else")
        << std::make_exception_ptr(42) << QByteArray("An unknown error occurred.");
  }
  void errorBoxText() {
    QFETCH(std::exception_ptr, error);
    QFETCH(QByteArray, text);
    const std::optional<std::string> shown = tavrix::app::errorBoxText(error);
    QVERIFY(shown.has_value());
    QCOMPARE(QByteArray::fromStdString(*shown), text);
  }

  // EAbort gives an empty optional, which tells the caller to show no box.
  void abortIsNeverShown() {
    QVERIFY(!tavrix::app::errorBoxText(std::make_exception_ptr(tavrix::EAbort("quiet"))));
  }

  // The program's own errors are named without their namespace, the library's runtime_error with
  // it; bad_alloc goes by the name EOutOfMemory.
  void errorClassNames() {
    QCOMPARE(tavrix::app::errorClassName(std::make_exception_ptr(tavrix::EOverflow())),
             std::string("EOverflow"));
    QCOMPARE(tavrix::app::errorClassName(std::make_exception_ptr(std::runtime_error("x"))),
             std::string("std::runtime_error"));
    QCOMPARE(tavrix::app::errorClassName(std::make_exception_ptr(std::bad_alloc())),
             std::string("EOutOfMemory"));
  }
};

QTEST_APPLESS_MAIN(FrameRulesTest)
#include "frame_rules_test.moc"
