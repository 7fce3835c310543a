#ifndef KR_MODEL_MANIFESTS_H
#define KR_MODEL_MANIFESTS_H

#include "TovikQuenlow_global.h"

#include "KR_ManifestKeyIndex.h"
#include "KR_ProxyModel_Manifests.h"

#include <QDate>
#include <QMap>
#include <QPair>
#include <QStandardItemModel>
#include <QStringList>

namespace Manifests
{
class KR_ManifestItem_Root;

// The manifest tree: one top-level row per manifest date (a null date gathers
// the orders without one) and under it one row per order. Keeps the nesting
// check boxes of a date and its orders in step, exchanges check changes with
// the parts model, and holds the orders chosen for a project download.
class TQUENLOW_EXPORT KR_Model_Manifests : public QStandardItemModel, public KR_ManifestKeyListener
{
    Q_OBJECT

public:
    explicit KR_Model_Manifests(QObject* parent = nullptr);
    ~KR_Model_Manifests() override;

    // Eight new cells of the row kind (0 date, 1 order), in column order.
    static QList<QStandardItem*> func_CreateRow(int pKind);

    KR_ManifestItem_Root* func_FindManifest(const QDate& pDate) const;
    void func_RemoveManifest(const QDate& pDate);
    void func_RemoveEmptyManifest(const QDate& pDate);
    KR_ManifestItem_Root* func_FindOrder(const QDate& pDate, const QString& pOrder) const;
    void func_RemoveOrder(const QDate& pDate, const QString& pOrder);
    void func_RemoveOrderWithoutParts(const QDate& pDate, const QString& pOrder);
    QList<QStandardItem*> func_GetOrderRow(const QDate& pDate, const QString& pOrder) const;
    // Check boxes on every date and order row, or on none, all unticked;
    // rows added afterwards follow.
    void func_SetCheckable(bool pCheckable);

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void func_SetDownloadSelection(const QDate& pDate, const QString& pOrder);
    // Hands the selection over and leaves it empty.
    QMap<QDate, QStringList> func_GetDownloadSelection();

    void func_KeyChanged(QStandardItem* pItem) override;

    KR_ProxyModel_Manifests var_Proxy;
    QMap<QDate, QStringList> var_DownloadSelection;
    bool var_DownloadOneOrder = false;

public slots:
    void slot_Checked(QDate pManifest, QString pOrder, Qt::CheckState pCheckState);

signals:
    void signal_Checked(QDate pManifest, QStringList pOrders, bool pChecked);

private:
    void func_IndexRows(const QModelIndex& pParent, int pFirst, int pLast, bool pAdd);
    void func_Reindex();
    void func_MarkAddedRows(const QModelIndex& pParent, int pFirst, int pLast);

    bool var_Checkable = false;

    KR_ManifestKeyIndex<QDate> var_DateIndex;
    KR_ManifestKeyIndex<QPair<QDate, QString>> var_OrderIndex;
};
} // namespace Manifests

#endif // KR_MODEL_MANIFESTS_H
