#ifndef KR_NESTINGITEM_QTY_H
#define KR_NESTINGITEM_QTY_H

#include "KR_Item_Base.h"

namespace Nesting
{
// QTY cell: the quantity (value) against the counted quantity (UserRole+5,
// -1 while not counted).
class TQUENLOW_EXPORT KR_Item_Qty : public KR_Item_Base
{
public:
    KR_Item_Qty();
    ~KR_Item_Qty() override;

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

private:
    int var_Counted = -1;
};
} // namespace Nesting

#endif // KR_NESTINGITEM_QTY_H
