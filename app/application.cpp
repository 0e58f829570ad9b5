#include "app/application.hpp"

#include "app/main_icon.hpp"
#include "app/qt_translation.hpp"
#include "frontend/application_title.hpp"
#include "locale/user_separator.hpp"
#include "ui/cp932_text.hpp"

namespace tavrix::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  const std::string title =
      frontend::applicationTitle(ui::toCp932(QCoreApplication::applicationFilePath()));
  // The name is the X11 window class too; applicationDisplayName stays unset,
  // or Qt would add it to every window title.
  setApplicationName(ui::fromCp932(title));
  setDesktopFileName(QString::fromLatin1(kDesktopFileName));
  setWindowIcon(mainIcon());
  installQtTranslation(*this);
}

bool Application::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) refreshDecimalSeparator();
  return QApplication::event(event);
}

}  // namespace tavrix::app
