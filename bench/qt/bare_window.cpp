// The yardstick for the program's start-up: a bare Qt Widgets program that
// shows the same three controls with the same texts, places and window size,
// and nothing else. It reports its first paint the way the program does.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "bench/qt/first_paint_probe.hpp"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Form1"));
  window.move(192, 114);
  window.resize(696, 480);
  auto* log = new QPlainTextEdit(QStringLiteral("GOボタンをクリックして下さい。\n"), &window);
  log->setGeometry(24, 16, 513, 409);
  auto* go = new QPushButton(QStringLiteral("GO"), &window);
  go->setGeometry(584, 104, 75, 25);
  auto* close = new QPushButton(QStringLiteral("Close"), &window);
  close->setGeometry(584, 288, 75, 25);
  QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
  tavrix::app::quitAfterFirstPaintIfAsked(&window);
  window.show();
  return QApplication::exec();
}
