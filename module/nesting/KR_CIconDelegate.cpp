/*
 * Draws the item through the application style with its decoration taken away, then draws the
 * icon's pixmap, asked for at the cell's size, centred in the cell.
 */
#include "KR_CIconDelegate.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

namespace Nesting
{
KR_CIconDelegate::KR_CIconDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void KR_CIconDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem copy(option);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const int width = option.rect.width();
    const int height = option.rect.height();
    const QPixmap pixmap = icon.pixmap(QSize(width, height), QIcon::Normal, QIcon::Off);

    painter->save();
    initStyleOption(&copy, index);
    // Without this the style would also draw the icon in its usual place.
    copy.icon = QIcon();
    copy.features &= ~QStyleOptionViewItem::HasDecoration;
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &copy, painter, nullptr);
    if (!pixmap.isNull()) {
        // Centring uses the logical size, so on a scaled screen the pixmap is not shifted by its
        // larger pixel size; a 16×16 icon in a 40×20 cell lands 12 and 2 in.
        const QSize size = pixmap.deviceIndependentSize().toSize();
        painter->drawPixmap(option.rect.left() + (width - size.width()) / 2,
                            option.rect.top() + (height - size.height()) / 2, pixmap);
    }
    painter->restore();
}
} // namespace Nesting
