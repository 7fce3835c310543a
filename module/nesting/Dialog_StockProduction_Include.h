#ifndef DIALOG_STOCKPRODUCTION_INCLUDE_H
#define DIALOG_STOCKPRODUCTION_INCLUDE_H

#include "Dialog_StockProduction_ModelPartGroups.h"
#include "Dialog_StockProduction_ModelParts.h"
#include "ui_Dialog_StockProduction_Include.h"

#include <QDialog>

// Picks how many of each stock-production part, per slab SKU, go into the
// nesting. The result handed by signal_ToNesting lives only while the signal
// is delivered: receivers connect directly and copy what they keep.
class TQUENLOW_EXPORT Dialog_StockProduction_Include : public QDialog, private Ui::Dialog_StockProduction_Include
{
    Q_OBJECT

public:
    explicit Dialog_StockProduction_Include(QWidget* parent);
    ~Dialog_StockProduction_Include() override;

    static QString func_ConnectionName();

    Dialog_StockProduction::KR_DialogModel_PartGroups* var_Model_PartGroups;
    Dialog_StockProduction::KR_DialogModel_Parts* var_Model_Parts;

signals:
    void signal_SetFilter(QString pGroup, QString pPart);
    void signal_InvalidateFilter();
    void signal_ToNesting(const QMap<QString, QList<Dialog_StockProduction::KR_RowData>>* pMap_Stock);

private slots:
    void on_var_Button_Refresh_clicked();
    void on_var_Button_ToNesting_clicked();
    void slot_CurrRowChanged(QModelIndex pCurrent, QModelIndex pPrevious);
    void slot_SetQty(QString pGroup, QString pPart, uint pQty);

private:
    void func_SizeParts();
};

#endif // DIALOG_STOCKPRODUCTION_INCLUDE_H
