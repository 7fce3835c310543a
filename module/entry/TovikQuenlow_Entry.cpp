/*
 * Exports the library's entry point, which builds the module object for the calling program. That
 * object is the server module, a socket connection, or the office client; for a terminal it is the
 * line, CNC or info screen, chosen by sub-module.
 */
#include "TovikQuenlow_Entry.h"

#include "KR_ModuleLoader.h"
#include "TQuenlow_NS.h"
#include "TovikQuenlow_CLI.h"
#include "TovikQuenlow_CLI_Socket.h"
#include "TovikQuenlow_GUI_CNC.h"
#include "TovikQuenlow_GUI_Client.h"
#include "TovikQuenlow_GUI_Empty.h"
#include "TovikQuenlow_GUI_Info.h"
#include "TovikQuenlow_GUI_Line.h"

#include <type_traits>

// A compile-time check: a changed signature stops the build instead of breaking the loader's call.
static_assert(std::is_same_v<decltype(&func_GetLibModule), KR_ModuleLoader::GetLibModule>,
              "func_GetLibModule must match the loader's entry type");

QObject* func_GetLibModule(QObject* pParent, KR_Static_NS::AppType pAppType, QString pSubModule, QString pDatabase)
{
    // Stored in the namespace, so a later call with an empty name keeps the one set before.
    if (!pDatabase.isEmpty())
        TQuenlow_NS::var_DatabaseName = pDatabase;
    const QString name = QLatin1String(TQuenlow_NS::var_ModuleName);
    const QString database = TQuenlow_NS::var_DatabaseName;
    switch (pAppType) {
    case KR_Static_NS::CONSOLE_SERVER: return new TovikQuenlow_CLI(pParent, name, pAppType, database);
    case KR_Static_NS::CONSOLE_SOCKET: return new TovikQuenlow_CLI_Socket(pParent, name, pAppType, database);
    case KR_Static_NS::GUI_CLIENT: return new TovikQuenlow_GUI_Client(pParent, name, pAppType, database);
    case KR_Static_NS::GUI_TERMINAL:
        switch (TQuenlow_NS::func_GetSubModuleValue(pSubModule)) {
        case TQuenlow_NS::LINE: return new TovikQuenlow_GUI_Line(pParent, name, pAppType, database);
        case TQuenlow_NS::CNC: return new TovikQuenlow_GUI_CNC(pParent, name, pAppType, database);
        case TQuenlow_NS::INFO: return new TovikQuenlow_GUI_Info(pParent, name, pAppType, database);
        // An unrecognised sub-module still gets an object, the empty module, rather than null.
        default: return new TovikQuenlow_GUI_Empty(pParent, name, pAppType, database);
        }
    // Any other application type gets null.
    default: return nullptr;
    }
}
