#include "bench/qt/first_paint_probe.hpp"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace tavrix::app {
namespace {

// Watches every paint event of the application for one aimed at the window
// or one of its controls. The window's first paint draws them all and hands
// the picture to the window system within the current event, so the time is
// taken on the next turn of the event loop, once that is done.
class FirstPaintProbe final : public QObject {
 public:
  explicit FirstPaintProbe(QWidget* window) : QObject(window), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
      qApp->removeEventFilter(this);
      QTimer::singleShot(0, this, [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("%lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    }
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

void quitAfterFirstPaintIfAsked(QWidget* window) {
  if (qEnvironmentVariableIsEmpty("TAVRIX_QUIT_AFTER_FIRST_PAINT")) return;
  qApp->installEventFilter(new FirstPaintProbe(window));
}

}  // namespace tavrix::app
