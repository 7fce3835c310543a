/*
 * Shows a work record of an order or part as two boxes, the job type and who worked on it. The job
 * number, people and time live in roles 9, 8 and 10. A job of 0 empties every box role, so nothing
 * is painted. A part keeps one name plus a time, and an order keeps a list of names.
 */
#include "KR_ManifestItem_Activity.h"

#include "KR_Manifests.h"

#include <QDateTime>

namespace Manifests
{
KR_ManifestItem_Activity::KR_ManifestItem_Activity(int pKind)
    : KR_ManifestItem_Base(pKind)
{
    // A part stores one name as a string and an order a list, matching the toString and
    // toStringList reads in data().
    func_Register(Qt::UserRole + 8, pKind == KIND_PART ? QVariant(QString()) : QVariant(QStringList()));
    func_Register(Qt::UserRole + 9, 0);
    func_Register(Qt::UserRole + 10, QDateTime());
}

QVariant KR_ManifestItem_Activity::data(int role) const
{
    const int job = func_Value(Qt::UserRole + 9).toInt();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QString();
    case Qt::UserRole + 2: {
        if (job == 0)
            return QStringList();
        QString people;
        if (func_Kind() == KIND_PART) {
            QStringList pieces{func_Value(Qt::UserRole + 8).toString().trimmed()};
            // Stored in UTC, shown in local time.
            const QDateTime time = func_Value(Qt::UserRole + 10).toDateTime();
            if (time.isValid())
                pieces << time.toLocalTime().toString(QStringLiteral("[HH:mm:ss]"));
            // Empty pieces are removed before joining, so a part with no name shows only the
            // bracketed time, with no leading separator.
            pieces.removeAll(QString());
            people = pieces.join(QStringLiteral(" - ")).trimmed();
        } else {
            QStringList users = func_Value(Qt::UserRole + 8).toStringList();
            users.removeAll(QString());
            people = users.join(QStringLiteral(", ")).trimmed();
        }
        return QStringList{func_JobTypeText(job), people};
    }
    case Qt::UserRole + 3:
        return job == 0 ? QVariantList() : func_ColourList({func_JobTypeColour(job), QColor(0xA0, 0xA0, 0xA4)});
    case Qt::UserRole + 5:
        return job == 0 ? QVariantList()
                        : func_IntList({int(Qt::AlignCenter), int(Qt::AlignLeft | Qt::AlignVCenter)});
    case Qt::UserRole + 6: return job == 0 ? QVariantList() : func_IntList({7, 3});
    default: return func_BaseData(role);
    }
}
} // namespace Manifests
