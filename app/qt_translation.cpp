#include "app/qt_translation.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tavrix::app {

bool installQtTranslation(QCoreApplication& application) {
  // The locale's languages in the user's order (LANGUAGE first, then
  // LC_ALL, LC_MESSAGES, LANG); the first one with a qtbase_<language>.qm
  // wins. English needs none.
  auto* translator = new QTranslator(&application);
  if (!translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

}  // namespace tavrix::app
