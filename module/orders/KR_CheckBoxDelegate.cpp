/*
 * Edits a cell with a plain check box on top of the centred-icon painting. The editor is a square
 * box centred in the cell and loads the cell's ROLE_VALUE. Each change of its state is written
 * back at once as ROLE_NEW and closes the editor, so one click is one edit.
 */
#include "KR_CheckBoxDelegate.h"

#include "KR_Item_Part.h"

#include <QCheckBox>

namespace Order
{
KR_CheckBoxDelegate::KR_CheckBoxDelegate(QObject* parent)
    : KR_CenterIconDelegate(parent)
{
}

QWidget* KR_CheckBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    auto* box = new QCheckBox(parent);
    // The view commits the tick and ends the editing when the editor closes.
    connect(box, &QCheckBox::stateChanged, box, [this, box]() {
        auto* self = const_cast<KR_CheckBoxDelegate*>(this);
        emit self->commitData(box);
        emit self->closeEditor(box);
    });
    return box;
}

void KR_CheckBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QCheckBox*>(editor)) {
        // Loading the value must not fire stateChanged, which would commit and close the editor
        // before the user touches it.
        const QSignalBlocker blocker(box);
        box->setChecked(index.data(ROLE_VALUE).toBool());
    }
}

void KR_CheckBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QCheckBox*>(editor))
        model->setData(index, box->isChecked(), ROLE_NEW);
}

void KR_CheckBoxDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    Q_UNUSED(index)
    const QRect cell = option.rect;
    // Bottom minus top is one less than the height. Example: top 0, height 24, left 0, width 100
    // gives a 23-pixel square at x = (99 - 23) / 2 = 38.
    const int side = cell.bottom() - cell.top();
    editor->setGeometry(cell.left() + (cell.right() - cell.left() - side) / 2, cell.top(), side, side);
}
} // namespace Order
