#ifndef DIALOG_CANCELSLABS_H
#define DIALOG_CANCELSLABS_H

#include "TQuenlow_Manifests.h"
#include "TovikQuenlow_global.h"
#include "ui_Dialog_CancelSlabs.h"

#include <QBitArray>
#include <QByteArray>
#include <QDialog>
#include <QMap>
#include <QStringList>

class KR_AnswerWait;
class QStandardItemModel;

// Takes standing nested slabs back: lists them, hands the chosen references
// to the nesting page for the server, shows the server's answers per slab and
// sends the orders of the cancelled slabs back to nesting. One request per
// dialog.
class TQUENLOW_EXPORT Dialog_CancelSlabs : public QDialog, private Ui::Dialog_CancelSlabs
{
    Q_OBJECT

public:
    explicit Dialog_CancelSlabs(QWidget* parent);
    ~Dialog_CancelSlabs() override;

    static QString func_ConnectionName();

    // (Re)fills the first table with the standing nested slabs.
    void func_LoadSlabs();

    // Checks (or unchecks) every checkable row of pModel's first column.
    static void func_CheckAll(QStandardItemModel* pModel, bool pChecked);

    // Bit 0: 1012, bit 1: 1013, bit 2: 1015 received.
    QBitArray var_AnswersReceived;
    QStandardItemModel* var_Model_Slabs;
    QStandardItemModel* var_Model_Result;
    QMap<QString, Nesting::KR_MAP_MANIFESTS> var_CancelledParts;
    // Bounds each wait for the server's next answer.
    KR_AnswerWait* var_AnswerWait = nullptr;

public slots:
    void slot_AnswerFromServer(int pCommand, QByteArray pData);

signals:
    void signal_SlabsSelected(QStringList pList);
    void signal_RenestOrders(Nesting::KR_MAP_MANIFESTS pMap, bool pToLoad);

private:
    // The answers stop: the dialog is usable again and hides its bar.
    void func_EndWait();
    void func_NoAnswer();

private slots:
    void on_var_Button_SelectAll_First_clicked();
    void on_var_Button_UnselectAll_First_clicked();
    void on_var_Button_Refresh_clicked();
    void on_var_Button_CancelSlabs_clicked();
    void on_var_Button_SelectAll_Second_clicked();
    void on_var_Button_UnselectAll_Second_clicked();
    void on_var_Button_Renesting_clicked();
};

#endif // DIALOG_CANCELSLABS_H
