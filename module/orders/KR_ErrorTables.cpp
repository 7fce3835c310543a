/*
 * Builds and sizes the error tables. Error rows are read, under the SQL-model mutex, from the
 * first proxy of a registry model. They become standard-model rows: read-only id, title and
 * description cells around one user-checkable cell per flag. The views then get the model and are
 * fixed to the size their contents need. Run func_ShowModel before func_FitTables, because the fit
 * reads column widths and row heights that match the contents only after its resize calls.
 */
#include "KR_ErrorTables.h"

#include "KR_ProxyModel.h"
#include "KR_SqlQueryModel.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QHeaderView>
#include <QMutexLocker>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>

namespace Order
{
QList<KR_ErrorTables::ErrorRow> KR_ErrorTables::func_ReadErrors(int pModelKey)
{
    QList<ErrorRow> rows;
    // The registry's models stay locked for the whole read, fetching included.
    QMutexLocker locker(&TQuenlow_NS::var_Mutex_SqlModels);
    KR_SqlQueryModel* model = TQuenlow_NS::func_GetSqlModel(pModelKey);
    KR_ProxyModel* proxy = model ? model->func_GetProxy(0) : nullptr;
    if (!proxy)
        return rows;
    // Every pending batch is fetched first; otherwise the proxy would count only the rows loaded
    // so far.
    while (model->canFetchMore())
        model->fetchMore();
    for (int row = 0; row < proxy->rowCount(); ++row) {
        ErrorRow error;
        // Proxy columns 0, 1 and 2 hold id, title and description; an id that is not a number
        // reads as 0.
        error.id = proxy->index(row, 0).data(Qt::DisplayRole).toUInt();
        error.title = proxy->index(row, 1).data(Qt::DisplayRole).toString();
        error.description = proxy->index(row, 2).data(Qt::DisplayRole).toString();
        rows.append(error);
    }
    return rows;
}

void KR_ErrorTables::func_SetHeaders(QStandardItemModel* pModel, const QStringList& pCheckHeaders)
{
    QStringList headers {QStringLiteral("ID"), QStringLiteral("ERROR TITLE")};
    headers += pCheckHeaders;
    headers.append(QStringLiteral("DESCRIPTION"));
    // Example: two check headers give six columns: ID, ERROR TITLE, the two, DESCRIPTION.
    pModel->setColumnCount(int(headers.size()));
    pModel->setHorizontalHeaderLabels(headers);
}

void KR_ErrorTables::func_AppendRow(QStandardItemModel* pModel, const ErrorRow& pRow, const QList<bool>& pFlags)
{
    QList<QStandardItem*> items;
    auto* id = new QStandardItem();
    id->setData(pRow.id, Qt::DisplayRole);
    id->setFlags(Qt::ItemIsEnabled);
    items.append(id);
    auto* title = new QStandardItem(pRow.title);
    title->setFlags(Qt::ItemIsEnabled);
    items.append(title);
    // One cell per flag, so pFlags needs as many entries as the check headers passed to
    // func_SetHeaders for the row to line up.
    for (bool flag : pFlags) {
        auto* check = new QStandardItem();
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        check->setCheckState(flag ? Qt::Checked : Qt::Unchecked);
        items.append(check);
    }
    auto* description = new QStandardItem(pRow.description);
    QFont font = description->font();
    font.setItalic(true);
    description->setFont(font);
    description->setFlags(Qt::ItemIsEnabled);
    items.append(description);
    pModel->appendRow(items);
}

bool KR_ErrorTables::func_IsChecked(const QStandardItem* pItem)
{
    // A null item counts as unticked.
    return pItem && pItem->checkState() != Qt::Unchecked;
}

void KR_ErrorTables::func_ShowModel(QTableView* pView, QStandardItemModel* pModel)
{
    pView->setModel(pModel);
    // The id column stays in the model but is not shown.
    pView->setColumnHidden(0, true);
    pView->resizeColumnsToContents();
    pView->resizeRowsToContents();
}

void KR_ErrorTables::func_FitTables(QTableView* pFirst, QTableView* pSecond)
{
    auto naturalHeight = [](QTableView* pView) {
        // The height is the header plus the horizontal scroll bar plus each visible row; a table
        // without a model is only header and bar high.
        int height = pView->horizontalHeader()->sizeHint().height() + pView->horizontalScrollBar()->sizeHint().height();
        const int rows = pView->model() ? pView->model()->rowCount() : 0;
        for (int row = 0; row < rows; ++row) {
            if (!pView->isRowHidden(row))
                height += pView->rowHeight(row);
        }
        return height;
    };
    auto naturalWidth = [](QTableView* pView) {
        int width = pView->verticalHeader()->sizeHint().width() + pView->verticalScrollBar()->sizeHint().width();
        const int columns = pView->model() ? pView->model()->columnCount() : 0;
        for (int column = 0; column < columns; ++column) {
            if (!pView->isColumnHidden(column))
                width += pView->columnWidth(column);
        }
        return width;
    };
    // Equal minimum and maximum fix each size: both tables get the same width and each gets its
    // exact height.
    const int width = std::max(naturalWidth(pFirst), naturalWidth(pSecond));
    for (QTableView* view : {pFirst, pSecond}) {
        const int height = naturalHeight(view);
        view->setMinimumHeight(height);
        view->setMaximumHeight(height);
        view->setMinimumWidth(width);
        view->setMaximumWidth(width);
    }
}
} // namespace Order
