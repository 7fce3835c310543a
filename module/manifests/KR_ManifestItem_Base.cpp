/*
 * Gives every manifest cell a role map for its values, so data() can derive box texts, colours,
 * stretch index, alignments, widths and sort value from the main value in UserRole. Only roles
 * registered in the map are stored there, and writes to other roles go to the standard item.
 * Subclasses register extra roles in their constructors and override data(), falling back on
 * func_BaseData.
 */
#include "KR_ManifestItem_Base.h"

#include <QColor>
#include <QDate>
#include <QStringList>

namespace Manifests
{
namespace
{
constexpr int ALIGN_CENTRED = int(Qt::AlignCenter);
constexpr int ALIGN_LEFT = int(Qt::AlignLeft | Qt::AlignVCenter);
} // namespace

QVariantList func_ColourList(std::initializer_list<QColor> pColours)
{
    QVariantList list;
    for (const QColor& colour : pColours)
        list << colour;
    return list;
}

QVariantList func_IntList(std::initializer_list<int> pValues)
{
    QVariantList list;
    for (int value : pValues)
        list << value;
    return list;
}

KR_ManifestItem_Base::KR_ManifestItem_Base(int pKind)
{
    QStandardItem::setData(ALIGN_LEFT, Qt::TextAlignmentRole);
    setEditable(false);
    // Registering UserRole and UserRole+1 lets setData keep the value and the kind in the map
    // rather than in the standard item.
    var_Data.insert(Qt::UserRole, QVariant());
    var_Data.insert(Qt::UserRole + 1, pKind);
}

KR_ManifestItem_Base::~KR_ManifestItem_Base() = default;

void KR_ManifestItem_Base::setData(const QVariant& value, int role)
{
    // Display and edit writes are redirected to UserRole, so the shown text comes from the stored
    // value.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        role = Qt::UserRole;
    // A write to a registered role replaces the map entry without emitDataChanged, so views are
    // not told. Unregistered or lower roles fall through to the standard item, which does notify.
    if (role >= Qt::UserRole && var_Data.contains(role)) {
        var_Data.insert(role, value);
        return;
    }
    QStandardItem::setData(value, role);
}

QVariant KR_ManifestItem_Base::func_BaseData(int pRole) const
{
    const QVariant value = var_Data.value(Qt::UserRole);
    switch (pRole) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(QStringLiteral(", "));
        if (value.typeId() == QMetaType::QDate) {
            const QDate date = value.toDate();
            return date.isNull() ? QString() : date.toString(QStringLiteral("dd-MM-yyyy"));
        }
        return value;
    case Qt::UserRole + 2: {
        QStringList texts;
        if (value.typeId() == QMetaType::QStringList) {
            for (const QString& text : value.toStringList())
                if (!text.isEmpty())
                    texts << text;
        } else if (value.typeId() == QMetaType::QDate) {
            if (value.toDate().isValid())
                texts << value.toDate().toString(QStringLiteral("dd-MM-yyyy"));
        } else {
            const QString text = value.toString();
            if (!text.isEmpty())
                texts << text;
        }
        return texts;
    }
    case Qt::UserRole + 3: {
        QVariantList colours;
        // One invalid colour per box, counted from the texts role through the virtual data(), so a
        // subclass's own texts decide the count.
        for (qsizetype i = 0, n = data(Qt::UserRole + 2).toStringList().size(); i < n; ++i)
            colours << QColor();
        return colours;
    }
    case Qt::UserRole + 4:
        // The last box stretches: three texts give 2, and none gives -1.
        return int(data(Qt::UserRole + 2).toStringList().size()) - 1;
    case Qt::UserRole + 5:
    case Qt::UserRole + 6: {
        QVariantList list;
        // Each box gets centred alignment or a minimum width of 3.
        const int each = pRole == Qt::UserRole + 5 ? ALIGN_CENTRED : 3;
        for (qsizetype i = 0, n = data(Qt::UserRole + 2).toStringList().size(); i < n; ++i)
            list << each;
        return list;
    }
    case Qt::UserRole + 7:
        return value;
    default:
        break;
    }
    // Any other user role returns the stored value, or an invalid QVariant when it is
    // unregistered.
    if (pRole >= Qt::UserRole)
        return var_Data.value(pRole);
    return QStandardItem::data(pRole);
}

QVariant KR_ManifestItem_Base::data(int role) const
{
    return func_BaseData(role);
}
} // namespace Manifests
