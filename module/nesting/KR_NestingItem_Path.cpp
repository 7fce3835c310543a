/*
 * A cell choosing a cutting route key for a part. It keeps the order's key, a detected key derived
 * from a detection under that order key, a chosen key and a text. The key in use is the chosen one
 * or, when none is chosen, the detected one. Labels, colours and codes are looked up by that key
 * in the shared var_NestingPaths table. Writing the order key resets the detection, and writing a
 * detection clears the choice and text, so the order key must come first.
 */
#include "KR_NestingItem_Path.h"

#include "TQuenlow_NS.h"

#include <QColor>
#include <QIcon>

namespace Nesting
{
KR_Item_Path::KR_Item_Path()
{
    var_Value = 0;
}

KR_Item_Path::~KR_Item_Path() = default;

// After key 1 the keys come in pairs, and the order key picks the pair. A detection equal to the
// pair's odd member is kept; any other detection gives the even member. For example, order 3 with
// detection 5 gives 5, and with detection 2 gives 4. A zero detection or zero order passes the
// detection unchanged, order 1 always gives 1, and any other order gives 0.
int KR_Item_Path::func_MapDetected(int pDetected, int pOrder)
{
    if (pDetected == 0 || pOrder == 0)
        return pDetected;
    switch (pOrder) {
    case 1:
        return 1;
    case 2:
        return pDetected == 3 ? 3 : 2;
    case 3:
        return pDetected == 5 ? 5 : 4;
    case 4:
        return pDetected == 7 ? 7 : 6;
    default:
        return 0;
    }
}

// Both keys of a pair share one colour; 8 has its own and any unlisted key is black.
QColor KR_Item_Path::func_RouteColour(int pKey)
{
    switch (pKey) {
    case 0:
        return QColor(Qt::lightGray);
    case 1:
        return QColor(Qt::blue);
    case 2:
    case 3:
        return QColor(Qt::darkGreen);
    case 4:
    case 5:
        return QColor(Qt::darkMagenta);
    case 6:
    case 7:
        return QColor(Qt::magenta);
    case 8:
        return QColor(Qt::darkGray);
    default:
        return QColor(Qt::black);
    }
}

int KR_Item_Path::func_Key() const
{
    const int chosen = var_Value.toInt();
    return chosen != 0 ? chosen : var_DetectedKey;
}

QVariant KR_Item_Path::data(int role) const
{
    using TQuenlow_NS::var_NestingPaths;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString();
    case Qt::UserRole:
        return func_Key();
    case Qt::UserRole + 2:
        return QStringList{var_NestingPaths.value(func_Key()).value(0)};
    case Qt::UserRole + 3:
        return QVariantList{func_RouteColour(func_Key())};
    case Qt::UserRole + 5:
        return var_OrderKey;
    case Qt::UserRole + 6:
        return var_DetectedKey;
    // Only keys 1 to 7 answer the comma-separated list held in field 3 of their table entry; other
    // keys give an empty text.
    case Qt::UserRole + 7: {
        const int key = func_Key();
        if (key >= 1 && key <= 7)
            return var_NestingPaths.value(key).value(3).split(QLatin1Char(','));
        return QString();
    }
    case Qt::UserRole + 8: {
        // Field 1 of the table entry, or an empty text when the entry has fewer than two fields,
        // including a key missing from the table.
        const QStringList texts = var_NestingPaths.value(func_Key());
        return texts.size() < 2 ? QString() : texts.at(1);
    }
    case Qt::UserRole + 9:
        return var_Text;
    default:
        return KR_Item_Base::data(role);
    }
}

void KR_Item_Path::setData(const QVariant& value, int role)
{
    switch (role) {
    case Qt::UserRole:
        var_Value = value.toInt();
        var_Text.clear();
        return;
    case Qt::UserRole + 5:
        var_OrderKey = value.toInt();
        // Re-derives the detected key as zero under the new order, which also clears the choice
        // and the text.
        setData(0, Qt::UserRole + 6);
        return;
    case Qt::UserRole + 6:
        var_DetectedKey = func_MapDetected(value.toInt(), var_OrderKey);
        var_Value = 0;
        var_Text.clear();
        // Editable only when an order route exists and nothing was detected; only then can the key
        // be chosen in the view.
        setEditable(var_DetectedKey == 0 && var_OrderKey != 0);
        return;
    case Qt::UserRole + 9:
        var_Text = value.toString();
        return;
    case Qt::UserRole + 11:
        QStandardItem::setData(QIcon(), Qt::DecorationRole);
        return;
    case Qt::DisplayRole:
    case Qt::EditRole:
        return;
    default:
        KR_Item_Base::setData(value, role);
    }
}
} // namespace Nesting
