/*
 * Module object of an info terminal: it reads the terminal settings, emits the loaded signal
 * directly before returning, and clears the SQL models on unload.
 */
#include "TovikQuenlow_GUI_Info.h"

#include "KR_ModuleSettings.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

TovikQuenlow_GUI_Info::TovikQuenlow_GUI_Info(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                                             const QString& pDatabase)
    : KR_ClientModuleBase(pParent, pName, pAppType, pDatabase)
{
}

bool TovikQuenlow_GUI_Info::func_SetStaticSettings()
{
    KR_ModuleSettings::func_ReadSettings(KR_ModuleSettings::KIND_TERMINAL);
    return true;
}

bool TovikQuenlow_GUI_Info::func_InicializeData()
{
    // Emitted synchronously, so anything connected to it runs before func_InicializeData returns
    // true.
    emit signal_ModuleLoaded(true);
    return true;
}

bool TovikQuenlow_GUI_Info::func_UtilizeModule()
{
    TQuenlow_NS::func_ClearSqlModels();
    return true;
}
