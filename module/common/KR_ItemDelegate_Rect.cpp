/*
 * Draws each item as a row of rounded boxes, one per text of the box-texts role, and measures the
 * width that row needs. sizeHint and paint both pad every box by 16 pixels over its text and take
 * the width of var_MinChars letters "O" as the floor. paint then gives the cell's free width to
 * the box named by the stretch role, so the row fills the cell. Colours come per box from the
 * colours role.
 */
#include "KR_ItemDelegate_Rect.h"

#include "KR_Item_Base.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QStyle>

KR_ItemDelegate_Rect::KR_ItemDelegate_Rect(QObject* parent, bool pFill, int pMinChars)
    : QStyledItemDelegate(parent),
      var_Fill(pFill),
      var_MinChars(pMinChars)
{
}

int KR_ItemDelegate_Rect::func_MinimumWidth(const QFontMetrics& pMetrics) const
{
    // A negative var_MinChars counts as zero, which gives an empty string and width 0.
    return pMetrics.boundingRect(QString(qMax(0, var_MinChars), QLatin1Char('O'))).width();
}

QSize KR_ItemDelegate_Rect::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int minimum = func_MinimumWidth(option.fontMetrics);
    const QStringList texts = index.data(KR_Item_Base::ROLE_BOX_TEXTS).toStringList();
    int need = 0;
    if (texts.isEmpty()) {
        need = minimum + 16;
    } else {
        for (const QString& text : texts)
            need += qMax(option.fontMetrics.boundingRect(text).width(), minimum) + 16;
        need += 2 * int(texts.size()) - 2;
    }
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    return QSize(qMax(need, base.width()) + 2, base.height());
}

void KR_ItemDelegate_Rect::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    const QStringList texts = index.data(KR_Item_Base::ROLE_BOX_TEXTS).toStringList();
    const QVariantList colours = index.data(KR_Item_Base::ROLE_BOX_COLOURS).toList();
    const int stretch = index.data(KR_Item_Base::ROLE_BOX_STRETCH).toInt();
    const int minimum = func_MinimumWidth(opt.fontMetrics);
    const QPen savedPen = painter->pen();
    const QBrush savedBrush = painter->brush();

    // Box widths and colours, then the free width to the stretching box.
    const int count = int(texts.size());
    QList<int> widths;
    QList<QColor> boxColours;
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const QString trimmed = texts.at(i).trimmed();
        // Here only a blank text takes the minimum width; any other text is as wide as its trimmed
        // text plus 16.
        const int width = (trimmed.isEmpty() ? minimum : opt.fontMetrics.boundingRect(trimmed).width()) + 16;
        widths.append(width);
        total += width;
        QColor colour;
        // A colour missing from the list, or a value that is not a colour, stays an invalid
        // QColor.
        if (i < colours.size()) {
            const QVariant value = colours.at(i);
            if (value.canConvert<QColor>())
                colour = value.value<QColor>();
        }
        boxColours.append(colour);
    }
    if (count > 0 && stretch >= 0 && stretch < count)
        widths[stretch] += qMax(opt.rect.width(), total) - total - count - 1;
    QList<QRect> boxes;
    int left = opt.rect.left() + 1;
    for (int i = 0; i < count; ++i) {
        const QRect box(left, opt.rect.top(), widths.at(i), opt.rect.height());
        boxes.append(box);
        // right() is left + width - 1, so the boxes start one pixel in and sit one pixel apart.
        left = box.right() + 2;
    }

    painter->save();
    // The style paints the item's background and selection first, with the icon cleared so that
    // none shows under the boxes.
    initStyleOption(&opt, index);
    opt.icon = QIcon();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    painter->setRenderHint(QPainter::Antialiasing, true);
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    for (int i = 0; i < count; ++i) {
        const QRect& box = boxes.at(i);
        // The frame starts one pixel inside the box's top-left corner and ends at its bottom-right
        // corner.
        const QRect outline(QPoint(box.left() + 1, box.top() + 1), QPoint(box.right(), box.bottom()));
        const QColor& colour = boxColours.at(i);
        QPen pen = savedPen;
        pen.setWidth(1);
        QBrush brush = savedBrush;
        // Selected rows get white frames on the full box colour. Other rows get the box colour as
        // frame and, only with var_Fill, its tint at lightness 242.
        if (selected) {
            pen.setColor(Qt::white);
            brush = QBrush(colour, Qt::SolidPattern);
        } else {
            pen.setColor(colour);
            brush = QBrush(QColor::fromHsl(colour.hslHue(), colour.hslSaturation(), 242, 255), Qt::SolidPattern);
        }
        if (var_Fill || selected)
            painter->setBrush(brush);
        painter->setPen(pen);
        painter->drawRoundedRect(outline, 4.0, 4.0);
        painter->setFont(opt.font);
        painter->drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, texts.at(i));
    }
    painter->restore();
}
