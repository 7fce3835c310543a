// A GUI module for the window's tests, built as several libraries (one name
// each). It records what the window does with it in the application
// property "kr_fake_events" ("<name>:<event>") and behaves as the property
// "kr_fake_<name>" says: "now" (loaded at once, the default), "later"
// (loaded and unloaded 100 ms later), "fail" (reports a failed load),
// "init" (func_LoadModule fails), "data" (func_LoadData fails), "keep"
// (refuses the user's close).

#include "KR_ClientModuleBase.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVariant>

namespace
{
// Each callback appends an event to the shared list, and its mode decides whether the window's
// request succeeds.
class KR_FakeModule : public KR_ClientModuleBase
{
public:
    KR_FakeModule(QObject* pParent, KR_Static_NS::AppType pAppType, const QString& pDatabase)
        : KR_ClientModuleBase(pParent, QStringLiteral(KR_FAKE_NAME), pAppType, pDatabase)
    {
        record(QStringLiteral("created %1 %2").arg(int(pAppType)).arg(pDatabase));
        connect(this, &KR_ClientModuleBase::signal_FTP_Progress, this, [this](QString pFileName, qint64 pReceived, qint64 pSize) {
            record(QStringLiteral("progress %1 %2/%3").arg(pFileName).arg(pReceived).arg(pSize));
        });
    }

    // Records the command with its data as UTF-8 and returns UNDEFINED for every command.
    int func_ExecuteCommand(int pCommand, QByteArray& pData, int pSender) override
    {
        record(QStringLiteral("command %1 %2 %3").arg(pCommand).arg(QString::fromUtf8(pData)).arg(pSender));
        return UNDEFINED;
    }
    void func_ReloadData() override { record(QStringLiteral("reload")); }
    // Only mode "keep" refuses, and it records "kept open" each time it does.
    bool func_MayClose() override
    {
        if (mode() != QLatin1String("keep"))
            return true;
        record(QStringLiteral("kept open"));
        return false;
    }
    void func_ReconnectingServer(bool pConnected) override { record(QStringLiteral("reconnecting %1").arg(pConnected ? "true" : "false")); }
    bool func_ReadInitFile() override { return true; }
    bool func_ReadSqlSettings() override { return true; }
    // Records the parent's class name, or "none" without a parent. Mode "init" fails here with
    // var_LastError set.
    bool func_InicializeModule(QObject* pParent) override
    {
        record(QStringLiteral("initialize %1").arg(pParent ? pParent->metaObject()->className() : "none"));
        if (mode() == QLatin1String("init")) {
            var_LastError = QStringLiteral("no init");
            return false;
        }
        return true;
    }
    // Mode "data" fails before any signal. "later" returns true and reports success 100 ms later.
    // "fail" returns true and reports failure on the next event-loop turn, so the caller sees it
    // only after this returns. Any other mode reports success before returning.
    bool func_InicializeData() override
    {
        const QString behaviour = mode();
        if (behaviour == QLatin1String("data")) {
            var_LastError = QStringLiteral("no data");
            return false;
        }
        if (behaviour == QLatin1String("later")) {
            QTimer::singleShot(100, this, [this]() {
                record(QStringLiteral("loaded"));
                emit signal_ModuleLoaded(true);
            });
        } else if (behaviour == QLatin1String("fail")) {
            QTimer::singleShot(0, this, [this]() {
                var_LastError = QStringLiteral("load failed");
                emit signal_ModuleLoaded(false);
            });
        } else {
            record(QStringLiteral("loaded"));
            emit signal_ModuleLoaded(true);
        }
        return true;
    }
    // In mode "later" unloading is deferred: it returns false and emits signal_ModuleUnloaded 100
    // ms later. Every other mode finishes at once.
    bool func_UtilizeModule() override
    {
        record(QStringLiteral("unload"));
        if (mode() != QLatin1String("later"))
            return true;
        QTimer::singleShot(100, this, [this]() { emit signal_ModuleUnloaded(var_ModuleName); });
        return false;
    }

private:
    // With KR_FAKE_NAME "a" this reads "kr_fake_a". An unset property gives an empty string, which
    // takes every default branch ("now").
    QString mode() const { return qApp->property("kr_fake_" KR_FAKE_NAME).toString(); }
    void record(const QString& pEvent) const
    {
        // The property holds a copy, so the list is read, extended and stored back.
        QStringList events = qApp->property("kr_fake_events").toStringList();
        events << QStringLiteral(KR_FAKE_NAME ":") + pEvent;
        qApp->setProperty("kr_fake_events", events);
    }
};
} // namespace

#ifndef KR_FAKE_NO_ENTRY
// Library entry point, compiled out by KR_FAKE_NO_ENTRY. The database name "refuse" makes it
// return nullptr instead of a module.
extern "C" Q_DECL_EXPORT QObject* func_GetLibModule(QObject* pParent, KR_Static_NS::AppType pAppType, QString pSubModule,
                                                    QString pDatabase)
{
    Q_UNUSED(pSubModule)
    if (pDatabase == QLatin1String("refuse"))
        return nullptr;
    return new KR_FakeModule(pParent, pAppType, pDatabase);
}
#endif
