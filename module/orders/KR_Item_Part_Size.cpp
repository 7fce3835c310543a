/*
 * Size cell that formats its winning source value as a number at the order precision.
 */
#include "KR_Item_Part_Size.h"

#include "TQuenlow_NS.h"

namespace Order
{
KR_Item_Part_Size::KR_Item_Part_Size(int pColumn)
    : KR_Item_Part(pColumn)
{
    // Column 5 is centred; the other sizes are right-aligned.
    const int alignment = pColumn == 5 ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    setData(alignment, Qt::TextAlignmentRole);
}

QVariant KR_Item_Part_Size::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QString text = func_SourceDisplay().toString();
        // No value shows empty rather than zero; a text that is not a number converts to 0.
        if (text.isEmpty())
            return QString();
        return TQuenlow_NS::func_NumberToText(text.toDouble(), TQuenlow_NS::var_PrecisionOrder);
    }
    return KR_Item_Part::data(role);
}
} // namespace Order
