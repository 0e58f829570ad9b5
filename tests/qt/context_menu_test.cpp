// The log's and the edit box's context menus on a Japanese desktop: the six
// editing entries in Qt's Japanese translation, and no Redo. CTest runs it
// with LANG=ja_JP.UTF-8 and LANGUAGE=ja; the application loads the
// translation as the program does.
#include <QtTest>

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QMenu>

#include "app/application.hpp"
#include "ui/UTavrix.hpp"
#include "ui/byte_limited_edit.hpp"
#include "ui/value_prompt.hpp"

namespace {

// Qt's Japanese texts for undo, cut, copy, paste, delete and select all,
// without the "&" before the shortcut letter.
const QStringList kJapaneseEntries{QStringLiteral("元に戻す(U)"), QStringLiteral("切り取り(T)"),
                                   QStringLiteral("コピー(C)"),   QStringLiteral("貼り付け(P)"),
                                   QStringLiteral("削除"),        QStringLiteral("すべてを選択")};

// Right-clicks the box and reads the entries of the menu that pops up, as
// shown: the text before the key sequence, without the "&" marks.
QStringList menuEntries(QWidget* box) {
  auto* area = qobject_cast<QAbstractScrollArea*>(box);
  QWidget* target = area ? area->viewport() : box;
  const QPoint at = target->rect().center();
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
  QCoreApplication::sendEvent(target, &click);

  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return {QStringLiteral("no menu popped up")};
  QStringList entries;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator())
      entries.append(action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
  }
  menu->close();
  return entries;
}

}  // namespace

class ContextMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void logMenuIsInJapaneseWithoutRedo() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(menuEntries(form.Memo1), kJapaneseEntries);
  }

  void editBoxMenuIsInJapaneseWithoutRedo() {
    tavrix::ui::ValuePromptDialog dialog(QStringLiteral("1"), QStringLiteral("デ－タ = "),
                                         QStringLiteral("12"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(menuEntries(dialog.edit()), kJapaneseEntries);
  }
};

int main(int argc, char* argv[]) {
  tavrix::app::Application application(argc, argv);
  ContextMenuTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "context_menu_test.moc"
