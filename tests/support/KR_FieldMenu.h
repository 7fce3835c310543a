#ifndef KR_FIELDMENU_H
#define KR_FIELDMENU_H

// A field's own context menu, as the user works it: a right click, then an
// entry chosen in it.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace KR_FieldMenu
{
// The action of pMenu whose text is pText (without its shortcut and its '&').
inline QAction* func_Action(QMenu* pMenu, const QString& pText)
{
    for (QAction* action : pMenu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) == pText)
            return action;
    }
    return nullptr;
}

// The user opens the field's context menu with a right click and chooses
// pText in it; false when the menu does not come up, or its entry is
// missing or disabled.
inline bool func_Choose(QLineEdit* pField, const QString& pText)
{
    const QPoint at(pField->width() / 2, pField->height() / 2);
    QTest::mouseMove(pField, at);
    // The context menu event a window sends for a right click.
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, pField->mapToGlobal(at));
    QApplication::sendEvent(pField, &click);
    QMenu* menu = nullptr;
    if (!QTest::qWaitFor([&]() {
            for (QMenu* candidate : pField->findChildren<QMenu*>()) {
                if (candidate->isVisible())
                    menu = candidate;
            }
            return menu != nullptr;
        }, 10000))
        return false;
    QAction* action = func_Action(menu, pText);
    // A menu closes before the action chosen in it triggers.
    menu->close();
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}
} // namespace KR_FieldMenu

#endif // KR_FIELDMENU_H
