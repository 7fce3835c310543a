#ifndef KR_CICONDELEGATE_H
#define KR_CICONDELEGATE_H

#include "TovikQuenlow_global.h"

#include <QStyledItemDelegate>

namespace Nesting
{
// Paints a cell's decoration icon centred in the cell.
class TQUENLOW_EXPORT KR_CIconDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KR_CIconDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
} // namespace Nesting

#endif // KR_CICONDELEGATE_H
