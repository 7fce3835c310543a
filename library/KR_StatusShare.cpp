#include "KR_StatusShare.h"

#include "KR_StatusLine.h"

#include <QEvent>
#include <QLayout>
#include <QSpacerItem>
#include <QStatusBar>

#include <algorithm>

namespace
{
// The layout of pLayout's tree that holds the bar's items (null when none).
QLayout* func_Row(QLayout* pLayout)
{
    if (!pLayout)
        return nullptr;
    for (int i = 0; i < pLayout->count(); ++i) {
        if (pLayout->itemAt(i)->widget())
            return pLayout;
    }
    for (int i = 0; i < pLayout->count(); ++i) {
        if (QLayout* row = func_Row(pLayout->itemAt(i)->layout()))
            return row;
    }
    return nullptr;
}

// An item of the bar that can give room: its whole width, the width of its
// texts' words (its own least width when it has no text), and its least.
struct Share
{
    QWidget* var_Item = nullptr;
    int var_Whole = 0;
    int var_Floor = 0;
    int var_Least = 0;
    int var_Width = 0;
};
} // namespace

void KR_StatusShare::func_Share(QStatusBar* pBar)
{
    if (pBar && !pBar->findChild<KR_StatusShare*>(QString(), Qt::FindDirectChildrenOnly))
        new KR_StatusShare(pBar);
}

KR_StatusShare::KR_StatusShare(QStatusBar* pBar) : QObject(pBar), var_Bar(pBar)
{
    pBar->installEventFilter(this);
}

bool KR_StatusShare::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == var_Bar && (pEvent->type() == QEvent::LayoutRequest || pEvent->type() == QEvent::Resize)
        && var_Bar->isVisible() && var_Bar->layout()) {
        // The bar lays its items out now, for the shares to follow from
        // where it put them, and again with the shares.
        QLayout* layout = var_Bar->layout();
        if (pEvent->type() == QEvent::Resize)
            layout->setGeometry(var_Bar->contentsRect());
        else
            layout->activate();
        if (func_Apply())
            layout->activate();
    }
    return QObject::eventFilter(pWatched, pEvent);
}

bool KR_StatusShare::func_Hold(QWidget* pItem, int pWidth)
{
    if (pItem->maximumWidth() == pWidth)
        return false;
    pItem->setMaximumWidth(pWidth);
    return true;
}

bool KR_StatusShare::func_Apply()
{
    QLayout* row = func_Row(var_Bar->layout());
    if (!row)
        return false;
    // The room the items that give room have, with what the others hold
    // beyond what they ask for (the bar's stretch, an item with stretch).
    QList<Share> shares;
    int room = 0;
    bool texts = false;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        const int beyond = qMax(0, item->geometry().width() - item->sizeHint().width());
        QWidget* widget = item->widget();
        if (widget && item->isEmpty())
            continue; // hidden
        if (!widget || !widget->sizeHint().isValid()) {
            room += beyond;
            continue;
        }
        const int least = qMax(widget->minimumSizeHint().width(), widget->minimumWidth());
        const int whole = qMax(widget->sizeHint().width(), least);
        // An item of a fixed width, or held to a width of its own, keeps it.
        const bool held = std::any_of(var_Held.cbegin(), var_Held.cend(),
                                      [widget](const QPointer<QWidget>& pHeld) { return pHeld == widget; });
        if (whole <= least || (!held && widget->maximumWidth() < QWIDGETSIZE_MAX)) {
            room += beyond;
            continue;
        }
        Share share;
        share.var_Item = widget;
        share.var_Whole = whole;
        share.var_Floor = whole;
        QList<KR_StatusLine*> lines = widget->findChildren<KR_StatusLine*>();
        if (auto* line = qobject_cast<KR_StatusLine*>(widget))
            lines.append(line);
        bool hasText = false;
        for (const KR_StatusLine* line : lines) {
            if (!line->isVisibleTo(var_Bar))
                continue;
            hasText = true;
            share.var_Floor -= line->sizeHint().width() - line->func_WordsWidth();
        }
        if (!hasText)
            share.var_Floor = least;
        share.var_Floor = qBound(least, share.var_Floor, whole);
        share.var_Least = least;
        texts = texts || hasText;
        room += item->geometry().width();
        shares.append(share);
    }
    int wholes = 0;
    int floors = 0;
    int most = 0;
    for (const Share& share : shares) {
        wholes += share.var_Whole;
        floors += share.var_Floor;
        most = qMax(most, share.var_Whole);
    }
    QList<QWidget*> holding;
    bool changed = false;
    if (texts && wholes > room) {
        // Each item gives alike, down to its texts' words, so that the paths
        // go before any word of any text. Short of the room for every text's
        // words too, each item holds its words (every path "…") and gives
        // alike from them, down to its least: no text loses more than the
        // bar lacks.
        const bool words = floors <= room;
        const auto top = [words](const Share& pShare) { return words ? pShare.var_Whole : pShare.var_Floor; };
        const auto bottom = [words](const Share& pShare) { return words ? pShare.var_Floor : pShare.var_Least; };
        // The least cut each item above its bottom gives alike that fits.
        int low = 0;
        int high = most;
        const auto sum = [&](int pCut) {
            int total = 0;
            for (const Share& share : shares)
                total += qMax(bottom(share), top(share) - pCut);
            return total;
        };
        while (low < high) {
            const int cut = (low + high) / 2;
            if (sum(cut) <= room)
                high = cut;
            else
                low = cut + 1;
        }
        int left = room - sum(low);
        for (Share& share : shares) {
            share.var_Width = qMax(bottom(share), top(share) - low);
            if (left > 0 && share.var_Width < top(share) && top(share) - low >= bottom(share)) {
                ++share.var_Width;
                --left;
            }
            changed = func_Hold(share.var_Item, share.var_Width) || changed;
            holding.append(share.var_Item);
        }
    }
    for (const QPointer<QWidget>& held : std::as_const(var_Held)) {
        if (held && !holding.contains(held.data()))
            changed = func_Hold(held, QWIDGETSIZE_MAX) || changed;
    }
    var_Held.clear();
    for (QWidget* widget : holding)
        var_Held.append(widget);
    return changed;
}
