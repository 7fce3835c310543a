#ifndef DIALOG_ORDERINFO_H
#define DIALOG_ORDERINFO_H

#include "TovikQuenlow_global.h"

#include "ui_Dialog_OrderInfo.h"

#include <QDialog>
#include <QStringList>

class QShowEvent;
class QStandardItemModel;

// The statistic of an order: one row per part and cutting program, in a
// model the caller owns and fills. "Slab/Program Info" opens the slab and
// program information of the order's programs.
class TQUENLOW_EXPORT Dialog_OrderInfo : public QDialog, public Ui::Dialog_OrderInfo
{
    Q_OBJECT

public:
    explicit Dialog_OrderInfo(QWidget* pParent);
    ~Dialog_OrderInfo() override;

    // Shows the model (not taken over) and keeps the program names.
    void func_SetStatistic(QStandardItemModel* pModel, QStringList pPrograms);

    QStandardItemModel* var_StatisticModel = nullptr;
    QStringList var_Programs;

protected:
    void showEvent(QShowEvent* pEvent) override;

private slots:
    void on_var_Button_SlabInfo_clicked();

private:
    // Columns and rows to their contents, the column before the last stretched.
    void func_FitTable();
};

#endif // DIALOG_ORDERINFO_H
