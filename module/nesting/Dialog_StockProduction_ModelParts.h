#ifndef DIALOG_STOCKPRODUCTION_MODELPARTS_H
#define DIALOG_STOCKPRODUCTION_MODELPARTS_H

#include "Dialog_StockProduction_ProxyParts.h"
#include "Dialog_StockProduction_RowData.h"

#include <QList>
#include <QMap>
#include <QStandardItemModel>

namespace Dialog_StockProduction
{
// Every variant; QTY (column 8) is the one editable cell.
class TQUENLOW_EXPORT KR_DialogModel_Parts : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Columns
    {
        COL_GROUP,
        COL_PART,
        COL_PART_NO,
        COL_IFS,
        COL_SKU,
        COL_LENGHT,
        COL_WIDTH,
        COL_THICK,
        COL_QTY
    };

    explicit KR_DialogModel_Parts(QObject* parent);
    ~KR_DialogModel_Parts() override;

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QList<QStandardItem*> func_CreateRow() const;

    // The chosen variants by SKU; rows without quantity or whose SKU is not in stock are left out.
    QMap<QString, QList<KR_RowData>> func_Result() const;

    KR_DialogProxy_Parts* var_Proxy;

signals:
    void signal_SetQty(QString pGroup, QString pPart, uint pQty);
};
} // namespace Dialog_StockProduction

#endif // DIALOG_STOCKPRODUCTION_MODELPARTS_H
