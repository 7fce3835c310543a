#ifndef KR_STATUSLINECHECK_H
#define KR_STATUSLINECHECK_H

#include "KR_StatusLine.h"

#include <QLabel>
#include <QMainWindow>
#include <QPoint>
#include <QStatusBar>
#include <QString>
#include <QWidget>

// A status-bar label with a long text in its window, as the user sees it.
namespace KR_StatusLineCheck
{
// What the label shows: a status line what fits of its text, a plain label
// all of it.
inline QString shownText(const QLabel* pLabel)
{
    const auto* line = qobject_cast<const KR_StatusLine*>(pLabel);
    return line ? line->func_ShownText() : pLabel->text();
}

// What is wrong with pLabel, given pText, in pWindow that the user made pWidth
// px wide: the window wider than that or asking for more, the label hidden or
// without the whole text in its tooltip, its text beyond its room or the
// window, or the label not given a third of the width. Empty when all is well.
inline QString problem(const QWidget& pWindow, int pWidth, const QLabel* pLabel, const QString& pText)
{
    if (pWindow.width() != pWidth || pWindow.minimumSizeHint().width() > pWidth || pWindow.minimumWidth() > pWidth)
        return QStringLiteral("the window is %1 px wide, its least width %2 (hint %3)")
            .arg(pWindow.width())
            .arg(pWindow.minimumWidth())
            .arg(pWindow.minimumSizeHint().width());
    if (!pLabel->isVisible() || pLabel->toolTip() != pText)
        return QStringLiteral("the label is hidden or its tooltip is \"%1\"").arg(pLabel->toolTip());
    const int room = pLabel->contentsRect().width();
    const int used = pLabel->fontMetrics().horizontalAdvance(shownText(pLabel));
    const int end = pLabel->mapTo(&pWindow, QPoint(pLabel->width(), 0)).x();
    if (used > room || end > pWindow.width())
        return QStringLiteral("the label shows %1 px of text in %2 px, up to %3 px of the window")
            .arg(used)
            .arg(room)
            .arg(end);
    if (room < pWidth / 3)
        return QStringLiteral("the label has only %1 px").arg(room);
    return QString();
}

// What is wrong with the status bar of pWindow that the user made pWidth px
// wide: the window wider than that or asking for more; a widget of the bar
// beyond the window's right edge; a text of the bar beyond its room; a
// status line that shows less than its text without the whole of it in its
// tooltip, or in less than a twelfth of the window (crowded out by the
// others); a text of the program's own (a plain label) not shown whole.
// Empty when all is well.
inline QString statusBarProblem(const QMainWindow& pWindow, int pWidth)
{
    if (pWindow.width() != pWidth || pWindow.minimumSizeHint().width() > pWidth || pWindow.minimumWidth() > pWidth)
        return QStringLiteral("the window is %1 px wide, its least width %2 (hint %3)")
            .arg(pWindow.width())
            .arg(pWindow.minimumWidth())
            .arg(pWindow.minimumSizeHint().width());
    const QStatusBar* bar = pWindow.statusBar();
    for (const QWidget* widget : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!widget->isVisibleTo(&pWindow))
            continue;
        const int end = widget->mapTo(&pWindow, QPoint(widget->width(), 0)).x();
        if (end > pWidth)
            return QStringLiteral("%1 ends at %2 px").arg(widget->objectName(), QString::number(end));
    }
    for (const QLabel* label : bar->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&pWindow) || label->text().isEmpty())
            continue;
        const QString shown = shownText(label);
        const int room = label->contentsRect().width();
        const int used = label->fontMetrics().horizontalAdvance(shown);
        const int end = label->mapTo(&pWindow, QPoint(label->width(), 0)).x();
        if (used > room || end > pWidth)
            return QStringLiteral("\"%1\" shows %2 px of text in %3 px, up to %4 px of the window")
                .arg(label->text())
                .arg(used)
                .arg(room)
                .arg(end);
        if (shown != label->text() && (!qobject_cast<const KR_StatusLine*>(label) || label->toolTip() != label->text()))
            return QStringLiteral("\"%1\" shows \"%2\" with the tooltip \"%3\"").arg(label->text(), shown, label->toolTip());
        if (shown != label->text() && room < pWidth / 12)
            return QStringLiteral("\"%1\" shows \"%2\" in %3 px").arg(label->text(), shown, QString::number(room));
    }
    return QString();
}
} // namespace KR_StatusLineCheck

#endif // KR_STATUSLINECHECK_H
