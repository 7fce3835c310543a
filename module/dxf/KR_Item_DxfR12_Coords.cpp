/*
 * Reads start, end and centre points from the child rows, chosen by how many rows there are. Two
 * rows are start and end; three are centre, start and end; one is a centre alone. Exact points
 * take the stored values, and rounded points take what the cells show, read back as numbers.
 */
#include "KR_Item_DxfR12_Coords.h"

#include "KR_Item_DxfR12_Double.h"

KR_Item_DxfR12_Coords::KR_Item_DxfR12_Coords() = default;

QVariant KR_Item_DxfR12_Coords::data(int pRole) const
{
    if (pRole < ROLE_START || pRole > ROLE_CENTRE_ROUNDED)
        return KR_Item_DxfR12::data(pRole);
    const int rows = rowCount();
    // Example: 3 rows give start row 1, end row 2 and centre row 0; 2 rows give start 0, end 1 and
    // centre -1, which func_Point answers with the origin.
    const int startRow = rows == 2 ? 0 : (rows == 3 ? 1 : -1);
    const int endRow = rows == 2 ? 1 : (rows == 3 ? 2 : -1);
    const int centreRow = (rows == 1 || rows == 3) ? 0 : -1;
    switch (pRole) {
    case ROLE_START:
    case ROLE_START_EXACT: return func_Point(startRow, false);
    case ROLE_START_ROUNDED: return func_Point(startRow, true);
    // The angle is column 3 of the second-last row for the start and of the last row for the end;
    // fewer than two rows give 0.
    case ROLE_START_ANGLE: return rows < 2 ? 0.0 : func_Rounded(rows - 2, 3);
    case ROLE_END: return func_Point(endRow, false);
    case ROLE_END_ROUNDED: return func_Point(endRow, true);
    case ROLE_END_ANGLE: return rows < 2 ? 0.0 : func_Rounded(rows - 1, 3);
    // Only ROLE_CENTRE_ROUNDED gets here, because of the range check at the top.
    default: return func_Point(centreRow, true);
    }
}

QPointF KR_Item_DxfR12_Coords::func_Point(int pRow, bool pRounded) const
{
    if (pRow < 0)
        return QPointF(0.0, 0.0);
    if (pRounded)
        return QPointF(func_Rounded(pRow, 0), func_Rounded(pRow, 1));
    const QStandardItem* x = child(pRow, 0);
    const QStandardItem* y = child(pRow, 1);
    return QPointF(x ? x->data(ROLE_VALUE).toDouble() : 0.0, y ? y->data(ROLE_VALUE).toDouble() : 0.0);
}

double KR_Item_DxfR12_Coords::func_Rounded(int pRow, int pColumn) const
{
    const QStandardItem* cell = child(pRow, pColumn);
    if (!cell)
        return 0.0;
    // A number cell gives its cached shown value; any other cell has its display text trimmed of
    // padding blanks and parsed.
    if (const auto* number = dynamic_cast<const KR_Item_DxfR12_Double*>(cell))
        return number->func_ShownValue();
    return cell->data(Qt::DisplayRole).toString().trimmed().toDouble();
}
