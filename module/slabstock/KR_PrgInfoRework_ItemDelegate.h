#ifndef KR_PRGINFOREWORK_ITEMDELEGATE_H
#define KR_PRGINFOREWORK_ITEMDELEGATE_H

#include "TovikQuenlow_global.h"

#include <QStyledItemDelegate>

// The first column of the program-information table: a rounded badge, red
// "REWORK" on a rework row, empty light grey otherwise.
class TQUENLOW_EXPORT KR_PrgInfoRework_ItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KR_PrgInfoRework_ItemDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The badge text of an index: "REWORK" when its role 270 is true.
    static QString func_BadgeText(const QModelIndex& pIndex);
};

#endif // KR_PRGINFOREWORK_ITEMDELEGATE_H
