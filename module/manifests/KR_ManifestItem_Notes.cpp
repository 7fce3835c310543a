/*
 * Shows an order's suspension as a red box with the text for its code and a grey box with a note,
 * built from two texts in roles 8 and 9 and a time in role 10. A suspension code of 0 in UserRole
 * empties the box roles and the tooltip.
 */
#include "KR_ManifestItem_Notes.h"

#include "KR_Manifests.h"

#include <QDateTime>

namespace Manifests
{
KR_ManifestItem_Notes::KR_ManifestItem_Notes(int pKind)
    : KR_ManifestItem_Base(pKind)
{
    func_Register(Qt::UserRole + 8, QString());
    func_Register(Qt::UserRole + 9, QString());
    func_Register(Qt::UserRole + 10, QDateTime());
}

QVariant KR_ManifestItem_Notes::data(int role) const
{
    const int suspend = func_Value(Qt::UserRole).toInt();
    // Who, why and when.
    const auto note = [this]() {
        QStringList pieces{func_Value(Qt::UserRole + 8).toString().trimmed(),
                           func_Value(Qt::UserRole + 9).toString().trimmed()};
        // Stored in UTC, shown in local time.
        const QDateTime time = func_Value(Qt::UserRole + 10).toDateTime();
        if (time.isValid())
            pieces << time.toLocalTime().toString(QStringLiteral("[HH:mm:ss] dd-MM-yyyy"));
        // Empty pieces go before joining, so a note with only a time has no stray separators, and
        // with nothing set the note is empty.
        pieces.removeAll(QString());
        return pieces.join(QStringLiteral(" - ")).trimmed();
    };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QString();
    case Qt::UserRole + 2:
        if (suspend == 0)
            return QStringList();
        return QStringList{func_OrderSuspendText(suspend), note()};
    // The whole note: a narrow tree shows it cut.
    case Qt::ToolTipRole: return suspend == 0 || note().isEmpty() ? QVariant() : QVariant(note());
    case Qt::UserRole + 3:
        return suspend == 0 ? QVariantList() : func_ColourList({QColor(0xFF, 0x00, 0x00), QColor(0xA0, 0xA0, 0xA4)});
    case Qt::UserRole + 5:
        return suspend == 0 ? QVariantList()
                            : func_IntList({int(Qt::AlignCenter), int(Qt::AlignLeft | Qt::AlignVCenter)});
    default: return func_BaseData(role);
    }
}
} // namespace Manifests
