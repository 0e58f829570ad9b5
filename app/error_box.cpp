#include "app/error_box.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTextLayout>

#include <memory>
#include <string>
#include <vector>

#include "stats/error_texts.hpp"
#include "ui/owner_window.hpp"

namespace tavrix::app {
namespace {

// The message's label: it breaks lines between words where it can and
// inside a word that is wider than the box, so that every character shows.
// Its text stays the message as it is, for the clipboard and screen readers.
class MessageLabel final : public QLabel {
 public:
  explicit MessageLabel(const QString& text) : QLabel(text) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return layOut(width).height; }
  QSize sizeHint() const override {
    const Lines unwrapped = layOut(QWIDGETSIZE_MAX);
    return {unwrapped.width, unwrapped.height};
  }
  // Narrow: the box, not the label, decides the width (fitToText).
  QSize minimumSizeHint() const override {
    return {fontMetrics().averageCharWidth() * 20, fontMetrics().height()};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    Lines lines = layOut(contentsRect().width());
    for (const auto& layout : lines.layouts) layout->draw(&painter, contentsRect().topLeft());
  }

 private:
  struct Lines {
    std::vector<std::unique_ptr<QTextLayout>> layouts;  // one a paragraph
    int width = 0;
    int height = 0;
  };

  Lines layOut(int width) const {
    Lines lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal y = 0, widest = 0;
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
      auto layout = std::make_unique<QTextLayout>(paragraph, font());
      layout->setTextOption(option);
      layout->beginLayout();
      for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = qMax(widest, line.naturalTextWidth());
      }
      layout->endLayout();
      lines.layouts.push_back(std::move(layout));
    }
    lines.width = qCeil(widest) + 1;
    lines.height = qCeil(y);
    return lines;
  }
};

}  // namespace

ErrorBox::ErrorBox(const QString& caption, const QString& text, QWidget* parent)
    : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent) {
  // QMessageBox would guess rich text from the message; a message is shown
  // exactly as it reads.
  setTextFormat(Qt::PlainText);
  setWindowModality(Qt::ApplicationModal);
  // QMessageBox's own label breaks lines only between words and cuts a word
  // wider than the box; ours takes its place.
  auto* own = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (own && layout()) {
    auto* label = new MessageLabel(text);
    label->setObjectName(QStringLiteral("tavrix_message_label"));
    delete layout()->replaceWidget(own, label);  // the layout item that held it
    own->hide();
  }
}

void ErrorBox::fitToText() {
  auto* label = findChild<MessageLabel*>(QStringLiteral("tavrix_message_label"));
  if (!label || !layout() || !screen()) return;
  const int screenWidth = screen()->availableGeometry().width();
  const int frame = frameGeometry().width() - geometry().width();
  const int extra = width() - label->width();
  const int wanted = qMin(label->sizeHint().width() + extra, screenWidth - frame);
  const int boxWidth = qMax(width(), wanted);
  setFixedSize(boxWidth, layout()->totalHeightForWidth(boxWidth));
}

bool ErrorBox::event(QEvent* event) {
  const bool handled = QMessageBox::event(event);
  if (event->type() == QEvent::LayoutRequest && isVisible()) fitToText();
  return handled;
}

void ErrorBox::showEvent(QShowEvent* event) {
  QMessageBox::showEvent(event);
  fitToText();
}

QString ErrorBox::clipboardText() const {
  std::vector<std::u16string> buttons;
  for (const QAbstractButton* button : this->buttons())
    buttons.push_back(button->text().toStdU16String());
  return QString::fromStdU16String(tavrix::errorBoxCopy<char16_t>(
      windowTitle().toStdU16String(), text().toStdU16String(), buttons));
}

void ErrorBox::keyPressEvent(QKeyEvent* event) {
  // Qt copies a message box with Ctrl+C on Windows only.
  if (event == QKeySequence::Copy) {
    QGuiApplication::clipboard()->setText(clipboardText());
    event->accept();
    return;
  }
  QMessageBox::keyPressEvent(event);
}

void showErrorBox(const QString& caption, const QString& text) {
  QPointer<QWidget> active = ui::ownerWindow();
  QPointer<QWidget> focus = active ? active->focusWidget() : nullptr;
  ErrorBox box(caption, text, active);
  box.exec();
  if (active) active->activateWindow();
  if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace tavrix::app
