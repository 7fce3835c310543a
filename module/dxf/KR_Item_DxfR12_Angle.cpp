#include "KR_Item_DxfR12_Angle.h"

#include "KR_ModuleSettings.h"

KR_Item_DxfR12_Angle::KR_Item_DxfR12_Angle() = default;

QVariant KR_Item_DxfR12_Angle::data(int pRole) const
{
    // The formatting of a number cell, with the tangency precision.
    return KR_Item_DxfR12_Double::data(pRole);
}

double KR_Item_DxfR12_Angle::func_Precision() const
{
    return TQuenlow_NS::func_DxfTangencyPrecision();
}
