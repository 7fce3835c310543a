/*
 * Supplies a QDateEdit as the editor for date cells. The view creates it through createEditor, and
 * setEditorData loads the cell's EditRole value into it. setModelData writes the chosen date back
 * under EditRole, and updateEditorGeometry lays the editor over the cell's rectangle.
 */
#include "KR_DateEditDelegate.h"

#include <QDateEdit>

KR_DateEditDelegate::KR_DateEditDelegate(QObject* parent) : QItemDelegate(parent)
{
}

QWidget* KR_DateEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& pOption,
                                           const QModelIndex& pIndex) const
{
    Q_UNUSED(pOption)
    Q_UNUSED(pIndex)
    auto* dateEdit = new QDateEdit(parent);
    dateEdit->setCalendarPopup(true);
    dateEdit->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    // With no arrow buttons, the pop-up calendar or typing is the way to change the date.
    dateEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    dateEdit->setMinimumDate(QDate(2019, 1, 1));
    return dateEdit;
}

void KR_DateEditDelegate::setEditorData(QWidget* pEditor, const QModelIndex& pIndex) const
{
    auto* dateEdit = qobject_cast<QDateEdit*>(pEditor);
    // Any other editor widget is left as it is.
    if (!dateEdit)
        return;
    dateEdit->setDate(pIndex.data(Qt::EditRole).toDate());
}

void KR_DateEditDelegate::setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& pIndex) const
{
    auto* dateEdit = qobject_cast<QDateEdit*>(pEditor);
    if (!dateEdit || !pModel)
        return;
    pModel->setData(pIndex, dateEdit->date(), Qt::EditRole);
}

void KR_DateEditDelegate::updateEditorGeometry(QWidget* pEditor, const QStyleOptionViewItem& pOption,
                                               const QModelIndex& pIndex) const
{
    Q_UNUSED(pIndex)
    pEditor->setGeometry(pOption.rect);
}
