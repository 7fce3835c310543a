#ifndef KR_NESTINGITEM_PATH_H
#define KR_NESTINGITEM_PATH_H

#include "KR_Item_Base.h"

namespace Nesting
{
// PATH cell: the chosen route key (value), the order's route key
// (UserRole+5), the detected route key (UserRole+6) and a text (UserRole+9).
// UserRole answers the chosen key, or the detected one when none is chosen.
class TQUENLOW_EXPORT KR_Item_Path : public KR_Item_Base
{
public:
    KR_Item_Path();
    ~KR_Item_Path() override;

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    // The detected key a detection pDetected gives under the order route pOrder.
    static int func_MapDetected(int pDetected, int pOrder);
    static QColor func_RouteColour(int pKey);

private:
    int func_Key() const;

    int var_OrderKey = 0;
    int var_DetectedKey = 0;
    QString var_Text;
};
} // namespace Nesting

#endif // KR_NESTINGITEM_PATH_H
