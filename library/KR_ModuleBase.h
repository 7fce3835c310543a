#ifndef KR_MODULEBASE_H
#define KR_MODULEBASE_H

#include "KR_Library_global.h"
#include "KR_Static_NS.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// The interface through which the programs drive a module object: loading and
// unloading sequence, the module's ini file and database-held settings.
class KR_LIBRARY_EXPORT KR_ModuleBase : public QObject
{
    Q_OBJECT

public:
    // Where the answers a per-connection module prepared are sent.
    enum ExecAnswer
    {
        UNDEFINED = 0,
        TO_CLIENT_SERVER = 1,
        TO_SERVER_CLIENT = 2,
        TO_SERVER = 3,
        TO_CLIENT = 4
    };
    Q_ENUM(ExecAnswer)

    KR_ModuleBase(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType, const QString& pDatabase);
    ~KR_ModuleBase() override;

    // Handles a module command (1000 and above); returns an ExecAnswer value.
    virtual int func_ExecuteCommand(int pCommand, QByteArray& pData, int pSender);
    // Reloads the module's data after the program has been accepted again.
    virtual void func_ReloadData();
    // Builds the module's objects; pParent is the program's object or null.
    virtual bool func_InicializeModule(QObject* pParent);
    virtual bool func_ReadInitFile();
    virtual bool func_ReadSqlSettings();
    virtual bool func_SetPLCsInterface();
    virtual bool func_SetStaticSettings();
    // Loads data and starts work; asynchronous ends are reported by signal_ModuleLoaded.
    virtual bool func_InicializeData();
    // Releases the module's work; false: the module emits signal_ModuleUnloaded itself later.
    virtual bool func_UtilizeModule();

    // Reads the ini file, then builds the module.
    bool func_LoadModule(QObject* pParent);
    // Database settings, PLC interface, statics and data, stopping at the first failure.
    bool func_LoadData();
    // The last error; reading it empties it.
    QString func_GetLastError();

    QString func_ModuleName() const { return var_ModuleName; }
    KR_Static_NS::AppType func_AppType() const { return var_ModuleAppType; }
    QString func_Database() const { return var_Database; }

protected:
    QString var_ModuleName;
    KR_Static_NS::AppType var_ModuleAppType;
    QString var_Database;
    QString var_LastError;

public slots:
    void slot_UnloadModule(QString pModuleName);

signals:
    void signal_ModuleLoaded(bool pReturn);
    void signal_ModuleUnloaded(QString pModuleName);
    void signal_SendSocketData(int pCommand, QByteArray pData,
                               KR_Static_NS::DataReceivers pReceivers = KR_Static_NS::DataReceivers());
};

#endif // KR_MODULEBASE_H
