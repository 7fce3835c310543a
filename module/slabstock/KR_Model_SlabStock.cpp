#include "KR_Model_SlabStock.h"

KR_Model_SlabStock::KR_Model_SlabStock(QObject* pParent) : QStandardItemModel(0, COLUMN_COUNT, pParent)
{
    const QStringList headers{QStringLiteral("SKU"), QStringLiteral("MATERIAL"), QStringLiteral("COLOUR"),
                              QStringLiteral("CODE"), QStringLiteral("TEMPLATE"), QStringLiteral("LEN"),
                              QStringLiteral("WTH"), QStringLiteral("THK"), QStringLiteral("STK"),
                              QStringLiteral("RES"), QStringLiteral("QTY")};
    for (int column = 0; column < headers.size(); ++column)
        setHeaderData(column, Qt::Horizontal, headers.at(column), Qt::EditRole);
}
