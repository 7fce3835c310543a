#ifndef KR_MANIFESTITEM_BASE_H
#define KR_MANIFESTITEM_BASE_H

#include "TovikQuenlow_global.h"

#include <QMap>
#include <QStandardItem>
#include <QVariant>

namespace Manifests
{
// A cell of the manifest tree or parts table. It keeps its values in its own
// registered roles (written without announcing a change) and computes what
// the views need from them:
//   UserRole+1 row kind (0 date, 1 order, 2 part)
//   UserRole+2 texts painted as boxes, UserRole+3 their colours,
//   UserRole+4 index of the stretching text, UserRole+5 alignments,
//   UserRole+6 minimum widths in letters "O", UserRole+7 sort value.
class TQUENLOW_EXPORT KR_ManifestItem_Base : public QStandardItem
{
public:
    enum RowKind
    {
        KIND_DATE = 0,
        KIND_ORDER = 1,
        KIND_PART = 2
    };

    explicit KR_ManifestItem_Base(int pKind);
    ~KR_ManifestItem_Base() override;

    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant& value, int role = Qt::UserRole + 1) override;

protected:
    int func_Kind() const { return var_Data.value(Qt::UserRole + 1).toInt(); }
    QVariant func_Value(int pRole) const { return var_Data.value(pRole); }
    void func_Register(int pRole, const QVariant& pValue) { var_Data.insert(pRole, pValue); }
    // The base's answer for the computed roles, from this cell's own texts.
    QVariant func_BaseData(int pRole) const;

    QMap<int, QVariant> var_Data;
};

// Helpers for the computed roles.
TQUENLOW_EXPORT QVariantList func_ColourList(std::initializer_list<QColor> pColours);
TQUENLOW_EXPORT QVariantList func_IntList(std::initializer_list<int> pValues);
} // namespace Manifests

#endif // KR_MANIFESTITEM_BASE_H
