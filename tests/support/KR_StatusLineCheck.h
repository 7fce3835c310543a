#ifndef KR_STATUSLINECHECK_H
#define KR_STATUSLINECHECK_H

#include "KR_StatusLine.h"

#include <QLabel>
#include <QLayout>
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
// window, or the label that shows less than its text not given a third of
// the width. Empty when all is well.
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
    if (shownText(pLabel) != pText && room < pWidth / 3)
        return QStringLiteral("the label has only %1 px").arg(room);
    return QString();
}

// The layout of pLayout's tree that holds pWidget itself (null when none).
inline const QLayout* layoutHolding(const QLayout* pLayout, const QWidget* pWidget)
{
    if (!pLayout)
        return nullptr;
    if (pLayout->indexOf(pWidget) >= 0)
        return pLayout;
    for (int i = 0; i < pLayout->count(); ++i) {
        if (const QLayout* found = layoutHolding(pLayout->itemAt(i)->layout(), pWidget))
            return found;
    }
    return nullptr;
}

// Why pLine, a status line of pBar that shows less than its text, had room
// it was not given: it asks for less than its whole text; it, or a widget
// within the bar's item that holds it, is kept below what it asks for by its
// own most width; or the bar gives room away (to its stretch, or to an item
// wider than it asks for). A box layout gives its items without stretch
// their size hints before it gives an item with stretch more than its least
// width, and when those hints do not fit it takes from each of them alike
// (down to its least width) and leaves each item with stretch at its least:
// so while a line is cut for want of room, no item of the bar is wider than
// its size hint. Empty when the line is cut only because its bar is short.
inline QString roomKeptFrom(const QStatusBar* pBar, const KR_StatusLine* pLine)
{
    const QWidget* item = pLine; // what of it is the bar's own
    for (const QWidget* widget = pLine; widget && widget != pBar; widget = widget->parentWidget()) {
        // The bar's own item may be held to its share of a bar short of room.
        if (widget->parentWidget() != pBar && widget->width() >= widget->maximumWidth()
            && widget->width() < widget->sizeHint().width())
            return QStringLiteral("\"%1\" is cut in %2, held at its most width %3 px of the %4 px it asks for")
                .arg(pLine->text(), widget->objectName())
                .arg(widget->maximumWidth())
                .arg(widget->sizeHint().width());
        item = widget;
    }
    const QLayout* row = layoutHolding(pBar->layout(), item);
    if (!row)
        return QStringLiteral("\"%1\" is not in its bar's layout").arg(pLine->text());
    for (int i = 0; i < row->count(); ++i) {
        const QLayoutItem* other = row->itemAt(i);
        if (other->widget() && other->isEmpty())
            continue; // hidden
        if (other->geometry().width() > other->sizeHint().width())
            return QStringLiteral("\"%1\" is cut while %2 has %3 px where it asks for %4")
                .arg(pLine->text(),
                     other->widget() ? QString::fromLatin1(other->widget()->metaObject()->className())
                                     : QStringLiteral("the bar's stretch"))
                .arg(other->geometry().width())
                .arg(other->sizeHint().width());
    }
    const int around = pLine->width() - pLine->contentsRect().width() + 2 * pLine->margin();
    const int whole = pLine->fontMetrics().horizontalAdvance(pLine->text()) + around;
    if (pLine->sizeHint().width() < whole)
        return QStringLiteral("\"%1\" asks for %2 px of the %3 px its text needs")
            .arg(pLine->text())
            .arg(pLine->sizeHint().width())
            .arg(whole);
    return QString();
}

// What is wrong with the status bar of pWindow that the user made pWidth px
// wide: the window wider than that or asking for more; a widget of the bar
// beyond the window's right edge; a text of the bar beyond its room; a
// status line that shows less than its text without the whole of it in its
// tooltip, or while its bar had room for more (roomKeptFrom); a text of the
// program's own (a plain label) not shown whole. Empty when all is well.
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
        if (const auto* line = qobject_cast<const KR_StatusLine*>(label); line && shown != label->text()) {
            const QString kept = roomKeptFrom(bar, line);
            if (!kept.isEmpty())
                return kept;
        }
    }
    return QString();
}
} // namespace KR_StatusLineCheck

#endif // KR_STATUSLINECHECK_H
