/*
 * Builds the six-column extra upstand table and brackets its changes with signals.
 * func_BeginUpdate and func_Clear announce a start, and func_EndUpdate announces the end and then
 * whether any rows remain.
 */
#include "KR_Model_ExtraUpstands.h"

#include "KR_Item_Size.h"
#include "KR_NestingItem_Added.h"

KR_Model_ExtraUpstands::KR_Model_ExtraUpstands(QObject* parent) : QStandardItemModel(0, 6, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("SKU"), QStringLiteral("COLOUR"), QStringLiteral("LENGHT"),
                               QStringLiteral("WIDTH"), QStringLiteral("THICK"), QString()});
}

QList<QStandardItem*> KR_Model_ExtraUpstands::func_CreateRow()
{
    // Cells follow the header order: two plain cells for SKU and colour, three size cells for
    // length, width and thickness, then the added flag.
    return {new KR_Item_Base(), new KR_Item_Base(), new KR_Item_Size(),
            new KR_Item_Size(), new KR_Item_Size(), new Nesting::KR_Item_Added()};
}

void KR_Model_ExtraUpstands::func_BeginUpdate() { emit signal_UpdateModel(true); }

void KR_Model_ExtraUpstands::func_EndUpdate()
{
    emit signal_UpdateModel(false);
    emit signal_ModelIsNotEmpty(rowCount() != 0);
}

void KR_Model_ExtraUpstands::func_Clear()
{
    emit signal_UpdateModel(true);
    removeRows(0, rowCount());
    func_EndUpdate();
}
