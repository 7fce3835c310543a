#ifndef DIALOG_ERRORS_PARTS_H
#define DIALOG_ERRORS_PARTS_H

#include "TovikQuenlow_global.h"

#include <QDialog>
#include <QMap>
#include <QString>

class QStandardItem;
class QStandardItemModel;
class QTableView;
namespace Order
{
class KR_Item_Part_Errors;
}
namespace Ui
{
class Dialog_Errors_Parts;
}

// Marks the errors of single parts (registry model 8): one check column per
// part, fixed by us in the upper table, sent to fix in the lower one. A tick
// spreads over the selected part cells of its table. Set writes every flag
// into the part items (which the order table owns) and closes the dialog.
class TQUENLOW_EXPORT Dialog_Errors_Parts : public QDialog
{
    Q_OBJECT

public:
    Dialog_Errors_Parts(QWidget* pParent, QMap<QString, Order::KR_Item_Part_Errors*> pParts, bool pReadOnly);
    ~Dialog_Errors_Parts() override;

    QStandardItemModel* var_Model_Fixed;
    QStandardItemModel* var_Model_Sent;
    QMap<QString, Order::KR_Item_Part_Errors*> var_Parts;
    bool var_ReadOnly;

public slots:
    void on_var_Button_Set_clicked();

private:
    // Gives the changed cell's check state to the table's other selected part cells.
    void func_SpreadCheck(QStandardItem* pItem, QTableView* pView, int pLastColumn);

    Ui::Dialog_Errors_Parts* ui;
    bool var_Spreading = false;
};

#endif // DIALOG_ERRORS_PARTS_H
