#ifndef KR_STATUSSHARE_H
#define KR_STATUSSHARE_H

#include "KR_Library_global.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QStatusBar;
class QWidget;

// Shares a status bar's room among its texts when it is short of room for
// them all. Left to itself the bar takes from each of its items alike, down
// to its least width, so that a short text beside a long one loses its
// words while the long one still shows much of a path. Shared, each item
// keeps the room of its texts' words ("Scanner port … not found", "Create
// CSV: … written with …") before any of them gives more than the paths in
// it; the rest is taken from each alike as before. Where the bar cannot
// hold even the words of all, every path is "…" and the words give alike,
// each item down to its least width, so that no text (a program's name)
// loses more than the bar lacks. Where the bar has room for every text
// whole, it lays its items out as it does on its own. The items' most
// widths carry the shares; no share ever widens the bar or its window.
class KR_LIBRARY_EXPORT KR_StatusShare : public QObject
{
    Q_OBJECT

public:
    // Shares pBar's room from now on, for as long as the bar lives.
    static void func_Share(QStatusBar* pBar);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    explicit KR_StatusShare(QStatusBar* pBar);
    // Lays the shares on the bar's items, from where the bar's layout put
    // them; true when a share changed.
    bool func_Apply();
    // Holds pItem to pWidth px at most; true when that changed.
    static bool func_Hold(QWidget* pItem, int pWidth);

    QStatusBar* var_Bar;
    // The items whose most width holds a share now.
    QList<QPointer<QWidget>> var_Held;
};

#endif // KR_STATUSSHARE_H
