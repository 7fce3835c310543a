#ifndef KR_MANIFESTSNAPSHOT_H
#define KR_MANIFESTSNAPSHOT_H

#include "TovikQuenlow_global.h"

#include "KR_Manifests.h"
#include "KR_StockLookup.h"
#include "TQuenlow_Manifests.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

// The records of the manifest loader's snapshots and packs, and the pure
// functions that build a snapshot from the views' rows and compare two.
namespace Manifests
{
struct ManifestPart
{
    QString var_SKU;
    QString var_Material;
    QString var_Colour;
    QString var_ColourCode;
    QString var_Type;
    PartStatus var_Status = PS_UNKNOWN;
    QString var_Slab;
    double var_Lenght = 0;
    double var_Width = 0;
    double var_Thick = 0;
    InBackup var_Flag = EIB_NEW;
};

struct ManifestOrder
{
    ManifestOrder() = default;
    // A copy without parts.
    static ManifestOrder func_WithoutParts(const ManifestOrder& pOrder);

    OrderStatus var_Status = OS_UNKNOWN;
    QStringList var_Materials;
    QStringList var_Colours;
    QStringList var_ColourCodes;
    QStringList var_SKUs;
    QStringList var_Thicknesses;
    bool var_IsOrder = true;
    bool var_HasRework = false;
    int var_PartsQty = 0;
    int var_PartsState = 0;
    int var_NestingState = 0;
    QList<QSize> var_FreeSizes;
    QList<QSize> var_NestedSizes;
    OrderSuspend var_Suspend = OSP_NONE;
    QString var_SuspendUser;
    QString var_SuspendDetails;
    QDateTime var_SuspendTime;
    InBackup var_Flag = EIB_NEW;
    QMap<QString, ManifestPart> var_Parts;
};

struct ManifestDate
{
    int var_OrdersQty = 0;
    InBackup var_Flag = EIB_NEW;
    QMap<QString, ManifestOrder> var_Orders;
};

struct ActivityPart
{
    QString var_User;
    JobType var_Job = JT_NONE;
    QDateTime var_Time;
    InBackup var_Flag = EIB_NEW;
};

struct ActivityOrder
{
    static ActivityOrder func_WithoutParts(const ActivityOrder& pOrder);

    QStringList var_Users;
    JobType var_Job = JT_NONE;
    QDateTime var_Time;
    InBackup var_Flag = EIB_NEW;
    QMap<QString, ActivityPart> var_Parts;
};

struct ActivityDate
{
    InBackup var_Flag = EIB_NEW;
    QMap<QString, ActivityOrder> var_Orders;
};

using ManifestSnapshot = QMap<QDate, ManifestDate>;
using ActivitySnapshot = QMap<QDate, ActivityDate>;

struct ManifestPack
{
    Nesting::KR_MAP_MANIFESTS var_Removed;
    ManifestSnapshot var_Added;
    ManifestSnapshot var_Changed;
};

struct ActivityPack
{
    Nesting::KR_MAP_MANIFESTS var_Removed;
    ActivitySnapshot var_Added;
    ActivitySnapshot var_Changed;
};

// One row of the manifest summary view, texts as read.
struct SummaryRow
{
    QDate var_Manifest;
    QString var_Order;
    QString var_Part;
    QString var_SKU;
    QString var_Type;
    bool var_IsOrder = true;
    double var_Lenght = 0;
    double var_Width = 0;
    double var_Thick = 0;
    QString var_MinixColours;
    QString var_Slab;
    QString var_OrderStatus;
    QString var_PartStatus;
    QString var_SuspendStatus;
    QString var_SuspendUser;
    QString var_SuspendDetails;
    QDateTime var_SuspendTime;
};

// One row of the activity view.
struct ActivityRow
{
    QDate var_Manifest;
    QString var_Order;
    QString var_Part;
    QString var_User;
    QString var_Job;
    QDateTime var_Time;
};

// Status words of the views (trimmed and upper-cased here); others give the first value.
TQUENLOW_EXPORT OrderStatus func_OrderStatusFromWord(const QString& pWord);
TQUENLOW_EXPORT OrderSuspend func_OrderSuspendFromWord(const QString& pWord);
TQUENLOW_EXPORT PartStatus func_PartStatusFromWord(const QString& pWord);
TQUENLOW_EXPORT JobType func_JobTypeFromWord(const QString& pWord);
// A length rounded to the nearest whole number; 0 when it does not fit a 32-bit integer.
TQUENLOW_EXPORT double func_RoundSize(double pValue);

// Adds one summary row to pNext, flagging it against pPrevious; then
// completes the orders once every row is in.
TQUENLOW_EXPORT void func_AddSummaryRow(ManifestSnapshot& pNext, const ManifestSnapshot& pPrevious,
                                        const SummaryRow& pRow, const KR_StockLookup& pStock);
TQUENLOW_EXPORT void func_CompleteSummary(ManifestSnapshot& pNext);
TQUENLOW_EXPORT void func_AddActivityRow(ActivitySnapshot& pNext, const ActivitySnapshot& pPrevious,
                                         const ActivityRow& pRow);
TQUENLOW_EXPORT void func_CompleteActivity(ActivitySnapshot& pNext);

// The differences of pNext against pPrevious.
TQUENLOW_EXPORT void func_GetRemoved_Manifests(const ManifestSnapshot& pPrevious, const ManifestSnapshot& pNext,
                                               ManifestPack* pPack);
TQUENLOW_EXPORT void func_GetAdded_Manifests(const ManifestSnapshot& pNext, ManifestSnapshot& pAdded);
TQUENLOW_EXPORT void func_GetChanged_Manifests(const ManifestSnapshot& pPrevious, const ManifestSnapshot& pNext,
                                               ManifestSnapshot& pChanged);
TQUENLOW_EXPORT void func_GetRemoved_Activity(const ActivitySnapshot& pPrevious, const ActivitySnapshot& pNext,
                                              ActivityPack* pPack);
TQUENLOW_EXPORT void func_GetAdded_Activity(const ActivitySnapshot& pNext, ActivitySnapshot& pAdded);
TQUENLOW_EXPORT void func_GetChanged_Activity(const ActivitySnapshot& pPrevious, const ActivitySnapshot& pNext,
                                              ActivitySnapshot& pChanged);
// All three in order.
TQUENLOW_EXPORT ManifestPack* func_BuildManifestPack(const ManifestSnapshot& pPrevious, const ManifestSnapshot& pNext);
TQUENLOW_EXPORT ActivityPack* func_BuildActivityPack(const ActivitySnapshot& pPrevious, const ActivitySnapshot& pNext);
} // namespace Manifests

Q_DECLARE_METATYPE(Manifests::ManifestPack*)
Q_DECLARE_METATYPE(Manifests::ActivityPack*)

#endif // KR_MANIFESTSNAPSHOT_H
