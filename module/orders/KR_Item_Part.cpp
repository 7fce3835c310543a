/*
 * Implements the multi-source order cell. Five source values sit in var_Values in rising
 * precedence. data() derives from them the display value, the imported value and the effective
 * value. setData() stores a source, applies the precedence and correction rules, and then
 * refreshes the stored display text, the foreground colour and the tooltip. Display and edit
 * writes are ignored, so the shown text changes only through a source role.
 */
#include "KR_Item_Part.h"

#include "TQuenlow_NS.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace Order
{
namespace
{
constexpr int var_Sources = 5;

// Maps ROLE_DEF to ROLE_NEW onto 0 to 4; it has meaning only for source roles.
int sourceIndex(int pRole) { return pRole - ROLE_DEF; }

QString numberText(const QVariant& pValue)
{
    // An invalid value is formatted as 0.
    return TQuenlow_NS::func_NumberToText(pValue.isValid() ? pValue.toDouble() : 0.0, TQuenlow_NS::var_PrecisionOrder);
}

QString edgeText(const QVariant& pValue)
{
    if (!pValue.isValid())
        return QString();
    return pValue.toBool() ? QStringLiteral("Polished") : QStringLiteral("Raw");
}
} // namespace

KR_Item_Part::KR_Item_Part(int pColumn)
    : var_Column(pColumn)
{
    // Cells start read-only; the path cell turns editing on when it has a choice of routes.
    setFlags(flags() & ~Qt::ItemIsEditable);
    if (pColumn == 1) {
        QFont bold = font();
        bold.setWeight(QFont::Bold);
        setData(bold, Qt::FontRole);
        setData(int(Qt::AlignCenter), Qt::TextAlignmentRole);
    }
}

KR_Item_Part::~KR_Item_Part() = default;

bool KR_Item_Part::func_IsSourceRole(int pRole) { return pRole >= ROLE_DEF && pRole <= ROLE_NEW; }

QVariant KR_Item_Part::func_SourceDisplay() const
{
    // Walks from NEW down to DEF and returns the first valid value; with none valid the cell shows
    // an empty text.
    for (int i = var_Sources - 1; i >= 0; --i) {
        if (var_Values[i].isValid())
            return var_Values[i];
    }
    return QString();
}

QVariant KR_Item_Part::data(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return func_SourceDisplay();
    case ROLE_IMPORTED:
        // Starts at DXF, so the imported value leaves out the user's correction.
        for (int i = sourceIndex(ROLE_DXF); i >= 0; --i) {
            if (var_Values[i].isValid())
                return var_Values[i];
        }
        return QVariant();
    case ROLE_VALUE:
        if (var_Values[sourceIndex(ROLE_NEW)].isValid())
            return var_Values[sourceIndex(ROLE_NEW)];
        return data(ROLE_IMPORTED);
    default: break;
    }
    if (func_IsSourceRole(role))
        return var_Values[sourceIndex(role)];
    return QStandardItem::data(role);
}

void KR_Item_Part::setData(const QVariant& value, int role)
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return;
    if (!func_IsSourceRole(role)) {
        QStandardItem::setData(value, role);
        return;
    }
    bool colour = true;
    if (role == ROLE_NEW) {
        QVariant& current = var_Values[sourceIndex(ROLE_NEW)];
        // Example: with 600 imported, a correction of 600 clears NEW. A correction of 650 is
        // stored; sending 650 again changes nothing and keeps the colour.
        if (!value.isValid() || value == data(ROLE_IMPORTED))
            current = QVariant();
        else if (value != data(ROLE_VALUE))
            current = value;
        else
            colour = false;
    } else {
        var_Values[sourceIndex(role)] = value;
        // Setting a lower source clears every source above it: setting SQL drops DXF and NEW.
        for (int i = sourceIndex(role) + 1; i < var_Sources; ++i)
            var_Values[i] = QVariant();
    }
    func_Refresh(colour);
}

void KR_Item_Part::func_Refresh(bool pColour)
{
    if (pColour) {
        // When only DEF or nothing is set, column 1 is black and the other columns are gray.
        QColor colour = var_Column == 1 ? QColor(Qt::black) : QColor(Qt::gray);
        if (var_Values[sourceIndex(ROLE_NEW)].isValid())
            colour = Qt::blue;
        else if (var_Values[sourceIndex(ROLE_DXF)].isValid())
            colour = Qt::darkGreen;
        else if (var_Values[sourceIndex(ROLE_SQL)].isValid())
            colour = Qt::black;
        else if (var_Values[sourceIndex(ROLE_CSV)].isValid())
            colour = Qt::darkMagenta;
        QStandardItem::setData(QBrush(colour), Qt::ForegroundRole);
    }
    // Writing through the base item makes the model report the change, which the overridden data()
    // alone does not do.
    QStandardItem::setData(data(Qt::DisplayRole), Qt::DisplayRole);
    const QString tip = func_ToolTip();
    // An empty tip, from a column without one, leaves any earlier tooltip in place.
    if (!tip.isEmpty())
        QStandardItem::setData(tip, Qt::ToolTipRole);
}

QString KR_Item_Part::func_ToolTip() const
{
    QString texts[var_Sources];
    for (int i = 0; i < var_Sources; ++i) {
        const QVariant& value = var_Values[i];
        switch (var_Column) {
        case 3:
        case 4:
        case 5: texts[i] = numberText(value); break;
        case 2:
        case 6:
        case 7:
        case 8: texts[i] = value.isValid() ? value.toString() : QString(); break;
        case 9:
        case 10:
        case 11:
        case 12: texts[i] = edgeText(value); break;
        // Columns outside 2 to 12 get no source tooltip.
        default: return QString();
        }
    }
    return QStringLiteral(" DEF: %1\n CSV: %2\n SQL: %3\n DXF: %4\n NEW: %5")
        .arg(texts[0], texts[1], texts[2], texts[3], texts[4]);
}
} // namespace Order
