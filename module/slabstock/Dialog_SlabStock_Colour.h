#ifndef DIALOG_SLABSTOCK_COLOUR_H
#define DIALOG_SLABSTOCK_COLOUR_H

#include "TovikQuenlow_global.h"

#include "KR_CatalogueForm.h"
#include "ui_Dialog_SlabStock_Colour.h"

class QSqlTableModel;

namespace SlabStockDialog
{
// Edits one row of the colours model in place; the caller submits.
class TQUENLOW_EXPORT Dialog_SlabStock_Colour : public KR_CatalogueForm, public Ui_Dialog_SlabStock_Colour
{
    Q_OBJECT

public:
    Dialog_SlabStock_Colour(QSqlTableModel* pModel, int pRow, QWidget* parent);
    ~Dialog_SlabStock_Colour() override;

private slots:
    void on_var_Button_Save_clicked();
};
} // namespace SlabStockDialog

#endif // DIALOG_SLABSTOCK_COLOUR_H
