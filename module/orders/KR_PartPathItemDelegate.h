#ifndef KR_PARTPATHITEMDELEGATE_H
#define KR_PARTPATHITEMDELEGATE_H

#include "TovikQuenlow_global.h"

#include <QColor>
#include <QStyledItemDelegate>

namespace Order
{
// The colour of a machining route (keys of TQuenlow_NS::var_OrderPaths).
TQUENLOW_EXPORT QColor func_GetPathColour(int pPathKey);

// The machining-path cell: a pill in the route's colour, and a drop-down of
// the routes the part's drawing allows.
class TQUENLOW_EXPORT KR_PartPathItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KR_PartPathItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
} // namespace Order

#endif // KR_PARTPATHITEMDELEGATE_H
