#ifndef KR_NESTINGITEM_ADDED_H
#define KR_NESTINGITEM_ADDED_H

#include "KR_Item_Base.h"

#include <QIcon>

namespace Nesting
{
// Added flag of an extra upstand (value, bool); its decoration is one of two
// icons shared by every cell. The icons are made on first use and dropped
// with func_DropIcons() by the screen that set them, so none outlives the
// application.
class TQUENLOW_EXPORT KR_Item_Added : public KR_Item_Base
{
public:
    KR_Item_Added();
    ~KR_Item_Added() override;

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    static QIcon func_Icon(bool pAdded);
    static void func_SetIcons(const QIcon& pAdded, const QIcon& pNotAdded);
    static void func_DropIcons();
};
} // namespace Nesting

#endif // KR_NESTINGITEM_ADDED_H
