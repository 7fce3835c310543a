#ifndef KR_ITEM_PART_H
#define KR_ITEM_PART_H

#include "TovikQuenlow_global.h"

#include <QStandardItem>
#include <QVariant>

namespace Order
{
// The roles of an order cell. A cell keeps one value per source; the source of
// highest precedence (NEW, DXF, SQL, CSV, DEF) is the one shown.
enum PartRole
{
    ROLE_DEF = Qt::UserRole + 1,
    ROLE_CSV = Qt::UserRole + 2,
    ROLE_SQL = Qt::UserRole + 3,
    ROLE_DXF = Qt::UserRole + 4,
    ROLE_NEW = Qt::UserRole + 5,
    // First valid of DXF, SQL, CSV, DEF; read only.
    ROLE_IMPORTED = Qt::UserRole + 6,
    // NEW when valid, else as ROLE_IMPORTED; read only.
    ROLE_VALUE = Qt::UserRole + 7,
    ROLE_PATHS = Qt::UserRole + 8,
    ROLE_AUTOPATH = Qt::UserRole + 9
};

// A cell of the order table: the value of every source, the winning one shown
// in the colour of its source, all of them in the tooltip. Setting a source
// discards the sources above it; a correction equal to the imported value is
// dropped again.
class TQUENLOW_EXPORT KR_Item_Part : public QStandardItem
{
public:
    explicit KR_Item_Part(int pColumn);
    ~KR_Item_Part() override;

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

    // Whether the role is one of the five sources (DEF to NEW).
    static bool func_IsSourceRole(int pRole);

    // The table column the item was made for (0 to 14).
    int var_Column;
    // DEF, CSV, SQL, DXF and NEW.
    QVariant var_Values[5];

protected:
    // The display value that the sources give, before any formatting.
    QVariant func_SourceDisplay() const;
    // Text colour, stored display value and tooltip after a source changed;
    // pColour false skips the colour.
    void func_Refresh(bool pColour);
    // Stores a value of QStandardItem's own (no precedence rules).
    void func_SetOwnData(const QVariant& pValue, int pRole) { QStandardItem::setData(pValue, pRole); }

private:
    QString func_ToolTip() const;
};
} // namespace Order

#endif // KR_ITEM_PART_H
