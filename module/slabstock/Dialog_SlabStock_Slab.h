#ifndef DIALOG_SLABSTOCK_SLAB_H
#define DIALOG_SLABSTOCK_SLAB_H

#include "TovikQuenlow_global.h"

#include "KR_CatalogueForm.h"
#include "ui_Dialog_SlabStock_Slab.h"

class QSqlRelationalTableModel;

namespace SlabStockDialog
{
// Edits one row of the slabs model in place: SKU, material and colour (from
// the editor's lookup lists) and the three sizes. The caller submits.
class TQUENLOW_EXPORT Dialog_SlabStock_Slab : public KR_CatalogueForm, public Ui_Dialog_SlabStock_Slab
{
    Q_OBJECT

public:
    Dialog_SlabStock_Slab(QSqlRelationalTableModel* pModel, int pRow, QWidget* parent);
    ~Dialog_SlabStock_Slab() override;

    // The id of the material chosen, set by a successful Save; -1 before.
    int var_MaterialID = -1;
    int var_IdColumn = -1;

private slots:
    void on_var_Button_Save_clicked();

private:
    QSqlRelationalTableModel* var_Model = nullptr;
    int var_MaterialColumn = -1;
};
} // namespace SlabStockDialog

#endif // DIALOG_SLABSTOCK_SLAB_H
