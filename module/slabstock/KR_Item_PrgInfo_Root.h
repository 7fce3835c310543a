#ifndef KR_ITEM_PRGINFO_ROOT_H
#define KR_ITEM_PRGINFO_ROOT_H

#include "KR_Item_PrgInfo.h"

#include <QMap>

// The first cell of a program-information row: it shows no text and keeps
// the row's part record in the roles 259 to 275 (for the labels).
class TQUENLOW_EXPORT KR_Item_PrgInfo_Root : public KR_Item_PrgInfo
{
public:
    enum RecordRole
    {
        ROLE_MANIFEST = Qt::UserRole + 3,
        ROLE_ORDER = Qt::UserRole + 4,
        ROLE_PART = Qt::UserRole + 5,
        ROLE_IFS = Qt::UserRole + 6,
        ROLE_SKU = Qt::UserRole + 7,
        ROLE_TYPE = Qt::UserRole + 8,
        ROLE_LENGTH = Qt::UserRole + 9,
        ROLE_WIDTH = Qt::UserRole + 10,
        ROLE_THICK = Qt::UserRole + 11,
        ROLE_ZPL_OBJECTS = Qt::UserRole + 12,
        ROLE_PATH_FULL = Qt::UserRole + 13,
        ROLE_REWORK = Qt::UserRole + 14,
        ROLE_AB_DETAILS = Qt::UserRole + 15,
        ROLE_BC_DETAILS = Qt::UserRole + 16,
        ROLE_CD_DETAILS = Qt::UserRole + 17,
        ROLE_AD_DETAILS = Qt::UserRole + 18,
        ROLE_ZONE = Qt::UserRole + 19
    };

    explicit KR_Item_PrgInfo_Root(int pItemType);

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    QMap<int, QVariant> var_Roles;
};

#endif // KR_ITEM_PRGINFO_ROOT_H
