/*
 * Runs a module's load and unload sequences for the programs that host it. func_LoadModule reads
 * the module's ini file into the shared settings registry, then calls the virtual initialisation.
 * func_LoadData chains database settings, PLC interface, statics and data, and stops at the first
 * step that returns false. A failing step may leave its reason in var_LastError, which
 * func_GetLastError hands out once. slot_UnloadModule acts only on its own module's name and
 * announces the unload only when func_UtilizeModule returns true.
 */
#include "KR_ModuleBase.h"

#include "KR_Logging.h"
#include "KR_Static.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

KR_ModuleBase::KR_ModuleBase(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                             const QString& pDatabase)
    : QObject(pParent),
      var_ModuleName(pName),
      var_ModuleAppType(pAppType),
      var_Database(pDatabase),
      var_LastError(QLatin1String(""))
{
}

KR_ModuleBase::~KR_ModuleBase()
{
    // The module's settings object goes with it (a child of the module): the
    // registry of settings no longer names it, so nothing reaches it after,
    // such as the removal of every settings object at a server's end.
    const auto entry = KR_Static::var_Settings.find(var_ModuleName);
    // Erased only when the entry is this module's own child, so an entry under the same name held
    // by another object stays.
    if (entry != KR_Static::var_Settings.end() && entry.value() && entry.value()->parent() == this)
        KR_Static::var_Settings.erase(entry);
}

int KR_ModuleBase::func_ExecuteCommand(int pCommand, QByteArray& pData, int pSender)
{
    Q_UNUSED(pCommand)
    Q_UNUSED(pData)
    Q_UNUSED(pSender)
    return UNDEFINED;
}

void KR_ModuleBase::func_ReloadData() {}

bool KR_ModuleBase::func_InicializeModule(QObject* pParent)
{
    Q_UNUSED(pParent)
    return true;
}

bool KR_ModuleBase::func_ReadInitFile()
{
    // For a module named "Alarm" this is "Module_Settings_Alarm.ini" in var_Path_Settings.
    const QString fileName = QStringLiteral("Module_Settings_%1.ini").arg(var_ModuleName);
    const QString path = QStringLiteral("%1/%2").arg(KR_Static::var_Path_Settings, fileName);
    const QFileInfo info(path);
    // A directory of that name fails as a missing file does.
    if (!info.exists() || !info.isFile()) {
        var_LastError = QStringLiteral("The '%1' file doesn't exist.").arg(fileName);
        return false;
    }
    // Parented to the module, so it is deleted with it; the destructor removes this entry from the
    // registry.
    QSettings* settings = new QSettings(path, QSettings::IniFormat, this);
    KR_Static::var_Settings.insert(var_ModuleName, settings);
    return true;
}

bool KR_ModuleBase::func_ReadSqlSettings()
{
    // Looks up the named connection without opening it; the open is done, and checked, just below.
    QSqlDatabase database = QSqlDatabase::database(QStringLiteral("MySQL_Settings"), false);
    if (!database.open()) {
        var_LastError = database.lastError().text();
        return false;
    }
    QMap<QString, QString> values;
    {
        QSqlQuery query(database);
        // var_Database is put into the query text as the schema the view is read from.
        if (!query.exec(QStringLiteral("SELECT * FROM %1.view_module_settings").arg(var_Database))) {
            var_LastError = query.lastError().text();
            // The connection is closed on failure as well as on success.
            query.finish();
            database.close();
            return false;
        }
        // The columns are found by name once; when one is absent, its index is -1 and its values
        // read as empty strings.
        const int keyColumn = query.record().indexOf(QStringLiteral("KEY"));
        const int valueColumn = query.record().indexOf(QStringLiteral("VALUE"));
        // A later row with the same KEY replaces an earlier one.
        while (query.next())
            values.insert(query.value(keyColumn).toString(), query.value(valueColumn).toString());
    }
    database.close();
    QMap<QString, QVariant> keyed;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        keyed.insert(QStringLiteral("%1/%2").arg(var_ModuleName, it.key()), it.value());
    KR_Static::var_SqlSettings.insert(keyed);
    return true;
}

bool KR_ModuleBase::func_SetPLCsInterface() { return true; }

bool KR_ModuleBase::func_SetStaticSettings() { return true; }

bool KR_ModuleBase::func_InicializeData() { return true; }

bool KR_ModuleBase::func_UtilizeModule() { return true; }

bool KR_ModuleBase::func_LoadModule(QObject* pParent)
{
    // Console socket programs write no load line.
    if (var_ModuleAppType != KR_Static_NS::CONSOLE_SOCKET)
        qCInfo(logInfo).noquote() << QStringLiteral("<=> Module '%1' is being loaded...").arg(var_ModuleName);
    if (!func_ReadInitFile())
        return false;
    return func_InicializeModule(pParent);
}

bool KR_ModuleBase::func_LoadData()
{
    // The && chain stops at the first false; the base steps always return true.
    return func_ReadSqlSettings() && func_SetPLCsInterface() && func_SetStaticSettings() && func_InicializeData();
}

QString KR_ModuleBase::func_GetLastError()
{
    const QString error = var_LastError;
    // Reading clears the error, so a second call returns an empty string.
    var_LastError = QLatin1String("");
    return error;
}

void KR_ModuleBase::slot_UnloadModule(QString pModuleName)
{
    // Every module may receive this slot; each one ignores the names of the others.
    if (pModuleName != var_ModuleName)
        return;
    if (var_ModuleAppType != KR_Static_NS::CONSOLE_SOCKET)
        qCInfo(logInfo).noquote() << QStringLiteral("<=> Module '%1' is being unloaded...").arg(var_ModuleName);
    // On false the signal is not sent here; the module sends signal_ModuleUnloaded itself once its
    // release ends.
    if (!func_UtilizeModule())
        return;
    emit signal_ModuleUnloaded(var_ModuleName);
}
