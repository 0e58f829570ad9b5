// The log: a multi-line text box that the user may edit freely and that the
// program only ever appends to.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

namespace tavrix::ui {

class LogMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit LogMemo(QWidget* parent = nullptr);

  // Appends one line at the end of the log, whatever the user has selected
  // or typed: after a line break when the last line holds text, followed by
  // one otherwise. The caret ends at the end of the log, in view; the focus
  // does not move, and the undo command cannot take the line back.
  void appendLine(const QString& line);

  // The same as appending the lines one by one, done as one edit.
  void appendLines(const QStringList& lines);

  // The log's text with CR LF between lines.
  QString logText() const;

 protected:
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void hideInactiveSelection();
};

}  // namespace tavrix::ui
