/*
 * Keeps the writer's roles (write flag, child-row flag, group code and value) in plain fields
 * beside QStandardItem's own data. Each derived cell chooses whether its text is read from the
 * value or stored apart, and which alignment it starts with. data and setData send these roles to
 * the fields and pass every other role to QStandardItem.
 */
#include "KR_Item_DxfR12.h"

#include "KR_DxfR12_AciColours.h"

KR_Item_DxfR12::KR_Item_DxfR12()
{
    // The ACI colour table is filled by the first cell built; every later cell finds it non-empty
    // and skips the fill.
    if (var_AciColours.isEmpty())
        func_FillAciColours();
}

void KR_Item_DxfR12::func_SetDefaultAlignment(Qt::Alignment pAlignment)
{
    var_DefaultAlignment = int(pAlignment);
}

void KR_Item_DxfR12::func_SetTextFromValue(bool pTextFromValue)
{
    var_TextFromValue = pTextFromValue;
}

QVariant KR_Item_DxfR12::data(int pRole) const
{
    switch (pRole) {
    case ROLE_WRITE: return var_Write;
    case ROLE_HASCHILDREN: return var_HasChildRows;
    case ROLE_CODE: return var_Code;
    case ROLE_VALUE: return var_Value;
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Base cells store no text of their own: display and edit read back the stored value, so
        // the two cannot differ.
        if (var_TextFromValue)
            return var_Value;
        return QStandardItem::data(pRole);
    case Qt::TextAlignmentRole: {
        const QVariant alignment = QStandardItem::data(pRole);
        // While no alignment is stored, the class default answers; it lives outside QStandardItem
        // until one is set in a model.
        return alignment.isValid() ? alignment : QVariant(var_DefaultAlignment);
    }
    default: return QStandardItem::data(pRole);
    }
}

void KR_Item_DxfR12::setData(const QVariant& pValue, int pRole)
{
    switch (pRole) {
    case ROLE_WRITE: var_Write = pValue.toBool(); break;
    case ROLE_HASCHILDREN: var_HasChildRows = pValue.toBool(); break;
    case ROLE_CODE: var_Code = pValue.toInt(); break;
    case Qt::DisplayRole:
    case Qt::EditRole:
    case ROLE_VALUE:
        // Text and value are set together; the text is read from the value.
        var_Value = pValue;
        // With separate text, QStandardItem stores the display copy and announces the change
        // itself; otherwise only var_Value changed, so the views are told by hand.
        if (!var_TextFromValue)
            QStandardItem::setData(pValue, Qt::DisplayRole);
        else
            emitDataChanged();
        break;
    case Qt::TextAlignmentRole:
        // A cell outside a model keeps its alignment itself (nobody is to be
        // told); once in a model QStandardItem keeps and announces it.
        if (!model() && !QStandardItem::data(pRole).isValid() && pValue.canConvert<int>()) {
            var_DefaultAlignment = pValue.toInt();
            break;
        }
        QStandardItem::setData(pValue, pRole);
        break;
    default: QStandardItem::setData(pValue, pRole); break;
    }
}
