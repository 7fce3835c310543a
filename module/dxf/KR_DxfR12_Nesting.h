#ifndef KR_DXFR12_NESTING_H
#define KR_DXFR12_NESTING_H

#include "KR_DxfR12_Tovik.h"

// A part drawing of the nesting screen's part cells.
class KR_DxfR12_Nesting : public KR_DxfR12_Tovik
{
    Q_OBJECT

public:
    KR_DxfR12_Nesting();
};

#endif // KR_DXFR12_NESTING_H
