/*
 * A sixteen-column table of plain cells. Only ten columns get header text; the six unnamed columns
 * have empty headers but still get a cell in every row.
 */
#include "KR_Model_NestingPart.h"

#include "KR_Item_Base.h"

KR_Model_NestingPart::KR_Model_NestingPart(QObject* parent) : QStandardItemModel(0, 16, parent)
{
    const QString none;
    setHorizontalHeaderLabels({QStringLiteral("DATE"), QStringLiteral("ORDER"), QStringLiteral("PART"), none,
                               QStringLiteral("TYPE"), QStringLiteral("SKU"), QStringLiteral("LENGHT"),
                               QStringLiteral("WIDTH"), QStringLiteral("THICK"), QStringLiteral("QTY"), none, none,
                               none, none, QStringLiteral("PATH"), none});
}

QList<QStandardItem*> KR_Model_NestingPart::func_CreateRow()
{
    QList<QStandardItem*> row;
    // Sixteen cells, matching the column count given to the constructor and the sixteen header
    // labels.
    for (int column = 0; column < 16; ++column)
        row.append(new KR_Item_Base());
    return row;
}
