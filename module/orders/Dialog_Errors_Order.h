#ifndef DIALOG_ERRORS_ORDER_H
#define DIALOG_ERRORS_ORDER_H

#include "TovikQuenlow_global.h"

#include <QDialog>
#include <QMap>

class QStandardItemModel;
namespace Ui
{
class Dialog_Errors_Order;
}

// Marks the errors of a whole order (registry model 7) as fixed by us (upper
// table) and sent to fix (lower table). Set writes the ticks into the
// caller's two flag maps and accepts; any other close leaves them untouched.
class TQUENLOW_EXPORT Dialog_Errors_Order : public QDialog
{
    Q_OBJECT

public:
    Dialog_Errors_Order(QWidget* pParent, QMap<uint, bool>* pFixedByUs, QMap<uint, bool>* pSentToFix,
                        bool pReadOnly);
    ~Dialog_Errors_Order() override;

    QStandardItemModel* var_Model_Fixed;
    QStandardItemModel* var_Model_Sent;
    QMap<uint, bool>* var_FixedByUs;
    QMap<uint, bool>* var_SentToFix;
    bool var_ReadOnly;

public slots:
    void on_var_Button_Set_clicked();

private:
    Ui::Dialog_Errors_Order* ui;
};

#endif // DIALOG_ERRORS_ORDER_H
