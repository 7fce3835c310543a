/*
 * Paints a view cell in two passes: the style draws the cell from a copy of the option with its
 * decoration removed, so background, selection and text look as usual, and then the cell's
 * DecorationRole icon is drawn by hand at the centre of the cell rect.
 */
#include "KR_CenterIconDelegate.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>

namespace Order
{
KR_CenterIconDelegate::KR_CenterIconDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void KR_CenterIconDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const QRect cell = option.rect;
    // The pixmap is asked for at most the cell size, so the centring offsets below are not
    // negative.
    const QPixmap pixmap = icon.pixmap(cell.size(), QIcon::Normal, QIcon::Off);

    QStyleOptionViewItem cellOption(option);
    initStyleOption(&cellOption, index);
    cellOption.icon = QIcon();
    cellOption.features &= ~QStyleOptionViewItem::HasDecoration;
    QStyle* style = cellOption.widget ? cellOption.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cellOption, painter, cellOption.widget);

    if (pixmap.isNull())
        return;
    // Placed by its size in device-independent pixels.
    const QSize size = pixmap.deviceIndependentSize().toSize();
    // Example: a cell at left 10 and 40 wide with a 16-pixel icon puts the icon at x = 10 + (40 -
    // 16) / 2 = 22.
    painter->drawPixmap(cell.left() + (cell.width() - size.width()) / 2,
                        cell.top() + (cell.height() - size.height()) / 2, pixmap);
}
} // namespace Order
