// PTavrix: the program. It sets up the floating-point environment and the
// decimal separator, creates the application and the main window, and runs
// the event loop until the main window is closed.
#include "app/PTavrix.hpp"

#include <QByteArray>

#include <cstdio>
#include <exception>
#include <optional>

#include "app/application.hpp"
#include "app/display_check.hpp"
#include "app/error_report.hpp"
#include "locale/user_separator.hpp"
#include "stats/working/environment.hpp"
#include "ui/UTavrix.hpp"
#include "ui/handler_guard.hpp"

namespace tavrix::app {

int runProgram(int /*argc*/, char* argv[], const BeforeShow& beforeShow) {
  tavrix::working::resetEnvironment();
  tavrix::refreshDecimalSeparator();

  // Without a display Qt would abort; say so in one line instead.
  if (const std::optional<std::string> problem = displayProblem()) {
    std::fprintf(stderr, "tavrix: %s\n", problem->c_str());
    return 1;
  }

  // Qt would scale whole windows on a dense screen and report 96 dpi; the
  // main window scales its layout itself from the screen's own dpi.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

  // The program takes no command-line arguments, so Qt sees none either: it
  // would act on options such as -reverse or -qwindowtitle.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  const char* stage = "while starting";
  try {
    tavrix::app::Application application(qtArgc, qtArgv);
    tavrix::ui::setErrorReport(&tavrix::app::reportError);
    try {
      TForm1 form;
      Form1 = &form;
      if (beforeShow) beforeShow(form);
      form.show();
      stage = "while running";
      const int exitCode = tavrix::app::Application::exec();
      stage = "while ending";
      Form1 = nullptr;
      return exitCode;
    } catch (...) {
      // Reported while the application object still exists.
      Form1 = nullptr;
      reportApplicationError(std::current_exception(), stage, qtArgc, qtArgv);
      return 1;
    }
  } catch (...) {
    // The application object itself could not be made.
    reportApplicationError(std::current_exception(), stage, qtArgc, qtArgv);
    return 1;
  }
}

}  // namespace tavrix::app
