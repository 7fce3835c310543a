/*
 * Shows thicknesses as boxes framed in range colours. An order holds a list of values in UserRole,
 * a part holds one value, and date rows hold none. The sort value is their mean.
 */
#include "KR_ManifestItem_Thick.h"

#include "KR_ModuleSettings.h"
#include "TQuenlow_NS.h"

#include <QColor>
#include <QSize>

namespace Manifests
{
namespace
{
// The colour of the largest range start not above the thickness.
QColor thickColour(double pThick)
{
    const QMap<double, QColor>& colours = TQuenlow_NS::var_ThickColours;
    auto it = colours.upperBound(pThick);
    // A thickness below the first range start has no colour. Example: with starts 0 and 20, a
    // thickness of 18 gives upperBound at 20, so the step back picks the colour for 0.
    if (it == colours.constBegin())
        return QColor();
    return (--it).value();
}
} // namespace

KR_ManifestItem_Thick::KR_ManifestItem_Thick(int pKind)
    : KR_ManifestItem_Base(pKind)
{
    func_Register(Qt::UserRole + 8, QVariant::fromValue(QList<QSize>()));
    func_Register(Qt::UserRole + 9, QVariant::fromValue(QList<QSize>()));
}

QVariant KR_ManifestItem_Thick::data(int role) const
{
    const int kind = func_Kind();
    QList<double> thicks;
    if (kind == KIND_ORDER) {
        for (const QVariant& entry : func_Value(Qt::UserRole).toList())
            thicks << entry.toDouble();
    } else if (kind == KIND_PART) {
        thicks << func_Value(Qt::UserRole).toDouble();
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QVariant();
    case Qt::UserRole + 2: {
        QStringList texts;
        for (double thick : thicks)
            texts << TQuenlow_NS::func_NumberToText(thick, TQuenlow_NS::var_PrecisionOrder);
        return texts;
    }
    case Qt::UserRole + 3: {
        QVariantList colours;
        for (double thick : thicks)
            colours << thickColour(thick);
        return colours;
    }
    case Qt::UserRole + 7: {
        // An empty list sorts as 0, which avoids a division by zero; thicknesses 12 and 20 sort as
        // 16.
        if (thicks.isEmpty())
            return 0.0;
        double sum = 0;
        for (double thick : thicks)
            sum += thick;
        return sum / double(thicks.size());
    }
    default: return func_BaseData(role);
    }
}
} // namespace Manifests
