/*
 * Builds a seven-column item model of line type records. Each call to func_AddLType turns one
 * record's code/value pairs into a row of prefilled cells, and a cell keeps its default when its
 * code is absent from the record. Lengths under code 49 become child cells of the last column.
 * They are filled in order, but only after a code 73 count has made slots for them.
 * func_RemoveLType drops the first row whose first column displays a given name.
 */
#include "KR_DxfR12_Model_LTypes.h"

#include "KR_DxfR12_Number.h"
#include "KR_Item_DxfR12.h"

#include <algorithm>

namespace
{
constexpr int alignLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int alignRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int alignCentre = Qt::AlignHCenter | Qt::AlignVCenter;

// Makes one writable cell tagged with its group code, holding pValue as its value and aligned as
// given.
KR_Item_DxfR12* newCell(int pCode, const QVariant& pValue, int pAlignment)
{
    auto* cell = new KR_Item_DxfR12;
    cell->setData(true, KR_Item_DxfR12::ROLE_WRITE);
    cell->setData(pCode, KR_Item_DxfR12::ROLE_CODE);
    cell->setData(pValue, KR_Item_DxfR12::ROLE_VALUE);
    cell->setData(pAlignment, Qt::TextAlignmentRole);
    return cell;
}
} // namespace

KR_DxfR12_Model_LTypes::KR_DxfR12_Model_LTypes(QObject* pParent)
    : QStandardItemModel(0, 7, pParent)
{
    const QStringList headers = {QStringLiteral("LineType Name"),   QStringLiteral("Standard Flag"),
                                 QStringLiteral("Descriptive Text"), QStringLiteral("Alignment Code"),
                                 QStringLiteral("Elements Number"),  QStringLiteral("Total Lenght"),
                                 QStringLiteral("Element Lenghts")};
    setHorizontalHeaderLabels(headers);
}

void KR_DxfR12_Model_LTypes::func_AddLType(const QList<DxfPair>& pRecord)
{
    if (pRecord.isEmpty())
        return;
    QList<QStandardItem*> row;
    // Defaults follow the header order: empty name, flag 0, empty text, alignment code 65, zero
    // elements and zero length. The last cell takes code -1 because its values sit in its
    // children.
    row << newCell(2, QString(), alignLeft) << newCell(70, 0, alignCentre) << newCell(3, QString(), alignLeft)
        << newCell(72, 65, alignCentre) << newCell(73, 0, alignRight) << newCell(40, 0.0, alignRight)
        << newCell(-1, QString(), alignRight);
    row[6]->setData(true, KR_Item_DxfR12::ROLE_HASCHILDREN);

    // A pattern holds at most 12 elements in the format; more slots than the
    // record has lengths for are not made beyond that (a hostile count
    // would otherwise allocate without bound).
    qsizetype lengths = 0;
    for (const DxfPair& pair : pRecord)
        lengths += pair.var_Code == 49 ? 1 : 0;
    // For a record with three 49 pairs, at most 15 slots are made, whatever count the 73 pair
    // states.
    const qsizetype maximumSlots = 12 + lengths;

    QList<QStandardItem*> elements;
    int cursor = -1;
    for (const DxfPair& pair : pRecord) {
        switch (pair.var_Code) {
        case 2: row[0]->setData(QString::fromUtf8(pair.var_Value), Qt::EditRole); break;
        case 3: row[2]->setData(QString::fromUtf8(pair.var_Value), Qt::EditRole); break;
        case 70: row[1]->setData(pair.var_Value.toInt(), KR_Item_DxfR12::ROLE_VALUE); break;
        case 72: row[3]->setData(pair.var_Value.toInt(), KR_Item_DxfR12::ROLE_VALUE); break;
        case 73: {
            const int count = pair.var_Value.toInt();
            row[4]->setData(count, KR_Item_DxfR12::ROLE_VALUE);
            // A zero or negative count keeps any slots already made. A positive one discards them
            // and restarts the cursor, so a second 73 pair replaces the first one's slots along
            // with any lengths already stored.
            if (count > 0) {
                qDeleteAll(elements);
                elements.clear();
                for (qsizetype i = 0; i < std::min<qsizetype>(count, maximumSlots); ++i)
                    elements.append(newCell(49, 0.0, alignRight));
                cursor = 0;
            }
            break;
        }
        case 40:
            row[5]->setData(KR_DxfR12_Number::func_ToDouble(pair.var_Value), KR_Item_DxfR12::ROLE_VALUE);
            break;
        // 49 pairs that come before any positive count are dropped too, because the cursor is
        // still -1.
        case 49:
            // Lengths beyond the announced count are dropped.
            if (cursor >= 0 && cursor < elements.size())
                elements[cursor++]->setData(KR_DxfR12_Number::func_ToDouble(pair.var_Value),
                                            KR_Item_DxfR12::ROLE_VALUE);
            break;
        default: break;
        }
    }
    // Children are added only when slots exist; they form one child row whose columns are the
    // element lengths.
    if (!elements.isEmpty())
        row[6]->insertRow(0, elements);
    appendRow(row);
}

void KR_DxfR12_Model_LTypes::func_RemoveLType(const QString& pName)
{
    for (int row = 0; row < rowCount(); ++row) {
        // Matches on the displayed text and stops at the first hit, so among equal names only the
        // earliest row is removed.
        if (index(row, 0).data(Qt::DisplayRole).toString() == pName) {
            removeRow(row);
            return;
        }
    }
}
