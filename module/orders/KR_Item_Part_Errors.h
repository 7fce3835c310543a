#ifndef KR_ITEM_PART_ERRORS_H
#define KR_ITEM_PART_ERRORS_H

#include "KR_Item_Part.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace Order
{
// The part's error flags: per kind (0 sent to fix, 1 fixed by us) whether each
// part error of registry model 8 is marked.
class TQUENLOW_EXPORT KR_Item_Part_Errors : public KR_Item_Part
{
public:
    explicit KR_Item_Part_Errors(int pColumn);

    QVariant data(int role = Qt::UserRole + 1) const override;

    // Only for a kind and an id the item holds.
    void func_SetError(int pKind, uint pErrorId, bool pSet);
    bool func_GetError(int pKind, uint pErrorId) const;
    // The ids whose flag equals pSet, ascending.
    QStringList func_GetErrorIds(int pKind, bool pSet) const;
    QList<uint> func_GetErrorIdNumbers(int pKind, bool pSet) const;

    QMap<int, QMap<uint, bool>> var_Errors;
};
} // namespace Order

#endif // KR_ITEM_PART_ERRORS_H
