// Qt's own texts (the editing menus' entries, the standard buttons) in the
// desktop's language.
#pragma once

class QCoreApplication;

namespace tavrix::app {

// Installs Qt's translation for the system locale's languages, from Qt's
// translations folder, when one is there; the program's own texts are
// Japanese and are not translated. Returns whether one was installed.
bool installQtTranslation(QCoreApplication& application);

}  // namespace tavrix::app
