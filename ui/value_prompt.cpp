#include "ui/value_prompt.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "frontend/byte_limit.hpp"
#include "frontend/form_description.hpp"
#include "frontend/program_texts.hpp"
#include "stats/error_texts.hpp"
#include "ui/byte_limited_edit.hpp"
#include "ui/form_button.hpp"
#include "ui/japanese_font.hpp"
#include "ui/layout_scaling.hpp"
#include "ui/owner_window.hpp"
#include "ui/utf16_view.hpp"

namespace tavrix::ui {
namespace {

int averageLetterWidth(const QFontMetrics& metrics) {
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return mulDiv(metrics.horizontalAdvance(letters), 1, static_cast<int>(letters.size()));
}

// The prompt as the label shows it, for the accessible names.
QString shownPrompt(const QString& prompt) {
  return fromUtf16(tavrix::shownPrompt<char16_t>(prompt.toStdU16String()));
}

}  // namespace

ValuePromptDialog::ValuePromptDialog(const QString& caption, const QString& prompt,
                                     const QString& defaultText, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  QFont font = designFace();
  font.setPointSize(frontend::kPromptFontPoints);
  setFont(font);
  // X11 window managers show the program's name for an empty title; a blank
  // one keeps the title bar empty, as asked. A screen reader then names the
  // dialog by its prompt.
  setWindowTitle(caption.isEmpty() ? QStringLiteral(" ") : caption);
  if (caption.isEmpty()) setAccessibleName(shownPrompt(prompt));

  edit_ = new ByteLimitedEdit(frontend::kMaxValueBytes);
  edit_->setText(defaultText);
  edit_->selectAll();
  const int width = mulDiv(frontend::kPromptEditWidth, averageLetterWidth(fontMetrics()), 4);
  edit_->setFixedWidth(width);
  // The names and descriptions are plain text, as every accessible text is.
  edit_->setAccessibleName(shownPrompt(prompt));
  edit_->setAccessibleDescription(fromUtf16(frontend::texts::kValueEditDescription));

  // Plain text, never markup; "&" marks the next character as the edit box's
  // shortcut, "&&" shows one "&". The label belongs to the dialog before it
  // is measured, so its height comes from the dialog's font, not from the
  // application's.
  auto* label = new QLabel(prompt, this);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setBuddy(edit_);
  label->setFixedWidth(width);
  label->setFixedHeight(label->heightForWidth(width));

  okButton_ = new FormButton(fromUtf16(frontend::texts::kOkCaption));
  cancelButton_ = new FormButton(fromUtf16(frontend::texts::kCancelCaption));
  okButton_->setDefault(true);
  okButton_->setAccessibleDescription(fromUtf16(frontend::texts::kOkDescription));
  cancelButton_->setAccessibleDescription(fromUtf16(frontend::texts::kCancelDescription));
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(edit_);
  layout->addSpacing(fontMetrics().height() / 2);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(edit_, okButton_);
  setTabOrder(okButton_, cancelButton_);
  edit_->setFocus();
}

void ValuePromptDialog::keyPressEvent(QKeyEvent* event) {
  // Enter and Esc act only without Shift, Ctrl or Alt; QDialog would also
  // take them with some of those held.
  const bool enterOrEsc = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                          event->key() == Qt::Key_Escape;
  if (enterOrEsc &&
      (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The outer frame counts; the frame of the window the dialog is opened over
// stands in for the dialog's own, which is known only once it is shown.
void ValuePromptDialog::centreOnScreen() {
  adjustSize();
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QSize frame = frameGeometry().size() - size();
  if (frame.isNull() && owner) frame = owner->frameGeometry().size() - owner->size();
  const QSize outer = size() + frame;
  const QRect area = screen->availableGeometry();
  move(area.x() + (area.width() - outer.width()) / 2,
       area.y() + (area.height() - outer.height()) / 2);
}

QString valuePrompt(const QString& caption, const QString& prompt, const QString& defaultText) {
  QPointer<QWidget> previouslyActive = ownerWindow();
  ValuePromptDialog dialog(caption, prompt, defaultText, previouslyActive);
  dialog.centreOnScreen();
  const bool confirmed = dialog.exec() == QDialog::Accepted;
  const QString result = confirmed ? dialog.edit()->text() : defaultText;
  // Give the activation, and with it the focus, back to the window the
  // dialog was opened over.
  if (previouslyActive && previouslyActive->isVisible()) previouslyActive->activateWindow();
  return result;
}

}  // namespace tavrix::ui
