#include "ui/byte_limited_edit.hpp"

#include <QContextMenuEvent>
#include <QMenu>
#include <QValidator>

#include "frontend/byte_limit.hpp"
#include "ui/edit_menu.hpp"
#include "ui/utf16_view.hpp"

namespace tavrix::ui {
namespace {

// Checks each change of the edit box's text against the byte limit: a change
// that fits is taken as it is, one that does not is cut to what fits, and one
// of which nothing fits is refused (Qt then puts the text and the caret back
// as they were).
class ByteLimitValidator : public QValidator {
 public:
  explicit ByteLimitValidator(ByteLimitedEdit* edit) : QValidator(edit), edit_(edit) {}

  State validate(QString& input, int& pos) const override {
    const frontend::LimitedEdit limited =
        frontend::limitEdit(utf16View(edit_->acceptedText()), utf16View(input), edit_->maxBytes());
    if (limited.refused) return Invalid;
    if (limited.text != utf16View(input)) {
      input = fromUtf16(limited.text);
      pos = static_cast<int>(limited.caret);
    }
    return Acceptable;
  }

 private:
  ByteLimitedEdit* edit_;
};

}  // namespace

ByteLimitedEdit::ByteLimitedEdit(std::size_t maxBytes, QWidget* parent)
    : QLineEdit(parent), maxBytes_(maxBytes) {
  setValidator(new ByteLimitValidator(this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

// The standard editing menu without Redo, as the log shows it.
void ByteLimitedEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  removeRedo(*menu, "QLineEdit");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace tavrix::ui
