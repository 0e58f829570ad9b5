// The window program as it looks on a dark desktop: the same application
// object and main window, with a dark palette set on the application before
// the window is created. For looking at it; not part of the program.
#include <QByteArray>

#include "app/application.hpp"
#include "app/error_report.hpp"
#include "locale/user_separator.hpp"
#include "stats/working/environment.hpp"
#include "tests/qt/dark_palette.hpp"
#include "ui/UTavrix.hpp"
#include "ui/handler_guard.hpp"

int main(int argc, char* argv[]) {
  tavrix::working::resetEnvironment();
  tavrix::refreshDecimalSeparator();
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

  tavrix::app::Application application(argc, argv);
  tavrix::ui::setErrorReport(&tavrix::app::reportError);
  QApplication::setPalette(darkPalette());

  TForm1 form;
  Form1 = &form;
  form.show();
  const int exitCode = tavrix::app::Application::exec();
  Form1 = nullptr;
  return exitCode;
}
