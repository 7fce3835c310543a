#ifndef KR_MODEL_PARTS_H
#define KR_MODEL_PARTS_H

#include "TovikQuenlow_global.h"

#include "KR_ManifestKeyIndex.h"
#include "KR_ProxyModel_Parts.h"

#include <QDate>
#include <QStandardItemModel>
#include <QStringList>


namespace Manifests
{
class KR_ManifestItem_Root;

// A part row's key: manifest date, order and part.
struct KR_PartKey
{
    QDate var_Date;
    QString var_Order;
    QString var_Part;
    bool operator==(const KR_PartKey& pOther) const
    {
        return var_Date == pOther.var_Date && var_Order == pOther.var_Order && var_Part == pOther.var_Part;
    }
};

inline size_t qHash(const KR_PartKey& pKey, size_t pSeed = 0)
{
    return qHashMulti(pSeed, pKey.var_Date, pKey.var_Order, pKey.var_Part);
}

// The parts table: one row per part of every loaded order, keyed by manifest
// date, order and part. Tells the tree the checked share of an order when a
// part's check box changes, and takes the tree's order checks.
class TQUENLOW_EXPORT KR_Model_Parts : public QStandardItemModel, public KR_ManifestKeyListener
{
    Q_OBJECT

public:
    explicit KR_Model_Parts(QObject* parent = nullptr);
    ~KR_Model_Parts() override;

    // Ten new part cells in column order.
    static QList<QStandardItem*> func_CreateRow();

    KR_ManifestItem_Root* func_FindPart(const QDate& pDate, const QString& pOrder, const QString& pPart) const;
    void func_RemovePart(const QDate& pDate, const QString& pOrder, const QString& pPart);
    // Removes every part row of the order.
    void func_RemoveOrderParts(const QDate& pDate, const QString& pOrder);
    // Removes every part row of the manifest date.
    void func_RemoveDateParts(const QDate& pDate);
    QList<QStandardItem*> func_GetPartRow(const QDate& pDate, const QString& pOrder, const QString& pPart) const;
    // Check boxes on every part row, or on none, all unticked; rows added
    // afterwards follow.
    void func_SetCheckable(bool pCheckable);
    // Empties the activity of that part, or of every part of the order when pPart is empty.
    void func_ClearActivity(const QDate& pDate, const QString& pOrder, const QString& pPart);

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void func_KeyChanged(QStandardItem* pItem) override;

    KR_ProxyModel_Parts var_ProxyOrder;
    KR_ProxyModel_Parts var_ProxyAll;

public slots:
    void slot_Checked(QDate pManifest, QStringList pOrders, bool pChecked);

signals:
    void signal_Checked(QDate pManifest, QString pOrder, Qt::CheckState pCheckState);

private:
    void func_IndexRows(int pFirst, int pLast, bool pAdd);
    void func_Reindex();
    void func_MarkAddedRows(int pFirst, int pLast);
    // The root cells of every part of the order, in no particular order.
    QList<QStandardItem*> func_OrderParts(const QDate& pDate, const QString& pOrder) const;
    // Removes the rows, neighbouring ones in one step.
    void func_RemoveRows(QList<int> pRows);

    KR_ManifestKeyIndex<KR_PartKey> var_PartIndex;
    KR_ManifestKeyIndex<QPair<QDate, QString>> var_OrderIndex;
    bool var_Checkable = false;
};
} // namespace Manifests

#endif // KR_MODEL_PARTS_H
