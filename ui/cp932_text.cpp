#include "ui/cp932_text.hpp"

#include "stats/cp932_codec.hpp"

namespace tavrix::ui {

QString fromCp932(std::string_view text) {
  return QString::fromStdString(cp932::toUtf8(text));
}

std::string toCp932(const QString& text) {
  return cp932::fromUtf8(text.toStdString());
}

std::size_t cp932Length(const QString& text) {
  return toCp932(text).size();
}

}  // namespace tavrix::ui
