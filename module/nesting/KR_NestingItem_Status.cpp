/*
 * A cell holding three state flags (EST, ZPL and SLAB), the slab detail, a map of nested slabs and
 * a short text built from the map's keys. A flag at 3 shows an empty label; other values show the
 * flag's name, coloured by state. Writing the slab flag as 0 or 3 clears the detail, map and text.
 * Writing the map rebuilds the short text from the stock's current slab templates.
 */
#include "KR_NestingItem_Status.h"

#include "TQuenlow_SlabStock.h"

#include <QColor>
#include <QIcon>

namespace Nesting
{
namespace
{
// 0 and 3 share light grey; any flag outside 0 to 3 shows black.
QColor flagColour(int pFlag)
{
    switch (pFlag) {
    case 0:
    case 3:
        return QColor(Qt::lightGray);
    case 1:
        return QColor(Qt::red);
    case 2:
        return QColor(Qt::darkGreen);
    default:
        return QColor(Qt::black);
    }
}
} // namespace

KR_Item_Status::KR_Item_Status() = default;
KR_Item_Status::~KR_Item_Status() = default;

QString KR_Item_Status::func_SlabText(const QStringList& pKeys, const QStringList& pTemplates)
{
    QStringList templates;
    // Templates are glob patterns; stripping the asterisks leaves the fixed text to cut out of
    // each slab name.
    for (QString text : pTemplates)
        templates << text.remove(QLatin1Char('*'));
    QStringList names;
    // For example, template "STD*" and key "STD 3000" give "3000". A key made only of template
    // text becomes empty and is dropped below.
    for (QString key : pKeys) {
        for (const QString& text : templates)
            if (!text.isEmpty())
                key.remove(text, Qt::CaseSensitive);
        names << key.trimmed();
    }
    // Duplicates are removed after shortening, so slabs that differ only in template text are
    // listed once.
    names.removeDuplicates();
    names.removeAll(QString());
    return names.join(QStringLiteral(" | "));
}

QVariant KR_Item_Status::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString();
    case Qt::UserRole + 2:
        // The SLAB label shows the shortened slab names when there are any, and "SLAB" otherwise.
        return QStringList{var_Est == 3 ? QString() : QStringLiteral("EST"),
                           var_Zpl == 3 ? QString() : QStringLiteral("ZPL"),
                           var_Slab == 3 ? QString()
                                         : (var_SlabText.isEmpty() ? QStringLiteral("SLAB") : var_SlabText)};
    case Qt::UserRole + 3:
        return QVariantList{flagColour(var_Est), flagColour(var_Zpl), flagColour(var_Slab)};
    case Qt::UserRole + 5:
        return var_Est;
    case Qt::UserRole + 6:
        return var_Zpl;
    case Qt::UserRole + 7:
        return var_Slab;
    case Qt::UserRole + 8:
        return var_SlabDetail;
    case Qt::UserRole + 9:
        return var_SlabMap;
    case Qt::UserRole + 10:
        return var_SlabText;
    default:
        return KR_Item_Base::data(role);
    }
}

void KR_Item_Status::setData(const QVariant& value, int role)
{
    switch (role) {
    case Qt::UserRole + 5:
        var_Est = value.toInt();
        return;
    case Qt::UserRole + 6:
        var_Zpl = value.toInt();
        return;
    case Qt::UserRole + 7:
        var_Slab = value.toInt();
        if (var_Slab == 0 || var_Slab == 3) {
            var_SlabDetail = -1;
            var_SlabMap.clear();
            var_SlabText.clear();
        }
        return;
    case Qt::UserRole + 8:
        var_SlabDetail = value.toInt();
        return;
    case Qt::UserRole + 9:
        var_SlabMap = value.toMap();
        // The short text is derived once, here; a later change of the templates does not rebuild
        // it.
        var_SlabText = func_SlabText(var_SlabMap.keys(), TQuenlow_NS::func_GetSlabTemplates());
        return;
    case Qt::UserRole + 11:
        QStandardItem::setData(QIcon(), Qt::DecorationRole);
        return;
    default:
        KR_Item_Base::setData(value, role);
    }
}
} // namespace Nesting
