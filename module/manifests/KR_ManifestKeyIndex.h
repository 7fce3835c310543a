#ifndef KR_MANIFESTKEYINDEX_H
#define KR_MANIFESTKEYINDEX_H

#include <QHash>
#include <QList>
#include <QStandardItem>

#include <functional>

namespace Manifests
{
// Told by a root cell when one of its key values (date, order, part) is
// written, which the cell does without announcing a change to the views.
class KR_ManifestKeyListener
{
public:
    virtual ~KR_ManifestKeyListener() = default;
    virtual void func_KeyChanged(QStandardItem* pItem) = 0;
};

// Key -> root cells of a model, so that finds are key lookups. Several rows
// may share a key; the find returns the first one in the model's row order,
// as a walk from the top would.
template <typename Key> class KR_ManifestKeyIndex
{
public:
    // pKeyOf gives a root cell's key; pBefore whether one cell's row comes
    // before another's.
    KR_ManifestKeyIndex(std::function<Key(const QStandardItem*)> pKeyOf,
                        std::function<bool(const QStandardItem*, const QStandardItem*)> pBefore)
        : var_KeyOf(std::move(pKeyOf))
        , var_Before(std::move(pBefore))
    {
    }

    void func_Add(QStandardItem* pItem)
    {
        const Key key = var_KeyOf(pItem);
        var_KeyOfItem.insert(pItem, key);
        var_Items[key].append(pItem);
    }
    void func_Remove(QStandardItem* pItem)
    {
        auto it = var_KeyOfItem.find(pItem);
        if (it == var_KeyOfItem.end())
            return;
        auto list = var_Items.find(it.value());
        if (list != var_Items.end()) {
            list->removeOne(pItem);
            if (list->isEmpty())
                var_Items.erase(list);
        }
        var_KeyOfItem.erase(it);
    }
    void func_Rekey(QStandardItem* pItem)
    {
        func_Remove(pItem);
        func_Add(pItem);
    }
    bool func_Contains(QStandardItem* pItem) const { return var_KeyOfItem.contains(pItem); }
    void func_Clear()
    {
        var_Items.clear();
        var_KeyOfItem.clear();
    }
    QStandardItem* func_Find(const Key& pKey) const
    {
        auto it = var_Items.constFind(pKey);
        if (it == var_Items.constEnd())
            return nullptr;
        QStandardItem* first = nullptr;
        for (QStandardItem* item : it.value())
            if (!first || var_Before(item, first))
                first = item;
        return first;
    }
    QList<QStandardItem*> func_FindAll(const Key& pKey) const { return var_Items.value(pKey); }

private:
    std::function<Key(const QStandardItem*)> var_KeyOf;
    std::function<bool(const QStandardItem*, const QStandardItem*)> var_Before;
    QHash<Key, QList<QStandardItem*>> var_Items;
    QHash<QStandardItem*, Key> var_KeyOfItem;
};
} // namespace Manifests

#endif // KR_MANIFESTKEYINDEX_H
