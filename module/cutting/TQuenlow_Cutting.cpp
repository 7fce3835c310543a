/*
 * Helpers behind the cutting screen's heap table and menus, kept in one namespace. They track the
 * live cutting-line panels, split the selected heap rows by status, count the model's rows, and
 * turn feeder SQL errors into readable text. They also build the status and line actions for the
 * menus. The registry of line panels is shared state, and the line actions read it.
 */
#include "TQuenlow_Cutting.h"

#include "Widget_CuttingLine.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QItemSelectionModel>
#include <QSqlError>

namespace TQuenlow_NS
{
// The line panels, keyed by a string. QPointer turns an entry null once its panel is deleted, so
// readers must skip null entries.
QMap<QString, QPointer<Widget_CuttingLine>> var_CuttingLineWidgets;

QString func_CounterText(const QString& pFormat, qint64 pCount)
{
    // A negative count shows as "-". Any other count is right-aligned in five places, so 42
    // becomes "   42".
    if (pCount < 0)
        return pFormat.arg(QStringLiteral("-"), 5, QLatin1Char(' '));
    return pFormat.arg(pCount, 5, 10, QLatin1Char(' '));
}

void func_RemoveEmptyAndDuplicates(QStringList& pList)
{
    // Removes empty entries first, then later duplicates, keeping the first occurrence of each.
    pList.removeAll(QString());
    pList.removeDuplicates();
}

// Works on a copy passed by value and returns it cleaned and sorted case-sensitively.
QStringList func_CleanSorted(QStringList pList)
{
    func_RemoveEmptyAndDuplicates(pList);
    pList.sort(Qt::CaseSensitive);
    return pList;
}

QString func_FeederErrorText(const QSqlError& pError, const QString& pOperation)
{
    const QString text = pError.databaseText().trimmed();
    // The friendly messages apply only when both the native code and the database text match.
    // Every other error falls back to the driver's full text.
    if (pError.nativeErrorCode() == QLatin1String("1644")) {
        if (text == QLatin1String("MyError_1"))
            return QStringLiteral("The program is unknown or has been cancelled.");
        if (text == QLatin1String("MyError_2")) {
            // The same database text means a location mismatch for the LOCATION operation and a
            // bad status for anything else.
            if (pOperation == QLatin1String("LOCATION"))
                return QStringLiteral("The program is not at the expected location.");
            return QStringLiteral("Wrong value: the status must be RELEASED or BLOCKED.");
        }
        if (text == QLatin1String("MyError_3"))
            return QStringLiteral("Wrong value: unknown location.");
    }
    return pError.text();
}

QActionGroup* func_FeederStatusActions(QObject* pParent, QAction* pInfo, const QStringList& pReleased,
                                       const QStringList& pBlocked, QList<QAction*>& pActions)
{
    // The group is owned by pInfo and the actions by pParent. Each offered status is the one that
    // some selected program can switch to, so an all-released selection gets only BLOCKED.
    auto* statusGroup = new QActionGroup(pInfo);
    statusGroup->setExclusive(true);
    if (!pBlocked.isEmpty()) {
        auto* action = new QAction(QIcon(QStringLiteral(":/Icons/Circle/Green_16x16.png")), QStringLiteral("RELEASED"), pParent);
        statusGroup->addAction(action);
        pActions << action;
    }
    if (!pReleased.isEmpty()) {
        auto* action = new QAction(QIcon(QStringLiteral(":/Icons/Circle/Red_16x16.png")), QStringLiteral("BLOCKED"), pParent);
        statusGroup->addAction(action);
        pActions << action;
    }
    return statusGroup;
}

FeederSelection func_FeederSelection(const QItemSelectionModel* pSelection)
{
    FeederSelection selection;
    if (pSelection) {
        // Only fully selected rows count. The program comes from column 0 and the status from
        // column 1. A row with any other status goes only into var_All.
        const QModelIndexList rows = pSelection->selectedRows(0);
        for (const QModelIndex& index : rows) {
            const QString program = index.data(Qt::UserRole).toString();
            selection.var_All.append(program);
            const int status = index.sibling(index.row(), 1).data(Qt::UserRole).toInt();
            if (status == FEEDER_RELEASED)
                selection.var_Released.append(program);
            else if (status == FEEDER_BLOCKED)
                selection.var_Blocked.append(program);
        }
    }
    selection.var_All = func_CleanSorted(selection.var_All);
    selection.var_Released = func_CleanSorted(selection.var_Released);
    selection.var_Blocked = func_CleanSorted(selection.var_Blocked);
    return selection;
}

FeederCounts func_FeederCounts(const QAbstractItemModel* pModel)
{
    FeederCounts counts;
    // A null model gives zero counts.
    for (int row = 0; pModel && row < pModel->rowCount(); ++row) {
        const int status = pModel->index(row, 1).data(Qt::UserRole).toInt();
        if (status == FEEDER_RELEASED)
            ++counts.var_Released;
        else if (status == FEEDER_BLOCKED)
            ++counts.var_Blocked;
    }
    return counts;
}

void func_FeederLineActions(QObject* pParent, QActionGroup* pGroup, const QString* pOwnLine, QList<QAction*>& pActions)
{
    for (auto it = var_CuttingLineWidgets.cbegin(); it != var_CuttingLineWidgets.cend(); ++it) {
        const Widget_CuttingLine* panel = it.value();
        if (!panel)
            continue;
        auto* action = new QAction(QIcon(QStringLiteral(":/Icons/Positive/Positive_16x16.png")), panel->var_Title, pParent);
        action->setData(panel->var_LineID);
        // With no own line, every panel's action stays enabled. Otherwise only the panel for the
        // current line is disabled.
        if (pOwnLine)
            action->setEnabled(panel->var_LineID != *pOwnLine);
        pGroup->addAction(action);
        pActions << action;
    }
}
} // namespace TQuenlow_NS
