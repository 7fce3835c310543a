/*
 * Declares the form of the standing programs dialog, built in code, and the dialog that loads,
 * filters and checks standing programs and emits the checked names.
 */
#ifndef DIALOG_STANDINGPROGRAMS_H
#define DIALOG_STANDINGPROGRAMS_H

#include "TovikQuenlow_global.h"

#include "KR_ProxyModel_StdPrograms.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

// The form of the standing programs dialog.
class TQUENLOW_EXPORT Ui_Dialog_StandingPrograms
{
public:
    QGridLayout* gridLayout = nullptr;
    QFrame* frame = nullptr;
    QPushButton* var_Button_SelectAll = nullptr;
    QPushButton* var_Button_UnselectAll = nullptr;
    QPushButton* var_Button_Refresh = nullptr;
    QPushButton* var_Button_Move = nullptr;
    QFrame* frame_3 = nullptr;
    QPushButton* var_Button_VFilter = nullptr;
    QTableView* var_TableView = nullptr;
    QFrame* frame_2 = nullptr;
    QGroupBox* var_FilterGBox_ColourManifest = nullptr;
    QLabel* label = nullptr;
    QComboBox* var_CBox_Material = nullptr;
    QComboBox* var_CBox_Colour = nullptr;
    QComboBox* var_CBox_Thick = nullptr;
    QPushButton* var_Button_CleanFilter_Colour = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* var_CBox_Manifest = nullptr;
    QPushButton* var_Button_CleanFilter_Manifest = nullptr;
    QGroupBox* var_FilterGBox_Order = nullptr;
    QLabel* label_3 = nullptr;
    QLineEdit* var_LineEdit_Order = nullptr;

    void setupUi(QDialog* pDialog);
};

namespace Ui
{
using Dialog_StandingPrograms = Ui_Dialog_StandingPrograms;
}

// The standing programs: checked ones are sent on to the feeder through
// signal_MoveStdPrograms; filters by slab, manifest date or order.
class TQUENLOW_EXPORT Dialog_StandingPrograms : public QDialog, public Ui::Dialog_StandingPrograms
{
    Q_OBJECT

public:
    explicit Dialog_StandingPrograms(QWidget* parent = nullptr);
    ~Dialog_StandingPrograms() override;

    // Created in the constructor with the dialog as parent; two columns, program and manifests.
    QStandardItemModel* var_Model_StdPrograms = nullptr;
    KR_ProxyModel_StdPrograms* var_Proxy_StdPrograms = nullptr;
    // Material to colour to distinct thicknesses, rebuilt by each slot_FillModel and read by the
    // filter slots.
    QMap<QString, QMap<QString, QList<double>>> var_Map_Materials;
    // Set on the first show, after which row heights are no longer refitted.
    bool var_Shown = false;

public slots:
    // Reloads through slot_FillModel before running the modal loop.
    int exec() override;
    void slot_FillModel();
    void on_var_Button_VFilter_clicked();
    void on_var_Button_Move_clicked();
    void on_var_FilterGBox_ColourManifest_clicked(bool pValue);
    void on_var_FilterGBox_Order_clicked(bool pValue);
    void on_var_FilterGBox_ColourManifest_toggled(bool pValue);
    void on_var_FilterGBox_Order_toggled(bool pValue);
    void slot_Material_IndexChanged(int pIndex);
    void slot_Colour_IndexChanged(int pIndex);

signals:
    // Carries the display names of the checked rows the filter lets through; never empty.
    void signal_MoveStdPrograms(QStringList pList);

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void func_CheckAllRows(bool pChecked);
    // Static, since it only touches the box it is given.
    static void func_SelectSingle(QComboBox* pBox, bool pChecked);
};

#endif // DIALOG_STANDINGPROGRAMS_H
