#ifndef KR_CATALOGUETABLEMODEL_H
#define KR_CATALOGUETABLEMODEL_H

#include "KR_CatalogueEdits.h"

#include <QHeaderView>
#include <QPointer>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlError>

#include <utility>

namespace SlabStockDialog
{
// A table of the slab catalogue editor whose sort (a click on its view's
// header) is a unit of work like a load: it reads the rows again, so the
// connection is checked first (a session the database ended is replaced).
// When it cannot be opened the rows stay as they are listed, and so does the
// sort indicator of pHeader (the header of the view that sorts it); every
// failure is warned through pWarn. Model is QSqlTableModel or a class derived
// from it.
template <typename Model>
class KR_CatalogueTableModel : public Model
{
public:
    KR_CatalogueTableModel(QObject* pParent, const QSqlDatabase& pDatabase, Warn pWarn, QHeaderView* pHeader)
        : Model(pParent, pDatabase)
        , var_Warn(std::move(pWarn))
        , var_Header(pHeader)
    {
        if (pHeader) {
            var_Column = pHeader->sortIndicatorSection();
            var_Order = pHeader->sortIndicatorOrder();
        }
    }

    void sort(int pColumn, Qt::SortOrder pOrder) override
    {
        if (!func_OpenModelDatabase(this, var_Warn)) {
            // The header has already turned its indicator: it goes back to
            // the order the rows are listed in, without sorting again.
            if (var_Header) {
                const QSignalBlocker blocker(var_Header);
                var_Header->setSortIndicator(var_Column, var_Order);
            }
            return;
        }
        var_Column = pColumn;
        var_Order = pOrder;
        this->setSort(pColumn, pOrder);
        if (!this->select())
            var_Warn(this->lastError().text());
    }

private:
    Warn var_Warn;
    QPointer<QHeaderView> var_Header;
    // The indicator of the last sort that was read.
    int var_Column = -1;
    Qt::SortOrder var_Order = Qt::AscendingOrder;
};
} // namespace SlabStockDialog

#endif // KR_CATALOGUETABLEMODEL_H
