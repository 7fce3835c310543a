#ifndef TOVIKQUENLOW_GUI_CNC_H
#define TOVIKQUENLOW_GUI_CNC_H

#include "TovikQuenlow_global.h"

#include "KR_ClientModuleBase.h"

// The module object of a CNC-machine terminal.
class TQUENLOW_EXPORT TovikQuenlow_GUI_CNC : public KR_ClientModuleBase
{
    Q_OBJECT

public:
    TovikQuenlow_GUI_CNC(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType, const QString& pDatabase);

    // Reads the display and imperial units into the module statics.
    bool func_SetStaticSettings() override;
    // Reports the module loaded before it returns.
    bool func_InicializeData() override;
    // Empties the lookup registry; the unload is reported at once.
    bool func_UtilizeModule() override;
};

#endif // TOVIKQUENLOW_GUI_CNC_H
