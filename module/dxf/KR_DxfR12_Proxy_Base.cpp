/*
 * The shared proxy base stores the pack column and numbers vertical headers from 1.
 */
#include "KR_DxfR12_Proxy_Base.h"

KR_DxfR12_Proxy_Base::KR_DxfR12_Proxy_Base(QObject* pParent, int pColumn)
    : QSortFilterProxyModel(pParent)
    , var_Column(pColumn)
{
}

QVariant KR_DxfR12_Proxy_Base::headerData(int pSection, Qt::Orientation pOrientation, int pRole) const
{
    // Only vertical display headers change: row 0 shows 1, and row 4 shows 5. Every other header
    // comes from the source.
    if (pOrientation == Qt::Vertical && pRole == Qt::DisplayRole)
        return pSection + 1;
    return QSortFilterProxyModel::headerData(pSection, pOrientation, pRole);
}
