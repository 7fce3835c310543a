/*
 * Provides the first cell of each row, bold and centred, which shows a date, an order number
 * flanked by two flag boxes, or a part name, and carries the check box. Its key values (date in 8,
 * order in 9, part in 10) are stored without notice, so setData tells a model that is a key
 * listener to rekey the cell. The flags in roles 11 and 12 show the F and R boxes, and the check
 * role plus roles 14 and 15 all write the check state.
 */
#include "KR_ManifestItem_Root.h"

#include "KR_ManifestKeyIndex.h"

#include <QColor>
#include <QDate>
#include <QFont>

namespace Manifests
{
KR_ManifestItem_Root::KR_ManifestItem_Root(int pKind)
    : KR_ManifestItem_Base(pKind)
{
    QStandardItem::setData(int(Qt::AlignCenter), Qt::TextAlignmentRole);
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    setFont(bold);
    func_Register(Qt::UserRole + 8, QDate());
    func_Register(Qt::UserRole + 9, QString());
    func_Register(Qt::UserRole + 10, QString());
    func_Register(Qt::UserRole + 13, 0);
    func_Register(Qt::UserRole + 11, true);
    func_Register(Qt::UserRole + 12, false);
}

void KR_ManifestItem_Root::setData(const QVariant& value, int role)
{
    // Roles 14 and 15 act as aliases: they write the standard check state and are not kept in the
    // map.
    if (role == Qt::CheckStateRole || role == Qt::UserRole + 14 || role == Qt::UserRole + 15) {
        QStandardItem::setData(value, Qt::CheckStateRole);
        return;
    }
    KR_ManifestItem_Base::setData(value, role);
    // The base write comes first so the listener reads the new key, and roles outside 8 to 10 do
    // not rekey.
    if (role >= Qt::UserRole + 8 && role <= Qt::UserRole + 10) {
        // Only a model that implements the listener is told. A cell not yet in a model has a null
        // model, and the cast then yields null.
        if (auto* listener = dynamic_cast<KR_ManifestKeyListener*>(model()))
            listener->func_KeyChanged(this);
    }
}

QVariant KR_ManifestItem_Root::data(int role) const
{
    const int kind = func_Kind();
    const QColor darkBlue(0x00, 0x00, 0x80);
    const QColor lightGrey(0xC0, 0xC0, 0xC0);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString();
    case Qt::UserRole + 2:
        switch (kind) {
        case KIND_DATE: {
            const QDate date = func_Value(Qt::UserRole + 8).toDate();
            return QStringList{date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy"))
                                              : QStringLiteral("NOT MANIFESTED")};
        }
        case KIND_ORDER:
            // An order always gives three boxes, empty flag texts included, so the stretch index 1
            // stays on the number.
            return QStringList{func_Value(Qt::UserRole + 11).toBool() ? QStringLiteral("F") : QString(),
                               func_Value(Qt::UserRole + 9).toString().trimmed(),
                               func_Value(Qt::UserRole + 12).toBool() ? QStringLiteral("R") : QString()};
        case KIND_PART: return QStringList{func_Value(Qt::UserRole + 10).toString()};
        default: return QStringList();
        }
    case Qt::UserRole + 3:
        switch (kind) {
        case KIND_DATE:
            return func_ColourList({func_Value(Qt::UserRole + 8).toDate().isValid() ? QColor(0x80, 0x80, 0xFF)
                                                                                   : QColor(0x40, 0x80, 0x80)});
        case KIND_ORDER:
            return func_ColourList({func_Value(Qt::UserRole + 11).toBool() ? darkBlue : lightGrey, darkBlue,
                                    func_Value(Qt::UserRole + 12).toBool() ? QColor(0xFF, 0x00, 0xFF) : lightGrey});
        case KIND_PART: return func_ColourList({darkBlue});
        default: return func_ColourList({QColor()});
        }
    case Qt::UserRole + 4: return kind == KIND_ORDER ? 1 : 0;
    case Qt::UserRole + 6:
        switch (kind) {
        case KIND_DATE: return func_IntList({20});
        // Minimum widths in letters are one for each flag and ten for the number.
        case KIND_ORDER: return func_IntList({1, 10, 1});
        default: return func_IntList({3});
        }
    case Qt::UserRole + 7:
        switch (kind) {
        case KIND_DATE: return func_Value(Qt::UserRole + 8).toDate();
        // Sorting uses the raw key untrimmed, while the boxes and tooltip trim the order number.
        case KIND_ORDER: return func_Value(Qt::UserRole + 9).toString();
        case KIND_PART: return func_Value(Qt::UserRole + 10).toString();
        default: return QString();
        }
    // An order's number or a part, whole: a narrow view shows it cut.
    case Qt::ToolTipRole:
        switch (kind) {
        case KIND_ORDER: return func_Value(Qt::UserRole + 9).toString().trimmed();
        case KIND_PART: return func_Value(Qt::UserRole + 10).toString().trimmed();
        default: return func_BaseData(role);
        }
    default: return func_BaseData(role);
    }
}
} // namespace Manifests
