#ifndef KR_PATHITEMDELEGATE_H
#define KR_PATHITEMDELEGATE_H

#include "KR_ItemDelegate_Rect.h"

namespace Nesting
{
// Paints a part's machining route as a box and edits it with a combo box of
// the nesting routes.
class TQUENLOW_EXPORT KR_PathItemDelegate : public KR_ItemDelegate_Rect
{
    Q_OBJECT

public:
    explicit KR_PathItemDelegate(QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
} // namespace Nesting

#endif // KR_PATHITEMDELEGATE_H
