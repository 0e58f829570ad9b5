#include "ui/log_memo.hpp"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <string_view>
#include <vector>

#include "frontend/log_append.hpp"
#include "frontend/program_texts.hpp"
#include "ui/edit_menu.hpp"
#include "ui/utf16_view.hpp"

namespace tavrix::ui {

LogMemo::LogMemo(QWidget* parent) : QPlainTextEdit(parent) {
  // Lines wrap at word boundaries (a word longer than the box breaks
  // anywhere), and there is no horizontal scrolling and no scroll bar: the
  // box scrolls as the caret moves.
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);

  // A screen reader names the box by these; each appended report reaches it
  // as a text insertion event on the box, which Qt sends for every edit.
  setAccessibleName(fromUtf16(frontend::texts::kLogName));
  setAccessibleDescription(fromUtf16(frontend::texts::kLogDescription));

  hideInactiveSelection();
}

// The text box paints its selection in the inactive colours while it has no
// focus; making those the plain background and text colours hides the
// selection then. Every other colour comes from the system palette.
void LogMemo::hideInactiveSelection() {
  QPalette colours = palette();
  colours.setColor(QPalette::Inactive, QPalette::Highlight,
                   colours.color(QPalette::Inactive, QPalette::Base));
  colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   colours.color(QPalette::Inactive, QPalette::Text));
  setPalette(colours);
}

// When the desktop's colours change, the two inactive colours are taken again
// from the new background and text colours. Setting an unchanged palette does
// nothing, so this does not recurse.
void LogMemo::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) hideInactiveSelection();
}

// The standard editing menu without Redo, shown as Qt shows its own: it
// deletes itself once closed.
void LogMemo::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu(event->pos());
  removeRedo(*menu, "QWidgetTextControl");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void LogMemo::appendLine(const QString& line) {
  appendLines({line});
}

void LogMemo::appendLines(const QStringList& lines) {
  std::vector<std::u16string_view> views;
  views.reserve(static_cast<std::size_t>(lines.size()));
  for (const QString& line : lines) views.push_back(utf16View(line));
  // The log's lines are the document's blocks, so its last line is the last
  // block; each "\n" inserted starts a new block.
  const QString lastLine = document()->lastBlock().text();
  const QString inserted = fromUtf16(frontend::appendedLogText(utf16View(lastLine), views, u"\n"));

  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  // Turning undo off and on keeps the insertion out of the undo history
  // (and empties it, which is the price of that).
  document()->setUndoRedoEnabled(false);
  end.insertText(inserted);
  document()->setUndoRedoEnabled(true);

  // ensureCursorVisible scrolls to the caret, so the caret goes first.
  setTextCursor(end);
  ensureCursorVisible();
}

QString LogMemo::logText() const {
  return toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void LogMemo::keyPressEvent(QKeyEvent* event) {
  // Shift+Enter would insert a line separator inside the paragraph; in the
  // log every Enter starts a new line.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & Qt::ShiftModifier)) {
    QKeyEvent plainEnter(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                         event->text(), event->isAutoRepeat(), event->count());
    QPlainTextEdit::keyPressEvent(&plainEnter);
    event->setAccepted(plainEnter.isAccepted());
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

}  // namespace tavrix::ui
