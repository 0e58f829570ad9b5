#include "ui/byte_limited_edit.hpp"

#include <QContextMenuEvent>
#include <QMenu>
#include <QValidator>

#include "ui/cp932_text.hpp"
#include "ui/edit_menu.hpp"

namespace tavrix::ui {
namespace {

// Checks each change of the edit box's text against the byte limit. The
// change replaced a middle part of the accepted text, found as what lies
// between the longest common start and end of the two texts; the inserted
// part is cut, a whole character at a time, to what the limit leaves room for.
class ByteLimitValidator : public QValidator {
 public:
  explicit ByteLimitValidator(ByteLimitedEdit* edit) : QValidator(edit), edit_(edit) {}

  State validate(QString& input, int& pos) const override {
    if (cp932Length(input) <= edit_->maxBytes()) return Acceptable;

    const QString& before = edit_->acceptedText();
    qsizetype start = 0;
    while (start < before.size() && start < input.size() && before[start] == input[start]) ++start;
    qsizetype end = 0;
    while (end < before.size() - start && end < input.size() - start &&
           before[before.size() - 1 - end] == input[input.size() - 1 - end])
      ++end;
    // Never split a surrogate pair.
    if (start > 0 && input[start - 1].isHighSurrogate()) --start;
    if (end > 0 && input[input.size() - end].isLowSurrogate()) --end;

    const QString head = input.left(start);
    const QString tail = input.right(end);
    const QString inserted = input.mid(start, input.size() - start - end);
    std::size_t room = edit_->maxBytes();
    const std::size_t kept = cp932Length(head + tail);
    if (kept > room) return Invalid;
    room -= kept;

    qsizetype taken = 0;
    while (taken < inserted.size()) {
      const qsizetype width =
          inserted[taken].isHighSurrogate() && taken + 1 < inserted.size() ? 2 : 1;
      const std::size_t bytes = cp932Length(inserted.mid(taken, width));
      if (bytes > room) break;
      room -= bytes;
      taken += width;
    }

    QString fitted = head + inserted.left(taken) + tail;
    if (fitted == before) return Invalid;  // nothing fits: the change is refused
    input = fitted;
    pos = static_cast<int>(start + taken);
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
