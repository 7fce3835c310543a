/*
 * Module object of the office client: it reads the office client settings and reports itself
 * loaded through a queued call. On unload it clears the SQL models and then resets the order
 * icons.
 */
#include "TovikQuenlow_GUI_Client.h"

#include "KR_ModuleSettings.h"
#include "KR_OrderIcons.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

TovikQuenlow_GUI_Client::TovikQuenlow_GUI_Client(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                                                 const QString& pDatabase)
    : KR_ClientModuleBase(pParent, pName, pAppType, pDatabase)
{
}

bool TovikQuenlow_GUI_Client::func_SetStaticSettings()
{
    KR_ModuleSettings::func_ReadSettings(KR_ModuleSettings::KIND_OFFICE_CLIENT);
    return true;
}

bool TovikQuenlow_GUI_Client::func_InicializeData()
{
    // Queued, so the signal comes only once the event loop runs again after this method has
    // returned.
    QMetaObject::invokeMethod(this, [this]() { emit signal_ModuleLoaded(true); }, Qt::QueuedConnection);
    return true;
}

bool TovikQuenlow_GUI_Client::func_UtilizeModule()
{
    TQuenlow_NS::func_ClearSqlModels();
    Order::func_ResetOrderIcons();
    return true;
}
