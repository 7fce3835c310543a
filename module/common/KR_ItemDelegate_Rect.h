#ifndef KR_ITEMDELEGATE_RECT_H
#define KR_ITEMDELEGATE_RECT_H

#include "TovikQuenlow_global.h"

#include <QStyledItemDelegate>

// Paints an item as a row of rounded, framed boxes from the item's box roles
// (texts, colours, stretching box; see KR_Item_Base) and sizes it.
class TQUENLOW_EXPORT KR_ItemDelegate_Rect : public QStyledItemDelegate
{
    Q_OBJECT

public:
    KR_ItemDelegate_Rect(QObject* parent, bool pFill, int pMinChars);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Fill the boxes with their light tint also when the row is not selected.
    bool var_Fill;
    // The smallest box width, in letters "O" of the option's font.
    int var_MinChars;

private:
    int func_MinimumWidth(const QFontMetrics& pMetrics) const;
};

#endif // KR_ITEMDELEGATE_RECT_H
