#include "KR_Model_SlabStock.h"

#include <QSignalBlocker>

KR_Model_SlabStock::KR_Model_SlabStock(QObject* pParent) : QStandardItemModel(0, COLUMN_COUNT, pParent)
{
    const QStringList headers{QStringLiteral("SKU"), QStringLiteral("MATERIAL"), QStringLiteral("COLOUR"),
                              QStringLiteral("CODE"), QStringLiteral("TEMPLATE"), QStringLiteral("LEN"),
                              QStringLiteral("WTH"), QStringLiteral("THK"), QStringLiteral("STK"),
                              QStringLiteral("RES"), QStringLiteral("QTY")};
    for (int column = 0; column < headers.size(); ++column)
        setHeaderData(column, Qt::Horizontal, headers.at(column), Qt::EditRole);
}

void KR_Model_SlabStock::func_AppendRows(const QList<QList<QStandardItem*>>& pRows)
{
    if (pRows.isEmpty())
        return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + int(pRows.size()) - 1);
    {
        // The rows' own announcements are held back: each would make every
        // sorted proxy rebuild its whole row map.
        const QSignalBlocker blocker(this);
        for (const QList<QStandardItem*>& cells : pRows)
            appendRow(cells);
    }
    endInsertRows();
}
