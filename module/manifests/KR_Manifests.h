#ifndef KR_MANIFESTS_H
#define KR_MANIFESTS_H

#include "TovikQuenlow_global.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>

// The state vocabulary of the manifests: the states of an order, a part, a
// suspension, a loaded record and an activity job, with their display texts
// and colours. The enumerations are meta-enums, so a key turns into its value
// and back by name.
namespace Manifests
{
Q_NAMESPACE_EXPORT(TQUENLOW_EXPORT)

enum OrderStatus : int
{
    OS_UNKNOWN = 0,
    OS_REMOVED = 1,
    OS_NOT_IN_IFS = 2,
    OS_PLANNED = 3,
    OS_RELEASED = 4,
    OS_RESERVED = 5,
    OS_DISPACHED = 6,
    OS_PRODUCED = 7
};
Q_ENUM_NS(OrderStatus)

enum OrderSuspend : int
{
    OSP_NONE = 0,
    OSP_SENT_TO_FIX = 1,
    OSP_SUSPENDED = 2
};
Q_ENUM_NS(OrderSuspend)

enum PartStatus : int
{
    PS_UNKNOWN = 0,
    PS_ACTIVE = 1,
    PS_REMOVED = 2,
    PS_REWORK = 3
};
Q_ENUM_NS(PartStatus)

// Whether a record of a loaded snapshot is new since the previous load.
enum InBackup : int
{
    EIB_NONE = 0,
    EIB_NEW = 1,
    EIB_OLD = 2
};
Q_ENUM_NS(InBackup)

enum JobType : int
{
    JT_NONE = 0,
    JT_PROJECT = 1,
    JT_NESTING = 2
};
Q_ENUM_NS(JobType)

// Texts; a value not listed gives the last text of its scale.
TQUENLOW_EXPORT QString func_OrderStatusText(int pValue);
TQUENLOW_EXPORT QString func_PartStatusText(int pValue);
TQUENLOW_EXPORT QString func_OrderSuspendText(int pValue);
TQUENLOW_EXPORT QString func_JobTypeText(int pValue);
// File state: 0 not checked yet, 1 missing, 2 found.
TQUENLOW_EXPORT QString func_FileStateText(int pValue);

TQUENLOW_EXPORT QColor func_OrderStatusColour(int pValue);
TQUENLOW_EXPORT QColor func_PartStatusColour(int pValue);
TQUENLOW_EXPORT QColor func_JobTypeColour(int pValue);
TQUENLOW_EXPORT QColor func_FileStateColour(int pValue);
// Progress: 0 none, 1 partly, 2 complete.
TQUENLOW_EXPORT QColor func_ProgressColour(int pValue);

// The slab stock's sorting number of every colour, read by the colour cells
// when they sort (GUI thread). Replaced as a whole after each stock reload.
TQUENLOW_EXPORT void func_SetColourSorting(const QHash<QString, int>& pSorting);
// The colour's sorting number; 0 for a colour the stock does not know.
TQUENLOW_EXPORT int func_ColourSorting(const QString& pColour);
} // namespace Manifests

#endif // KR_MANIFESTS_H
