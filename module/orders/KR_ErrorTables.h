#ifndef KR_ERRORTABLES_H
#define KR_ERRORTABLES_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QString>
#include <QStringList>

class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace Order
{
// The two tables of the order and part error dialogs: one row per error of a
// registry error model (ID hidden, ERROR TITLE, check columns, DESCRIPTION).
class TQUENLOW_EXPORT KR_ErrorTables
{
public:
    struct ErrorRow
    {
        uint id = 0;
        QString title;
        QString description;
    };

    // The rows of proxy 0 of the registry model under the key; empty when
    // the registry holds no such model.
    static QList<ErrorRow> func_ReadErrors(int pModelKey);
    // "ID", "ERROR TITLE", the check column headers, "DESCRIPTION".
    static void func_SetHeaders(QStandardItemModel* pModel, const QStringList& pCheckHeaders);
    // One row: the id, the title, one checkable cell per flag, the description in italics.
    static void func_AppendRow(QStandardItemModel* pModel, const ErrorRow& pRow, const QList<bool>& pFlags);
    // Whether the cell is ticked or partly ticked (anything but unticked).
    static bool func_IsChecked(const QStandardItem* pItem);
    // Each table as high as its header, scroll bar and rows; both as wide as
    // the wider of the two.
    static void func_FitTables(QTableView* pFirst, QTableView* pSecond);
    // Model, hidden id column, sizes to contents, last column stretched.
    static void func_ShowModel(QTableView* pView, QStandardItemModel* pModel);
};
} // namespace Order

#endif // KR_ERRORTABLES_H
