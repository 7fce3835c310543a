#ifndef DIALOG_SLABSSTOCK_H
#define DIALOG_SLABSSTOCK_H

#include "TovikQuenlow_global.h"

#include "KR_CatalogueEdits.h"
#include "ui_Dialog_SlabsStock.h"

#include <QDialog>
#include <QModelIndex>
#include <QPointer>
#include <QString>

class QSqlDatabase;
class QSqlRelationalTableModel;
class QSqlTableModel;
class QTableView;

namespace SlabStockDialog
{
// The slab catalogue editor: materials on the left, the slabs of the
// selected material on the right, colours in their own window. Every change
// is kept pending in its table model and written with one submit.
class TQUENLOW_EXPORT Dialog_SlabsStock : public QDialog, public Ui_Dialog_SlabsStock
{
    Q_OBJECT

public:
    explicit Dialog_SlabsStock(QWidget* parent);
    ~Dialog_SlabsStock() override;

    QSqlDatabase* var_Database = nullptr;
    QPointer<QSqlRelationalTableModel> var_Model_Slabs;
    QPointer<QSqlTableModel> var_Model_Materials;
    QPointer<QSqlTableModel> var_Model_Colours;
    bool var_BlockMaterialChanged = true;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_var_Button_Colours_clicked();
    void on_var_Button_Refresh_Materials_clicked();
    void on_var_TView_Materials_doubleClicked(QModelIndex pMIndex);
    void on_var_TView_Slabs_doubleClicked(QModelIndex pMIndex);
    void on_var_Button_New_Material_clicked();
    void on_var_Button_New_Slab_clicked();
    void on_var_Button_Edit_Material_clicked();
    void on_var_Button_Edit_Slab_clicked();
    void on_var_Button_Delete_Material_clicked();
    void on_var_Button_Delete_Slab_clicked();
    void slot_MaterialChanged(QModelIndex pCurrent, QModelIndex pPrevious);

private:
    void func_LoadModel_Colours();
    // Each false, warned, when the rows could not be read.
    bool func_LoadModel_Materials();
    bool func_LoadModel_Slabs(QString pFilter);

    bool func_Open();
    void func_Warning(const QString& pText);
    Warn func_Warn();
    // Selects the view row whose id is pId, or with pId < 0 the row of the greatest id.
    static void func_SelectById(QSqlTableModel* pModel, QTableView* pView, int pId);
    // After a material form was stored: the materials read again, that one selected.
    void func_ShowStoredMaterial(int pId);
    // Selects the material pId on the left without reloading the slabs.
    void func_SelectMaterialQuietly(int pId);
    // After a slab form was stored: its material selected, its slabs shown.
    void func_ShowSavedSlab(int pMaterialId, int pSlabId);
    // Deletes the models and releases the connection handle.
    void func_Release();

    QList<int> var_StretchMaterials;
    QList<int> var_FitMaterials;
};
} // namespace SlabStockDialog

#endif // DIALOG_SLABSSTOCK_H
