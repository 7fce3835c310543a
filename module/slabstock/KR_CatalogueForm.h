#ifndef KR_CATALOGUEFORM_H
#define KR_CATALOGUEFORM_H

#include "TovikQuenlow_global.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <utility>

class QCloseEvent;
class QDataWidgetMapper;
class QSqlTableModel;

namespace SlabStockDialog
{
// A form of the slab catalogue editor: it edits one row of a table model in
// place through its mapper, which writes to the model only on submit; closed
// without saving, it leaves the row as it was. It shows no minimise and
// maximise buttons.
class TQUENLOW_EXPORT KR_CatalogueForm : public QDialog
{
    Q_OBJECT

public:
    explicit KR_CatalogueForm(QWidget* parent);
    ~KR_CatalogueForm() override;

    QDataWidgetMapper* var_Mapper = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Makes the mapper on pModel; called once the form's widgets are set up.
    void func_MapModel(QSqlTableModel* pModel);
    // The form's checks in order, each a failure and its message: the first
    // that failed is warned. True when none failed.
    bool func_Checked(const QList<std::pair<bool, QString>>& pChecks);
};
} // namespace SlabStockDialog

#endif // KR_CATALOGUEFORM_H
