#ifndef KR_CENTERICONDELEGATE_H
#define KR_CENTERICONDELEGATE_H

#include "TovikQuenlow_global.h"

#include <QStyledItemDelegate>

namespace Order
{
// Draws the cell as usual but without its icon, then the icon centred in it.
class TQUENLOW_EXPORT KR_CenterIconDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KR_CenterIconDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
} // namespace Order

#endif // KR_CENTERICONDELEGATE_H
