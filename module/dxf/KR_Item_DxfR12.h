#ifndef KR_ITEM_DXFR12_H
#define KR_ITEM_DXFR12_H

#include <QStandardItem>
#include <QVariant>

// A cell of the drawing tables: beside its text it keeps the DXF group code
// and value the writer needs, whether the writer writes it and whether the
// writer descends into its child rows.
class KR_Item_DxfR12 : public QStandardItem
{
public:
    enum Roles
    {
        ROLE_WRITE = Qt::UserRole + 1,
        ROLE_HASCHILDREN = Qt::UserRole + 2,
        ROLE_CODE = Qt::UserRole + 3,
        ROLE_VALUE = Qt::UserRole + 4
    };

    KR_Item_DxfR12();

    QVariant data(int pRole = Qt::UserRole + 1) const override;
    void setData(const QVariant& pValue, int pRole = Qt::UserRole + 1) override;

protected:
    // The alignment a cell of the class starts with; an alignment set later
    // is kept by QStandardItem.
    void func_SetDefaultAlignment(Qt::Alignment pAlignment);
    // Cells whose text is not their value keep the text in QStandardItem.
    void func_SetTextFromValue(bool pTextFromValue);

    bool var_Write = false;
    bool var_HasChildRows = false;
    qint32 var_Code = -1;
    QVariant var_Value;

private:
    // Text and value of a base cell are one: the text is the value.
    bool var_TextFromValue = true;
    int var_DefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;
};

#endif // KR_ITEM_DXFR12_H
