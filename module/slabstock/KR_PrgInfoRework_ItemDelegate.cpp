/*
 * Draws each cell as the usual item-view cell without its icon, then paints a rounded badge over
 * it. A rework row gets a red outline and "REWORK"; any other row gets an empty light grey badge.
 * The size hint widens the cell so the badge text fits.
 */
#include "KR_PrgInfoRework_ItemDelegate.h"

#include "KR_Item_PrgInfo_Root.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

KR_PrgInfoRework_ItemDelegate::KR_PrgInfoRework_ItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QString KR_PrgInfoRework_ItemDelegate::func_BadgeText(const QModelIndex& pIndex)
{
    // An index with no model gives no text, and paint then draws the empty grey badge.
    const bool rework = pIndex.model() && pIndex.data(KR_Item_PrgInfo_Root::ROLE_REWORK).toBool();
    return rework ? QStringLiteral("REWORK") : QString();
}

void KR_PrgInfoRework_ItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    const QString text = func_BadgeText(index);
    const bool rework = !text.isEmpty();
    // An empty text has zero width, so a badge with no text is the cell width plus 16.
    const int textWidth = option.fontMetrics.boundingRect(text).width();
    QRect badge = option.rect;
    badge.setLeft(option.rect.left() + 1);
    badge.setWidth(qMax(option.rect.width(), textWidth) + 16);

    painter->save();
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // The icon is cleared so that the styled background is drawn without it under the badge.
    cell.icon = QIcon();
    QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen = painter->pen();
    pen.setWidth(1);
    QColor fill;
    if (option.state & QStyle::State_Selected) {
        pen.setColor(Qt::white);
        fill = rework ? QColor(Qt::red) : QColor(Qt::lightGray);
    } else {
        pen.setColor(rework ? QColor(Qt::red) : QColor(Qt::lightGray));
        // When the row is not selected, the fill keeps the outline's hue and saturation at
        // lightness 242, which gives a pale red or a near-white grey.
        fill = QColor::fromHsl(pen.color().hslHue(), pen.color().hslSaturation(), 242, 255);
    }
    painter->setPen(pen);
    painter->setBrush(QBrush(fill, Qt::SolidPattern));
    // The shape is inset by 1 pixel at the left and top, and is 4 pixels narrower and 2 pixels
    // shorter than the badge, with 4-pixel corners.
    painter->drawRoundedRect(QRect(badge.left() + 1, badge.top() + 1, badge.width() - 4, badge.height() - 2), 4, 4,
                             Qt::AbsoluteSize);
    painter->setFont(option.font);
    painter->drawText(badge, Qt::AlignCenter, text);
    // Restoring puts back the painter's pen, brush, font and antialiasing, so later drawing with
    // the same painter starts from its former state.
    painter->restore();
}

QSize KR_PrgInfoRework_ItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize hint = QStyledItemDelegate::sizeHint(option, index);
    const int w = option.fontMetrics.boundingRect(func_BadgeText(index)).width();
    // For example, a base hint 100 wide with text 60 wide gives 102, since 100 >= 76; text 90 wide
    // gives 108.
    const int width = hint.width() >= w + 16 ? hint.width() + 2 : w + 18;
    return QSize(width, hint.height());
}
