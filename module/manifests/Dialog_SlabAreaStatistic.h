#ifndef DIALOG_SLABAREASTATISTIC_H
#define DIALOG_SLABAREASTATISTIC_H

#include "TovikQuenlow_global.h"

#include "Ui_Dialog_SlabAreaStatistic.h"

#include <QDialog>
#include <QString>

class QStandardItem;
class QStandardItemModel;

// How the area of the slabs nested in a date range divides into used,
// machining and scrap area: in total, by thickness, by SKU and by day and SKU.
class TQUENLOW_EXPORT Dialog_SlabAreaStatistic : public QDialog, public Ui::Dialog_SlabAreaStatistic
{
    Q_OBJECT

public:
    inline static const QString var_ConnectionName = QStringLiteral("MySQL_TovikQuenlow_SlabsAreaStatistic");

    explicit Dialog_SlabAreaStatistic(QWidget* parent = nullptr);
    ~Dialog_SlabAreaStatistic() override;

    // "%1" of a number cell: general notation, six significant digits.
    static QString func_NumberText(const QString& pPattern, double pValue);

    QStandardItemModel* var_Model_SlabsArea = nullptr;
    QStandardItem* var_Item_GroupTotal = nullptr;
    QStandardItem* var_Item_GroupThick = nullptr;
    QStandardItem* var_Item_GroupSku = nullptr;
    QStandardItem* var_Item_GroupDay = nullptr;

    void func_CreateGroupRows();

private slots:
    void on_var_Button_OK_clicked();
};

#endif // DIALOG_SLABAREASTATISTIC_H
