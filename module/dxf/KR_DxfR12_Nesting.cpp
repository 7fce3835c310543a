/*
 * Constructs a part drawing through the base class, adding nothing of its own.
 */
#include "KR_DxfR12_Nesting.h"

KR_DxfR12_Nesting::KR_DxfR12_Nesting()
    : KR_DxfR12_Tovik()
{
}
