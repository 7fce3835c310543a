/*
 * Turns a module name into a live module object. The name is first checked to be plain; then the
 * library of that name is loaded from a folder, its func_GetLibModule entry is resolved, and the
 * entry is called with the caller's parent, app type, sub-module and database. The first step that
 * fails stops the chain, returns null and leaves its reason in pError.
 */
#include "KR_ModuleLoader.h"

#include <QDir>
#include <QLibrary>

namespace KR_ModuleLoader
{
bool func_IsPlainModuleName(const QString& pName)
{
    if (pName.isEmpty())
        return false;
    // Only ASCII letters, digits and "_" pass: "stock_2" is accepted, while "../stock", "a.b" or a
    // name with an accented letter is refused before any path is built.
    for (const QChar c : pName) {
        const ushort code = c.unicode();
        const bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
        const bool digit = code >= '0' && code <= '9';
        if (!letter && !digit && code != '_')
            return false;
    }
    return true;
}

GetLibModule func_ResolveEntry(const QString& pName, QString& pError, const QString& pFolder)
{
    if (!func_IsPlainModuleName(pName)) {
        pError = QStringLiteral("The module name '%1' is not a plain name.").arg(pName);
        return nullptr;
    }
    QLibrary library(QDir(pFolder).filePath(pName));
    if (!library.load()) {
        pError = library.errorString();
        return nullptr;
    }
    auto entry = reinterpret_cast<GetLibModule>(library.resolve("func_GetLibModule"));
    if (!entry) // Qt leaves the library's error text empty for a missing symbol
        pError = QStringLiteral("Cannot resolve symbol \"func_GetLibModule\" in %1").arg(library.fileName());
    return entry;
}

QObject* func_CreateModule(const QString& pName, QString& pError, QObject* pParent, KR_Static_NS::AppType pAppType,
                           const QString& pSubModule, const QString& pDatabase, const QString& pFolder)
{
    const GetLibModule entry = func_ResolveEntry(pName, pError, pFolder);
    if (!entry)
        return nullptr;
    // The library and its entry were found, so a null object here gets its own text rather than a
    // library error.
    QObject* object = entry(pParent, pAppType, pSubModule, pDatabase);
    if (!object)
        pError = QStringLiteral("Initialization of module %1 - failed.").arg(pName);
    return object;
}
} // namespace KR_ModuleLoader
