#ifndef TQUENLOW_CUTTING_H
#define TQUENLOW_CUTTING_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

class Widget_CuttingLine;
class QSqlError;
class QAbstractItemModel;
class QAction;
class QActionGroup;
class QItemSelectionModel;
class QObject;

// What the cutting page shares with its line panels and dialogs.
namespace TQuenlow_NS
{
// The cutting page's line panels by line id (walked in key order, "10" before "2").
extern TQUENLOW_EXPORT QMap<QString, QPointer<Widget_CuttingLine>> var_CuttingLineWidgets;

// Feeder status values as stored and read.
enum FeederStatusValue
{
    FEEDER_RELEASED = 0,
    FEEDER_BLOCKED = 1
};

// Feeder location codes of proc_Feeder_ChangeLocation.
enum FeederLocation
{
    LOCATION_STANDING = 0,
    LOCATION_FEEDER = 1,
    LOCATION_LINE = 2
};

// A counter label: pFormat ("Qty: %1") with the number, or "-" when pCount
// is negative, right-aligned in at least five characters.
TQUENLOW_EXPORT QString func_CounterText(const QString& pFormat, qint64 pCount);
// Drops empty texts and repeated ones (the first stays), in place.
TQUENLOW_EXPORT void func_RemoveEmptyAndDuplicates(QStringList& pList);
// The same, then sorted ascending, case-sensitively.
TQUENLOW_EXPORT QStringList func_CleanSorted(QStringList pList);
// A readable text for a feeder procedure's error: MyError_1 to MyError_3 in
// the words of the operation (pOperation: "LOCATION", "STATUS" or "LINE"),
// any other error as the driver's text.
TQUENLOW_EXPORT QString func_FeederErrorText(const QSqlError& pError, const QString& pOperation);
// The exclusive group of a feeder menu's status actions, owned by pInfo:
// "RELEASED" when some slabs are blocked, "BLOCKED" when some are released,
// each appended to pActions (their parent pParent).
TQUENLOW_EXPORT QActionGroup* func_FeederStatusActions(QObject* pParent, QAction* pInfo, const QStringList& pReleased,
                                                       const QStringList& pBlocked, QList<QAction*>& pActions);

// The programs of the rows selected in a feeder table (column 0, status in
// column 1, both as UserRole), each list cleaned and sorted.
struct FeederSelection
{
    QStringList var_All;
    QStringList var_Released;
    QStringList var_Blocked;
};
TQUENLOW_EXPORT FeederSelection func_FeederSelection(const QItemSelectionModel* pSelection);
// The released and the blocked rows of a feeder table (status in column 1
// as UserRole); none without a table.
struct FeederCounts
{
    qint64 var_Released = 0;
    qint64 var_Blocked = 0;
};
TQUENLOW_EXPORT FeederCounts func_FeederCounts(const QAbstractItemModel* pModel);
// A feeder menu's actions of the line panels in key order, in pGroup and
// appended to pActions (their parent pParent); the panel of pOwnLine, where
// one is given, is offered but disabled.
TQUENLOW_EXPORT void func_FeederLineActions(QObject* pParent, QActionGroup* pGroup, const QString* pOwnLine,
                                            QList<QAction*>& pActions);
} // namespace TQuenlow_NS

#endif // TQUENLOW_CUTTING_H
