#ifndef KR_NESTINGITEM_METADATA_H
#define KR_NESTINGITEM_METADATA_H

#include "KR_Item_Base.h"
#include "KR_Nesting_MDPack.h"

#include <QStringList>

namespace Nesting
{
// METADATA cell of a nesting part: drawing path (UserRole+6), CSV row
// (UserRole+8), free texts (UserRole+9), drawing units (UserRole+5, write
// only), load switch (UserRole+7, write only) and the whole pack (UserRole+10).
class TQUENLOW_EXPORT KR_Item_MetaData : public KR_Item_Base
{
public:
    KR_Item_MetaData();
    ~KR_Item_MetaData() override;

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

private:
    void func_Load();

    QString var_Path;
    QVariantList var_Values;
    QStringList var_Texts;
    QSharedPointer<KR_DxfR12_Nesting> var_Drawing;
    int var_Units = 0;
};
} // namespace Nesting

#endif // KR_NESTINGITEM_METADATA_H
