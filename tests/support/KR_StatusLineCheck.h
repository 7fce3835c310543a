#ifndef KR_STATUSLINECHECK_H
#define KR_STATUSLINECHECK_H

#include "KR_StatusLine.h"

#include <QLabel>
#include <QPoint>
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
} // namespace KR_StatusLineCheck

#endif // KR_STATUSLINECHECK_H
