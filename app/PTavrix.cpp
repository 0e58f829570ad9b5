// PTavrix: the program. It sets up the floating-point environment and the
// decimal separator, creates the application and the main window, and runs
// the event loop until the main window is closed.
#include <QByteArray>

#include <exception>

#include "app/application.hpp"
#include "app/error_report.hpp"
#include "ui/UTavrix.hpp"
#ifdef TAVRIX_FIRST_PAINT_PROBE
#include "bench/first_paint_probe.hpp"
#endif
#include "stats/number_text.hpp"
#include "stats/working/environment.hpp"
#include "ui/handler_guard.hpp"

int main(int /*argc*/, char* argv[]) {
  tavrix::working::resetEnvironment();
  tavrix::refreshDecimalSeparator();

  // Qt would scale whole windows on a dense screen and report 96 dpi; the
  // main window scales its layout itself from the screen's own dpi.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

  // The program takes no command-line arguments, so Qt sees none either: it
  // would act on options such as -reverse or -qwindowtitle.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  tavrix::app::Application application(qtArgc, qtArgv);
  tavrix::ui::setErrorReport(&tavrix::app::reportError);

  const char* stage = "while starting";
  try {
    TForm1 form;
    Form1 = &form;
#ifdef TAVRIX_FIRST_PAINT_PROBE
    tavrix::app::quitAfterFirstPaintIfAsked(&form);  // the start-up benchmark's build only
#endif
    form.show();
    stage = "while running";
    const int exitCode = tavrix::app::Application::exec();
    stage = "while ending";
    Form1 = nullptr;
    return exitCode;
  } catch (...) {
    Form1 = nullptr;
    tavrix::app::reportApplicationError(std::current_exception(), stage);
    return 1;
  }
}
