/*
 * Module object of a line terminal: it reads the terminal settings, emits the loaded signal
 * directly before returning, and clears the SQL models on unload.
 */
#include "TovikQuenlow_GUI_Line.h"

#include "KR_ModuleSettings.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

TovikQuenlow_GUI_Line::TovikQuenlow_GUI_Line(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                                             const QString& pDatabase)
    : KR_ClientModuleBase(pParent, pName, pAppType, pDatabase)
{
}

bool TovikQuenlow_GUI_Line::func_SetStaticSettings()
{
    KR_ModuleSettings::func_ReadSettings(KR_ModuleSettings::KIND_TERMINAL);
    return true;
}

bool TovikQuenlow_GUI_Line::func_InicializeData()
{
    // Emitted synchronously, so anything connected to it runs before func_InicializeData returns
    // true.
    emit signal_ModuleLoaded(true);
    return true;
}

bool TovikQuenlow_GUI_Line::func_UtilizeModule()
{
    TQuenlow_NS::func_ClearSqlModels();
    return true;
}
