/*
 * Draws the thickness cell and provides the pill geometry that both pill delegates share. The
 * cell's ROLE_VALUE thickness is formatted with the order precision. Its frame and background come
 * from the thickness-style map, whose keys are thresholds walked in ascending order. The text is
 * drawn in a second save/restore pass so the pill's pen and brush do not carry over to it.
 */
#include "KR_PartSizeItemDelegate.h"

#include "KR_Item_Part.h"
#include "TQuenlow_NS.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace Order
{
// This is a reference, not a copy, so changes to the module's styles show in the next paint.
QMap<double, TQuenlow_NS::ThickStyle>& var_ThicknessStyles = TQuenlow_NS::var_ThickStyles;

namespace
{
QString thicknessText(const QModelIndex& pIndex)
{
    return TQuenlow_NS::func_NumberToText(pIndex.data(ROLE_VALUE).toDouble(), TQuenlow_NS::var_PrecisionOrder);
}

// Picks the palette group the view would use for text: disabled cells first, then active or
// inactive by whether the window is active.
QPalette::ColorGroup colourGroup(const QStyleOptionViewItem& pOption)
{
    if (!(pOption.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return (pOption.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
}
} // namespace

QRect func_PillTextRect(const QRect& pCell, int pTextWidth)
{
    // The pill grows past the cell when the text plus 16 pixels of padding is wider. Example: a
    // 40-wide cell with 30-wide text gives 46.
    const int width = qMax(pCell.width(), pTextWidth + 16);
    return QRect(pCell.left() + 1, pCell.top(), width, pCell.height());
}

QPainterPath func_PillPath(const QRect& pCell, int pTextWidth)
{
    const int width = qMax(pCell.width(), pTextWidth + 16);
    QPainterPath path;
    // The pill is inset 2 pixels from the left and 1 from the top, is 4 narrower and 2 shorter
    // than the text rectangle, and has 4-pixel corner radii.
    path.addRoundedRect(QRectF(pCell.left() + 2, pCell.top() + 1, width - 4, pCell.height() - 2), 4, 4);
    return path;
}

KR_PartSizeItemDelegate::KR_PartSizeItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void KR_PartSizeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const double value = index.data(ROLE_VALUE).toDouble();
    const QString text = thicknessText(index);
    const int textWidth = option.fontMetrics.boundingRect(text).width();
    const QRect textRect = func_PillTextRect(option.rect, textWidth);
    const QPen startPen = painter->pen();

    QColor frame(Qt::lightGray);
    QColor background(Qt::white);

    painter->save();
    QStyleOptionViewItem cellOption(option);
    initStyleOption(&cellOption, index);
    cellOption.icon = QIcon();
    cellOption.features &= ~QStyleOptionViewItem::HasDecoration;
    QStyle* style = cellOption.widget ? cellOption.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cellOption, painter, cellOption.widget);
    const QPainterPath pill = func_PillPath(option.rect, textWidth);

    // The largest threshold not above the thickness; a colour that the
    // settings left unset keeps the default.
    for (auto it = var_ThicknessStyles.cbegin(); it != var_ThicknessStyles.cend() && it.key() <= value; ++it) {
        frame = it.value().var_Frame.isValid() ? it.value().var_Frame : QColor(Qt::lightGray);
        background = it.value().var_Background.isValid() ? it.value().var_Background : QColor(Qt::white);
    }
    const bool selected = option.state & QStyle::State_Selected;
    QPen pen(startPen);
    pen.setWidth(selected ? 2 : 1);
    pen.setColor(selected ? QColor(Qt::white) : frame);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen);
    painter->setBrush(QBrush(background, Qt::SolidPattern));
    painter->drawPath(pill);
    painter->restore();

    painter->save();
    // A thickness of 0 or less is written in the background colour.
    const QBrush textBrush = value > 0 ? option.palette.brush(colourGroup(option), QPalette::Text)
                                       : QBrush(background, Qt::SolidPattern);
    QPen textPen(startPen);
    textPen.setWidth(0);
    textPen.setBrush(textBrush);
    painter->setPen(textPen);
    painter->setBrush(textBrush);
    painter->setFont(option.font);
    painter->drawText(textRect, Qt::AlignCenter, text);
    painter->restore();
}

QSize KR_PartSizeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize standard = QStyledItemDelegate::sizeHint(option, index);
    // The text width plus 20 leaves room for the 16 pixels the pill adds around the text and for
    // its inset.
    return QSize(option.fontMetrics.boundingRect(thicknessText(index)).width() + 20, standard.height());
}
} // namespace Order
