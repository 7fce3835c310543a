/*
 * Declares the nesting part model. A column enum fixes the cell order of func_CreateRow, update
 * signals bracket batches of changes, and delete methods remove rows by date, order, part, type,
 * SKU, colour or thickness and return what was removed. The proxy map is public and keyed 0 to 2.
 */
#ifndef KR_MODEL_NESTING_H
#define KR_MODEL_NESTING_H

#include "KR_Nesting_MDPack.h"
#include "TQuenlow_Manifests.h"

#include <QMap>
#include <QStandardItemModel>

namespace Nesting
{
class KR_ProxyModel_Nesting;
}

// The parts reserved for nesting; proxies 0, 1 and 2 split them by part type.
class TQUENLOW_EXPORT KR_Model_Nesting : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Columns
    {
        COL_DATE,
        COL_ORDER,
        COL_PART,
        COL_TYPE,
        COL_SKU,
        COL_COLOUR,
        COL_PATH,
        COL_LENGHT,
        COL_WIDTH,
        COL_THICK,
        COL_QTY,
        COL_STATUS,
        COL_METADATA,
        // COL_COUNT is the column count passed to the base constructor, not a column itself.
        COL_COUNT
    };

    explicit KR_Model_Nesting(QObject* parent);
    ~KR_Model_Nesting() override;

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    static QList<QStandardItem*> func_CreateRow();

    void func_BeginUpdate();
    void func_EndUpdate();
    void func_Clear();

    void func_SetProxyTypes(int pProxy, const QStringList& pTypes);
    Nesting::KR_Nesting_MDPack func_GetMetaData(int pRow) const;

    Nesting::KR_MAP_MANIFESTS func_DeleteManifests(const Nesting::KR_MAP_MANIFESTS& pMap);
    Nesting::KR_MAP_MANIFESTS func_DeleteOrders(const Nesting::KR_MAP_MANIFESTS& pMap);
    Nesting::KR_MAP_MANIFESTS func_DeleteParts(const Nesting::KR_MAP_MANIFESTS& pMap);
    Nesting::KR_MAP_MANIFESTS func_DeleteTypes(const QStringList& pList);
    Nesting::KR_MAP_MANIFESTS func_DeleteSKUs(const QStringList& pList);
    Nesting::KR_MAP_MANIFESTS func_DeleteColours(const QStringList& pList);
    Nesting::KR_MAP_MANIFESTS func_DeleteThicknesses(const QList<double>& pList);

    // Public map of the three proxies built in the constructor, keyed 0, 1 and 2; callers may read
    // it directly.
    QMap<int, Nesting::KR_ProxyModel_Nesting*> var_Proxies;

signals:
    // True before a batch of changes and false after it; only the false emission makes each proxy
    // invalidate.
    void signal_UpdateModel(bool pStarted);
    // Emitted after every end of update with whether any rows remain.
    void signal_ModelIsNotEmpty(bool pRowCount);

private:
    // Removes, entry by entry, every row pMatch accepts and records it in pResult.
    template <typename Match> void func_Delete(const Match& pMatch, Nesting::KR_MAP_MANIFESTS& pResult);
    // Removes the rows whose pColumn UserRole value equals any entry of pList and returns their
    // date, order and part.
    template <typename T> Nesting::KR_MAP_MANIFESTS func_DeleteByValue(int pColumn, const QList<T>& pList);
};

#endif // KR_MODEL_NESTING_H
