// A single-line edit box that holds at most a given number of bytes of code
// page 932 text: a double-byte character counts two, any other character one.
// Typing beyond the limit is refused and a paste is cut to what fits.
#pragma once

#include <QLineEdit>

#include <cstddef>

namespace tavrix::ui {

class ByteLimitedEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit ByteLimitedEdit(std::size_t maxBytes, QWidget* parent = nullptr);

  std::size_t maxBytes() const { return maxBytes_; }

  // The text as it stood after the last accepted change.
  const QString& acceptedText() const { return accepted_; }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  std::size_t maxBytes_;
  QString accepted_;
};

}  // namespace tavrix::ui
