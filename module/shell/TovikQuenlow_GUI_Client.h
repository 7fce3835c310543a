#ifndef TOVIKQUENLOW_GUI_CLIENT_H
#define TOVIKQUENLOW_GUI_CLIENT_H

#include "TovikQuenlow_global.h"

#include "KR_ClientModuleBase.h"

// The module object of the office client.
class TQUENLOW_EXPORT TovikQuenlow_GUI_Client : public KR_ClientModuleBase
{
    Q_OBJECT

public:
    TovikQuenlow_GUI_Client(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType, const QString& pDatabase);

    // Reads the display, imperial and precision units into the module statics.
    bool func_SetStaticSettings() override;
    // Reports the module loaded once func_LoadData has returned.
    bool func_InicializeData() override;
    // Empties the lookup registry; the unload is reported at once.
    bool func_UtilizeModule() override;
};

#endif // TOVIKQUENLOW_GUI_CLIENT_H
