#ifndef DIALOG_SLABSTOCK_MATERIAL_H
#define DIALOG_SLABSTOCK_MATERIAL_H

#include "TovikQuenlow_global.h"

#include "KR_CatalogueForm.h"
#include "ui_Dialog_SlabStock_Material.h"

class QSqlTableModel;

namespace SlabStockDialog
{
// Edits one row of the materials model in place; the row only becomes a
// pending change of the model, the caller submits it.
class TQUENLOW_EXPORT Dialog_SlabStock_Material : public KR_CatalogueForm, public Ui_Dialog_SlabStock_Material
{
    Q_OBJECT

public:
    Dialog_SlabStock_Material(QSqlTableModel* pModel, int pRow, QWidget* parent);
    ~Dialog_SlabStock_Material() override;

private slots:
    void on_var_Button_Save_clicked();
};
} // namespace SlabStockDialog

#endif // DIALOG_SLABSTOCK_MATERIAL_H
