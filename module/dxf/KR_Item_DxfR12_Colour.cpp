#include "KR_Item_DxfR12_Colour.h"

#include "KR_DxfR12_AciColours.h"

#include <QBrush>

#include <array>
#include <cstdlib>

namespace
{
// One shared brush per colour number: cells copy them without allocating.
const QBrush& brushOf(int pNumber)
{
    static const std::array<QBrush, 256> brushes = []() {
        std::array<QBrush, 256> all;
        for (int number = 0; number < 256; ++number)
            all[size_t(number)] = QBrush(func_GetAciColour(number));
        return all;
    }();
    return brushes[size_t(pNumber)];
}

const QBrush& whiteBrush()
{
    static const QBrush brush(Qt::white);
    return brush;
}
} // namespace

KR_Item_DxfR12_Colour::KR_Item_DxfR12_Colour()
{
    func_SetDefaultAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    func_SetTextFromValue(false);
}

QVariant KR_Item_DxfR12_Colour::data(int pRole) const
{
    // The number's magnitude on its colour, in white, as long as the cell
    // holds a number; the looks are derived, not stored.
    switch (pRole) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (var_Value.isValid())
            return std::abs(var_Value.toInt());
        break;
    case Qt::BackgroundRole:
        if (var_Value.isValid())
            return brushOf(std::abs(var_Value.toInt()));
        break;
    case Qt::ForegroundRole: {
        const QVariant stored = QStandardItem::data(pRole);
        return stored.isValid() ? stored : QVariant(whiteBrush());
    }
    default: break;
    }
    return KR_Item_DxfR12::data(pRole);
}

void KR_Item_DxfR12_Colour::setData(const QVariant& pValue, int pRole)
{
    if (pRole != Qt::DisplayRole && pRole != Qt::EditRole && pRole != ROLE_VALUE) {
        KR_Item_DxfR12::setData(pValue, pRole);
        return;
    }
    const int number = pValue.toInt();
    if (number < -255 || number > 255)
        return;
    var_Value = number;
    emitDataChanged();
}
