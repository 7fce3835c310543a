#ifndef DIALOG_SLABSTOCK_COLOURS_H
#define DIALOG_SLABSTOCK_COLOURS_H

#include "TovikQuenlow_global.h"

#include "KR_CatalogueEdits.h"
#include "ui_Dialog_SlabStock_Colours.h"

#include <QDialog>
#include <QModelIndex>
#include <QPointer>

class QSqlTableModel;

namespace SlabStockDialog
{
class DialogProxy_SlabColours;

// The colours of the slab catalogue, listed by priority and name, added,
// edited and deleted on the catalogue editor's colours model.
class TQUENLOW_EXPORT Dialog_SlabStock_Colours : public QDialog, public Ui_Dialog_SlabStock_Colours
{
    Q_OBJECT

public:
    Dialog_SlabStock_Colours(QSqlTableModel* pModel, QWidget* parent);
    ~Dialog_SlabStock_Colours() override;

    QPointer<QSqlTableModel> var_Model_Colours;
    DialogProxy_SlabColours* var_Proxy = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_var_Button_New_clicked();
    void on_var_Button_Edit_clicked();
    void on_var_Button_Delete_clicked();
    void on_var_Button_Refresh_clicked();
    void on_var_TView_doubleClicked(QModelIndex pMIndex);

private:
    // False, warned, when the rows could not be read.
    bool func_LoadModel();
    // New, Edit and Delete enabled (pOffer) or not.
    void func_OfferEdits(bool pOffer);
    void func_Warning(const QString& pText);
    Warn func_Warn();
    // The view row of the colour with the greatest id, or of that id (pId >= 0).
    void func_SelectById(int pId);
    // After a form was stored: the colours read again, that colour selected.
    void func_ShowStored(int pId);
};
} // namespace SlabStockDialog

#endif // DIALOG_SLABSTOCK_COLOURS_H
