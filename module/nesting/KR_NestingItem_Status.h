#ifndef KR_NESTINGITEM_STATUS_H
#define KR_NESTINGITEM_STATUS_H

#include "KR_Item_Base.h"

namespace Nesting
{
// STATUS cell: EST, ZPL and SLAB flags (UserRole+5..+7; 0 open, 1 fault,
// 2 done, 3 not applicable), slab detail (+8), nested slabs by name (+9) and
// their shortened names (+10).
class TQUENLOW_EXPORT KR_Item_Status : public KR_Item_Base
{
public:
    KR_Item_Status();
    ~KR_Item_Status() override;

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    // The slab names of pKeys without the stock's templates, once each, joined with " | ".
    static QString func_SlabText(const QStringList& pKeys, const QStringList& pTemplates);

private:
    int var_Est = 3;
    int var_Zpl = 3;
    int var_Slab = 0;
    int var_SlabDetail = -1;
    QVariantMap var_SlabMap;
    QString var_SlabText;
};
} // namespace Nesting

#endif // KR_NESTINGITEM_STATUS_H
