// The application object: the event loop and the program's title and icon.
#pragma once

#include <QApplication>

namespace tavrix::app {

// The reverse-domain id that names the program's desktop entry.
inline constexpr char kDesktopFileName[] = "org.tavrix.Tavrix";

class Application : public QApplication {
  Q_OBJECT

 public:
  // The name and title come from the program file's name.
  Application(int& argc, char** argv);

 protected:
  // Reads the decimal separator again when the locale changes.
  bool event(QEvent* event) override;
};

}  // namespace tavrix::app
