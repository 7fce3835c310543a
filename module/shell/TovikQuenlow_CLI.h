#ifndef TOVIKQUENLOW_CLI_H
#define TOVIKQUENLOW_CLI_H

#include "TovikQuenlow_global.h"

#include "KR_ServerModuleBase.h"

// The module object of the server process (one per server).
class TQUENLOW_EXPORT TovikQuenlow_CLI : public KR_ServerModuleBase
{
    Q_OBJECT

public:
    TovikQuenlow_CLI(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType, const QString& pDatabase);

    // Reads the display, imperial and precision units into the module statics.
    bool func_SetStaticSettings() override;
    // Reports the module loaded once func_LoadData has returned.
    bool func_InicializeData() override;
    // Empties the lookup registry; the unload is reported at once.
    bool func_UtilizeModule() override;
};

#endif // TOVIKQUENLOW_CLI_H
