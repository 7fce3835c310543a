/*
 * Module object of the server process: it reads the unit settings, reports itself loaded through a
 * queued call, and empties the SQL models when it is unloaded.
 */
#include "TovikQuenlow_CLI.h"

#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

TovikQuenlow_CLI::TovikQuenlow_CLI(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                                   const QString& pDatabase)
    : KR_ServerModuleBase(pParent, pName, pAppType, pDatabase)
{
}

bool TovikQuenlow_CLI::func_SetStaticSettings()
{
    TQuenlow_NS::func_ReadUnitSettings(true);
    return true;
}

bool TovikQuenlow_CLI::func_InicializeData()
{
    // The signal is posted to the event loop, so it is emitted only after this method has returned
    // and control gets back to the loop.
    QMetaObject::invokeMethod(this, [this]() { emit signal_ModuleLoaded(true); }, Qt::QueuedConnection);
    return true;
}

bool TovikQuenlow_CLI::func_UtilizeModule()
{
    TQuenlow_NS::func_ClearSqlModels();
    return true;
}
