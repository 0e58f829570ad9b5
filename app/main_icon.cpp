/*
 * Builds the icon from XPM data compiled into the program.
 */
#include "app/main_icon.hpp"

#include <QPixmap>

namespace tavrix::app {
namespace {
#include "assets/MAINICON.xpm"
}  // namespace

QIcon mainIcon() {
  return QIcon(QPixmap(MAINICON));
}

}  // namespace tavrix::app
