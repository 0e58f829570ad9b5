// Acts on modal windows as they open. A test queues one action per modal
// window it expects (a value prompt, an error box), then starts what opens
// them; each action runs inside that window's own event loop.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

class ModalDriver : public QObject {
 public:
  using Action = std::function<void(QWidget* modal)>;

  ModalDriver() {
    timer_.callOnTimeout(this, &ModalDriver::poll);
    timer_.start(5);
  }

  void expect(Action action) { actions_.push_back(std::move(action)); }

  // Queues an action for the next modal window, which must be a Window: any
  // other kind is closed instead, so the test's own checks then fail.
  template <class Window, class WindowAction>
  void expectWindow(WindowAction action) {
    expect([action = std::move(action)](QWidget* modal) {
      if (auto* window = qobject_cast<Window*>(modal))
        action(window);
      else
        modal->close();
    });
  }

  int opened() const { return opened_; }
  // A modal window opened for which no action was queued (and was closed).
  bool unexpected() const { return unexpected_; }
  bool allDone() const { return actions_.empty(); }
  // Actions queued for windows that have not opened (yet).
  std::size_t pending() const { return actions_.size(); }

 private:
  void poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal->property("driven").toBool()) return;
    modal->setProperty("driven", true);
    ++opened_;
    if (actions_.empty()) {
      unexpected_ = true;
      modal->close();
      return;
    }
    Action action = std::move(actions_.front());
    actions_.pop_front();
    action(modal);
  }

  QTimer timer_;
  std::deque<Action> actions_;
  int opened_ = 0;
  bool unexpected_ = false;
};
