#ifndef KR_DXFR12_STRIP_H
#define KR_DXFR12_STRIP_H

#include "KR_DxfR12.h"

// A drawing built in code for the outside nesting program: it starts with a
// fixed set of line types and layers, so that the entities added by the
// builders find their layer and the written tables are complete.
class KR_DxfR12_Strip : public KR_DxfR12
{
    Q_OBJECT

public:
    KR_DxfR12_Strip();

    void func_SetDefaultLTypes();
    void func_SetDefaultLayers();
};

#endif // KR_DXFR12_STRIP_H
