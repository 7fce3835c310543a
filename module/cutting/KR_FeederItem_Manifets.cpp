/*
 * Turns a feeder row's list of manifest values into one display text for the display and edit
 * roles, and passes every other role to KR_Item_Base.
 */
#include "KR_FeederItem_Manifets.h"

#include <QDate>
#include <QMap>
#include <QStringList>

namespace Feeder
{
QVariant KR_FeederItem_Manifets::data(int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return KR_Item_Base::data(role);
    bool invalid = false;
    // The QMap keyed by date drops repeated dates and walks them in ascending order. For example,
    // two equal dates plus one unreadable value give two texts: the placeholder, then the single
    // date.
    QMap<QDate, bool> dates;
    const QVariantList values = var_Value.toList();
    for (const QVariant& value : values) {
        const QDate date = value.toDate();
        if (date.isValid())
            dates.insert(date, true);
        else
            invalid = true;
    }
    QStringList texts;
    // All invalid values collapse into one placeholder, which always leads the list because it is
    // appended before the loop over valid dates.
    if (invalid)
        texts.append(QStringLiteral("00-00-0000"));
    for (auto it = dates.cbegin(); it != dates.cend(); ++it)
        texts.append(it.key().toString(QStringLiteral("dd-MM-yyyy")));
    return texts.join(QStringLiteral(", "));
}
} // namespace Feeder
