#ifndef KR_CHECKBOXDELEGATE_H
#define KR_CHECKBOXDELEGATE_H

#include "KR_CenterIconDelegate.h"

namespace Order
{
// Edits a true/false cell with a check box; a tick commits at once as a
// correction (ROLE_NEW).
class TQUENLOW_EXPORT KR_CheckBoxDelegate : public KR_CenterIconDelegate
{
    Q_OBJECT

public:
    explicit KR_CheckBoxDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
} // namespace Order

#endif // KR_CHECKBOXDELEGATE_H
