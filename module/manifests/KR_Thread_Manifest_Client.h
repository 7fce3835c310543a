#ifndef KR_THREAD_MANIFEST_CLIENT_H
#define KR_THREAD_MANIFEST_CLIENT_H

#include "TovikQuenlow_global.h"

#include "KR_LogBound.h"
#include "KR_ManifestSnapshot.h"
#include "KR_StockLookup.h"
#include "KR_ThreadBase.h"

#include <QElapsedTimer>
#include <QFlags>
#include <QMap>

class QTimer;

namespace Manifests
{
// The office client's manifest loader ("Manifest_Client"). In a thread of its
// own it reads the manifest summary and the activity journal, keeps the last
// good reading of each, and hands the screen only what disappeared, what is
// new and what changed. The slab stock reaches it as an immutable lookup
// table, at construction and again after each stock reload.
class TQUENLOW_EXPORT KR_Thread_Manifest_Client : public KR_ThreadBase
{
    Q_OBJECT

public:
    enum LOADDATA
    {
        LOAD_MANIFESTS = 1,
        LOAD_ACTIVITY = 2
    };
    Q_DECLARE_FLAGS(LOADDATAs, LOADDATA)
    Q_FLAG(LOADDATAs)

    static const QString var_SourceConnection;
    static const QString var_ConnectionName;

    explicit KR_Thread_Manifest_Client(KR_StockLookupPtr pStock = KR_StockLookupPtr());
    ~KR_Thread_Manifest_Client() override;

    // Each gives the differences against the last good reading, or null
    // when the reading failed (the snapshot then stays).
    ManifestPack* func_LoadManifestSummary();
    ActivityPack* func_LoadActivity();

    // The raw readings, on the loader's connection; false with the error text.
    bool func_ReadSummaryRows(QList<SummaryRow>* pRows, QString* pError);
    bool func_ReadActivityRows(QList<ActivityRow>* pRows, QString* pError);

    const ManifestSnapshot& func_Manifests() const { return var_Manifests; }
    const ActivitySnapshot& func_Activity() const { return var_Activity; }

public slots:
    void slot_LoadData(Manifests::KR_Thread_Manifest_Client::LOADDATAs pLoadDatas);
    void slot_SetStockLookup(Manifests::KR_StockLookupPtr pStock);

signals:
    // The receiver owns both packs (either may be null).
    void signal_Manifests(Manifests::ManifestPack* pManifestsPack, Manifests::ActivityPack* pActivityPack);
    // The manifest summary could not be read (the database's words); sent
    // before the answer that carries no manifests for it.
    void signal_ManifestsReadFailed(QString pError);

protected:
    void func_Start() override;
    void func_Stop() override;

private:
    // A reading (pWhat: "Manifest", "Activity") that fails reload after
    // reload is said in full the first time, then counted and summed up once
    // a period; the reading that works again says how long it failed.
    void func_ReadFailed(const QString& pWhat, const QString& pError);
    void func_ReadWorks(const QString& pWhat);
    void func_WriteDueCounts();

    ManifestSnapshot var_Manifests;
    ActivitySnapshot var_Activity;
    KR_StockLookupPtr var_Stock;

    struct ReadFailures
    {
        qint64 var_Since = 0;
        qint64 var_Count = 0;
    };
    QMap<QString, ReadFailures> var_ReadFailures;
    KR_LogBound var_ReadLog;
    QElapsedTimer var_Clock;
    QTimer* var_Timer_ReadSummary = nullptr;
};
} // namespace Manifests

Q_DECLARE_OPERATORS_FOR_FLAGS(Manifests::KR_Thread_Manifest_Client::LOADDATAs)

#endif // KR_THREAD_MANIFEST_CLIENT_H
