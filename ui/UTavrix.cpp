#include "ui/UTavrix.hpp"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

#include <string>
#include <vector>

#include "frontend/form_description.hpp"
#include "frontend/program_texts.hpp"
#include "frontend/run_entry.hpp"
#include "ui/handler_guard.hpp"
#include "ui/japanese_font.hpp"
#include "ui/layout_scaling.hpp"
#include "ui/utf16_view.hpp"
#include "ui/value_prompt.hpp"

TForm1* Form1 = nullptr;

namespace {

using tavrix::ui::FormButton;
using tavrix::ui::LogMemo;

using tavrix::frontend::kScrollStep;
using tavrix::ui::fromUtf16;
namespace texts = tavrix::frontend::texts;

// A control's place as Qt takes it.
constexpr QRect toQRect(const tavrix::frontend::Rect& r) {
  return QRect(r.left, r.top, r.width, r.height);
}

// The window's outer position and size, frame and title bar included.
constexpr QRect outerGeometry() {
  return toQRect(tavrix::frontend::kForm1OuterGeometry);
}

// What a run needs: value prompts over the window, and the log.
class FormPort final : public tavrix::frontend::RunPort {
 public:
  explicit FormPort(LogMemo* log) : log_(log) {}

  std::u16string prompt(std::u16string_view caption, std::u16string_view prompt,
                        std::u16string_view defaultText) override {
    return tavrix::ui::valuePrompt(fromUtf16(caption), fromUtf16(prompt), fromUtf16(defaultText))
        .toStdU16String();
  }

  void appendReport(const std::vector<std::u16string>& lines) override {
    QStringList converted;
    converted.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::u16string& line : lines) converted.append(fromUtf16(line));
    log_->appendLines(converted);
  }

 private:
  LogMemo* log_;
};

// Qt presents a scroll area to screen readers as a plain pane; the main
// window is one, and is presented as what it is, a window with its title.
QAccessibleInterface* mainWindowAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String(TForm1::staticMetaObject.className()) && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  return nullptr;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QScrollArea(parent) {
  static const bool accessibleAsWindow = (QAccessible::installFactory(&mainWindowAccessible), true);
  Q_UNUSED(accessibleAsWindow);
  setWindowTitle(fromUtf16(texts::kFormCaption));
  move(outerGeometry().topLeft());
  // Without a window manager there is no frame and this is the outer size;
  // with one, fitOuterSizeToFrame corrects it once the frame is known.
  resize(outerGeometry().size());

  // The font's height follows the screen's dpi, and the layout follows the
  // height of the font actually obtained.
  const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
  const int dpi = shownOn ? qRound(shownOn->logicalDotsPerInchY()) : tavrix::ui::kDesignDpi;
  QFont font = tavrix::ui::designFace();
  font.setPixelSize(-tavrix::ui::scaledFontHeight(dpi));
  setFont(font);
  const int textHeight = QFontMetrics(font).height();

  // The controls keep their places whatever the window's size; when the
  // window is smaller than they need, its whole content scrolls.
  auto* content = new QWidget;
  Memo1 = new LogMemo(content);
  Memo1->setPlainText(fromUtf16(texts::kMemo1Text));
  GOButton = new FormButton(fromUtf16(texts::kGoCaption), content);
  CloseButton = new FormButton(fromUtf16(texts::kCloseCaption), content);
  QRect extent;
  const std::pair<QWidget*, QRect> places[] = {
      {Memo1, toQRect(tavrix::frontend::kMemo1Geometry)},
      {GOButton, toQRect(tavrix::frontend::kGOButtonGeometry)},
      {CloseButton, toQRect(tavrix::frontend::kCloseButtonGeometry)}};
  for (const auto& [control, designed] : places) {
    control->setGeometry(tavrix::ui::scaledGeometry(designed, textHeight));
    extent |= control->geometry();
  }
  content->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
  setTabOrder(Memo1, GOButton);
  setTabOrder(GOButton, CloseButton);
  // The buttons' accessible names are their captions, as Qt gives them.
  GOButton->setAccessibleDescription(fromUtf16(texts::kGoDescription));
  CloseButton->setAccessibleDescription(fromUtf16(texts::kCloseDescription));

  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  viewport()->setFocusPolicy(Qt::NoFocus);
  content->setAutoFillBackground(true);
  setWidgetResizable(true);
  setWidget(content);
  horizontalScrollBar()->setSingleStep(kScrollStep);
  verticalScrollBar()->setSingleStep(kScrollStep);

  // The first control in focus order takes the focus when the window first
  // becomes active; from then on Qt gives the window's last focused control
  // the focus back each time.
  Memo1->setFocus();

  connect(GOButton, &QPushButton::clicked, this,
          [this] { tavrix::ui::guarded(GOButton, [this] { GOButtonClick(GOButton); }); });
  connect(CloseButton, &QPushButton::clicked, this,
          [this] { tavrix::ui::guarded(CloseButton, [this] { CloseButtonClick(CloseButton); }); });

  // Construction is complete here (the class is final), which is when the
  // window's creation handler runs.
  tavrix::ui::guarded(this, [this] { FormCreate(this); });
}

void TForm1::CloseButtonClick(QObject* /*Sender*/) {
  close();
}

void TForm1::GOButtonClick(QObject* /*Sender*/) {
  FormPort port(Memo1);
  tavrix::frontend::runStatistics(port);
}

void TForm1::FormCreate(QObject* /*Sender*/) {
  Memo1->clear();
  Memo1->appendLine(fromUtf16(texts::kGreeting));
}

// Every way of closing the main window ends the program, without a question.
void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  QCoreApplication::quit();
}

bool TForm1::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowActivate:
      if (!outerSizeFitted_ && isVisible()) fitOuterSizeToFrame();
      break;
    default:
      break;
  }
  return QScrollArea::event(event);
}

// resize() sizes the client area, and a window manager reports the frame only
// after the window is first shown: once it has, the client area is made
// smaller by the frame so that the outer size is the stored one.
void TForm1::fitOuterSizeToFrame() {
  const QSize frame = frameGeometry().size() - size();
  if (frame.isNull()) return;
  outerSizeFitted_ = true;
  resize(outerGeometry().size() - frame);
}
