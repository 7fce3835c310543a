/*
 * Puts a QComboBox over the edited cell: a derived class fills it through func_FillComboBox, the
 * cell's edit-role text selects its entry, and the selected entry's edit-role data goes back to
 * the model.
 */
#include "KR_ComboBoxDelegate.h"

#include <QComboBox>

KR_ComboBoxDelegate::KR_ComboBoxDelegate(QObject* parent) : QItemDelegate(parent)
{
}

QWidget* KR_ComboBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& pOption,
                                           const QModelIndex& pIndex) const
{
    Q_UNUSED(pOption)
    Q_UNUSED(pIndex)
    auto* comboBox = new QComboBox(parent);
    func_FillComboBox(comboBox);
    // Picking another entry closes the editor; the focus loss commits it.
    connect(comboBox, &QComboBox::currentTextChanged, this, [comboBox]() { comboBox->close(); });
    return comboBox;
}

void KR_ComboBoxDelegate::setEditorData(QWidget* pEditor, const QModelIndex& pIndex) const
{
    auto* comboBox = qobject_cast<QComboBox*>(pEditor);
    if (!comboBox)
        return;
    // On a list that is not editable, text that matches no entry leaves the selection as it was.
    comboBox->setCurrentText(pIndex.data(Qt::EditRole).toString());
}

void KR_ComboBoxDelegate::setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& pIndex) const
{
    auto* comboBox = qobject_cast<QComboBox*>(pEditor);
    // An editor of another kind, or a missing model, leaves the cell unchanged.
    if (!comboBox || !pModel)
        return;
    pModel->setData(pIndex, comboBox->currentData(Qt::EditRole), Qt::EditRole);
}

void KR_ComboBoxDelegate::updateEditorGeometry(QWidget* pEditor, const QStyleOptionViewItem& pOption,
                                               const QModelIndex& pIndex) const
{
    Q_UNUSED(pIndex)
    pEditor->setGeometry(pOption.rect);
}

void KR_ComboBoxDelegate::func_FillComboBox(QComboBox* pComboBox) const
{
    Q_UNUSED(pComboBox)
}
