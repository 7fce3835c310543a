#ifndef KR_CATALOGUETABLEMODEL_H
#define KR_CATALOGUETABLEMODEL_H

#include "KR_CatalogueEdits.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <utility>

namespace SlabStockDialog
{
// A table of the slab catalogue editor whose sort (a click on its view's
// header) is a unit of work like a load: it reads the rows again, so the
// connection is checked first (a session the database ended is replaced).
// When it cannot be opened the rows stay as they are listed; every failure
// is warned through pWarn. Model is QSqlTableModel or a class derived from it.
template <typename Model>
class KR_CatalogueTableModel : public Model
{
public:
    KR_CatalogueTableModel(QObject* pParent, const QSqlDatabase& pDatabase, Warn pWarn)
        : Model(pParent, pDatabase)
        , var_Warn(std::move(pWarn))
    {
    }

    void sort(int pColumn, Qt::SortOrder pOrder) override
    {
        if (!func_OpenModelDatabase(this, var_Warn))
            return;
        this->setSort(pColumn, pOrder);
        if (!this->select())
            var_Warn(this->lastError().text());
    }

private:
    Warn var_Warn;
};
} // namespace SlabStockDialog

#endif // KR_CATALOGUETABLEMODEL_H
