#include "TQuenlow_PrgInfo.h"

#include "KR_Item_PrgInfo.h"
#include "KR_Item_PrgInfo_Date.h"
#include "KR_Item_PrgInfo_Part.h"
#include "KR_Item_PrgInfo_Root.h"
#include "KR_Item_PrgInfo_Unit.h"

#include <QStandardItemModel>

namespace TQuenlow_NS
{
QStandardItemModel* func_CreatePrgInfoModel(QObject* pParent)
{
    auto* model = new QStandardItemModel(0, PRGINFO_COLUMNS, pParent);
    const QStringList headers{QString(), QStringLiteral("MANIFESTS"), QStringLiteral("ORDER"), QStringLiteral("PART"),
                              QStringLiteral("TYPE"), QStringLiteral("LENGHT"), QStringLiteral("WIDTH"),
                              QStringLiteral("THICK"), QStringLiteral("QTY"), QString()};
    for (int column = 0; column < PRGINFO_COLUMNS; ++column)
        model->setHeaderData(column, Qt::Horizontal, headers.at(column), Qt::EditRole);
    return model;
}

QList<QStandardItem*> func_CreatePrgInfoRow(int pItemType)
{
    const auto aligned = [](KR_Item_PrgInfo* pItem, Qt::Alignment pAlignment) {
        pItem->setData(int(pAlignment), Qt::TextAlignmentRole);
        return pItem;
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {new KR_Item_PrgInfo_Root(pItemType),
            new KR_Item_PrgInfo_Date(pItemType),
            new KR_Item_PrgInfo(pItemType),
            aligned(new KR_Item_PrgInfo_Part(pItemType), Qt::AlignCenter),
            new KR_Item_PrgInfo(pItemType),
            aligned(new KR_Item_PrgInfo_Unit(pItemType), right),
            aligned(new KR_Item_PrgInfo_Unit(pItemType), right),
            aligned(new KR_Item_PrgInfo_Unit(pItemType), right),
            aligned(new KR_Item_PrgInfo(pItemType), right),
            new KR_Item_PrgInfo(pItemType)};
}
} // namespace TQuenlow_NS
