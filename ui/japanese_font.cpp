/*
 * Builds the design font, registering its substitute family once, on the first call, before the
 * name is used here.
 */
#include "ui/japanese_font.hpp"

namespace tavrix::ui {

QFont designFace() {
  static const QString family = [] {
    const QString name = QString::fromUtf8(kDesignFaceUtf8);
    QFont::insertSubstitution(name, QString::fromLatin1(kSubstituteFace));
    return name;
  }();
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace tavrix::ui
