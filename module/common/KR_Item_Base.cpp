/*
 * A cell whose display, edit and user values all live in var_Value, and which turns that value
 * into the box roles that KR_ItemDelegate_Rect reads. Each list entry becomes one box text, each
 * text gets one unset colour, and the last box is the stretching one. The date and size cells
 * override only the display and edit roles.
 */
#include "KR_Item_Base.h"

#include <QColor>
#include <QDate>
#include <QStringList>

KR_Item_Base::KR_Item_Base()
{
    setEditable(false);
    // Alignment goes to the base storage, not to var_Value, so setting it does not replace the
    // value.
    QStandardItem::setData(int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
}

KR_Item_Base::~KR_Item_Base() = default;

QVariant KR_Item_Base::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The list ["A", "B"] shows as "A,B", but as box texts it stays two boxes.
        if (var_Value.typeId() == QMetaType::QStringList)
            return var_Value.toStringList().join(QLatin1Char(','));
        return var_Value;
    case Qt::UserRole:
    case Qt::UserRole + 1:
        return var_Value;
    case ROLE_BOX_TEXTS:
        if (var_Value.typeId() == QMetaType::QStringList)
            return var_Value;
        if (var_Value.typeId() == QMetaType::QDate) {
            const QDate date = var_Value.toDate();
            return QStringList{date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy"))
                                              : QStringLiteral("00-00-0000")};
        }
        return QStringList{var_Value.toString()};
    case ROLE_BOX_COLOURS: {
        const qsizetype count = data(ROLE_BOX_TEXTS).toStringList().size();
        QVariantList colours;
        for (qsizetype i = 0; i < count; ++i)
            colours.append(QColor());
        return colours;
    }
    case ROLE_BOX_STRETCH:
        // The last box stretches; an empty list gives -1, which the delegate ignores.
        return qint64(data(ROLE_BOX_TEXTS).toStringList().size() - 1);
    default:
        return QStandardItem::data(role);
    }
}

void KR_Item_Base::setData(const QVariant& value, int role)
{
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::UserRole) {
        var_Value = value;
        return;
    }
    QStandardItem::setData(value, role);
}
