#ifndef DIALOG_STOCKPRODUCTION_MODELS_H
#define DIALOG_STOCKPRODUCTION_MODELS_H

#include "KR_ProxyModel.h"

#include <QList>
#include <QMap>
#include <QStandardItemModel>

// The models of the stock-production include dialog.
namespace Dialog_StockProduction
{
// One chosen stock-part variant.
struct KR_RowData
{
    QString group;
    QString part;
    QString sku;
    QString ifs;
    double lenght = 0;
    double width = 0;
    unsigned int qty = 0;
};

class TQUENLOW_EXPORT KR_DialogProxy_PartGroups : public KR_ProxyModel
{
    Q_OBJECT

public:
    explicit KR_DialogProxy_PartGroups(QObject* parent);
};

// The variants of one group and part; none while either is empty.
class TQUENLOW_EXPORT KR_DialogProxy_Parts : public KR_ProxyModel
{
    Q_OBJECT

public:
    explicit KR_DialogProxy_Parts(QObject* parent);

    QString var_FilterGroup;
    QString var_FilterPart;

public slots:
    void slot_SetFilter(QString pGroup, QString pPart);
    void slot_InvalidateFilter();

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
};

// Distinct stock parts with their size and the total quantity chosen.
class TQUENLOW_EXPORT KR_DialogModel_PartGroups : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit KR_DialogModel_PartGroups(QObject* parent);
    ~KR_DialogModel_PartGroups() override;

    QList<QStandardItem*> func_CreateRow() const;

    KR_DialogProxy_PartGroups* var_Proxy;

public slots:
    void slot_SetQty(QString pGroup, QString pPart, uint pQty);
};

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

#endif // DIALOG_STOCKPRODUCTION_MODELS_H
