#ifndef KR_MODULELOADER_H
#define KR_MODULELOADER_H

#include "KR_Library_global.h"
#include "KR_Static.h"
#include "KR_Static_NS.h"

#include <QObject>
#include <QString>

// Loads a module library by its plain name from the modules folder and
// creates module objects through its exported func_GetLibModule.
namespace KR_ModuleLoader
{
// The exported entry of every module library.
using GetLibModule = QObject* (*)(QObject* pParent, KR_Static_NS::AppType pAppType, QString pSubModule,
                                  QString pDatabase);

// A module name is a plain name: letters, digits and "_", nothing else.
KR_LIBRARY_EXPORT bool func_IsPlainModuleName(const QString& pName);

// Loads the library pName (the platform's prefix and suffix are added) from
// pFolder and resolves func_GetLibModule. Null on failure, with pError set to
// the library's error text (or the refusal of a name that is not plain).
// The library stays loaded for the rest of the process.
KR_LIBRARY_EXPORT GetLibModule func_ResolveEntry(const QString& pName, QString& pError,
                                                 const QString& pFolder = KR_Static::var_Path_Modules);

// Resolves the entry and calls it. Null when the library or its entry is
// missing (pError: the library's error text) or when the entry gives no
// object (pError: "Initialization of module %1 - failed.").
KR_LIBRARY_EXPORT QObject* func_CreateModule(const QString& pName, QString& pError, QObject* pParent,
                                             KR_Static_NS::AppType pAppType, const QString& pSubModule,
                                             const QString& pDatabase,
                                             const QString& pFolder = KR_Static::var_Path_Modules);

// As func_CreateModule, and the object must be a T (for example
// KR_ServerModuleBase); another object is deleted and counts as no object.
template<class T>
T* func_CreateModuleAs(const QString& pName, QString& pError, QObject* pParent, KR_Static_NS::AppType pAppType,
                       const QString& pSubModule, const QString& pDatabase,
                       const QString& pFolder = KR_Static::var_Path_Modules)
{
    QObject* object = func_CreateModule(pName, pError, pParent, pAppType, pSubModule, pDatabase, pFolder);
    if (!object)
        return nullptr;
    T* module = qobject_cast<T*>(object);
    if (!module) {
        delete object;
        pError = QStringLiteral("Initialization of module %1 - failed.").arg(pName);
    }
    return module;
}
} // namespace KR_ModuleLoader

#endif // KR_MODULELOADER_H
