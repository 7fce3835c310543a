#include "KR_Delegate_Base.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace Manifests
{
namespace
{
QPen cosmeticPen(const QPainter* pPainter, const QColor& pColour)
{
    QPen pen = pPainter->pen();
    pen.setWidth(0);
    pen.setCosmetic(true);
    pen.setColor(pColour);
    return pen;
}

// The room a cell's texts have: the cell's width, and in the column a view
// shows from its start no more of it than the view's viewport holds there,
// wherever the view is scrolled to.
int shownRoom(const QStyleOptionViewItem& pOption, const QModelIndex& pIndex)
{
    const int width = pOption.rect.width();
    const auto* view = qobject_cast<const QAbstractItemView*>(pOption.widget);
    const QHeaderView* columns = nullptr;
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        columns = tree->header();
    else if (const auto* table = qobject_cast<const QTableView*>(view))
        columns = table->horizontalHeader();
    if (!columns || columns->sectionPosition(pIndex.column()) != 0)
        return width;
    return qMin(width, view->viewport()->width() - (pOption.rect.left() + columns->offset()));
}

// A text of words that does not fit pWidth px in pMetrics, kept from its
// start: whole words, those at its end giving way first, with "…" after the
// last that stays ("…" alone when not even its first word fits). A note is
// free text: no word of it holds another to it, so a "Reason:" in it gives
// way as any other word does.
QString keepStartWords(const QString& pText, const QFontMetrics& pMetrics, int pWidth)
{
    const QChar mark(0x2026);
    for (qsizetype at = pText.size() - 1; at > 0; --at) {
        // The end of each run of white space, from the last.
        if (!pText.at(at - 1).isSpace() || pText.at(at).isSpace())
            continue;
        const QString kept = pText.left(at) + mark;
        if (pMetrics.horizontalAdvance(kept) <= pWidth)
            return kept;
    }
    return QString(mark);
}
} // namespace

bool func_IsUserCheckable(const QModelIndex& pIndex)
{
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(pIndex.model());
    if (!proxy)
        return false;
    const auto* source = qobject_cast<const QStandardItemModel*>(proxy->sourceModel());
    if (!source)
        return false;
    const QStandardItem* item = source->itemFromIndex(proxy->mapToSource(pIndex));
    return item && item->flags().testFlag(Qt::ItemIsUserCheckable);
}

QString func_ShownText(const CellText& pText)
{
    const QFontMetrics metrics(pText.var_Font);
    const int width = pText.var_TextRect.width();
    if (metrics.horizontalAdvance(pText.var_Text) <= width)
        return pText.var_Text;
    // A key (one word: an order's number) keeps its start and its end; a
    // text of words (a note) says who and why first, and loses whole words
    // from its end: a part of a word or of a time reads as another.
    const bool words = std::any_of(pText.var_Text.cbegin(), pText.var_Text.cend(),
                                   [](QChar pChar) { return pChar.isSpace(); });
    if (!words)
        return metrics.elidedText(pText.var_Text, Qt::ElideMiddle, width);
    const QString kept = keepStartWords(pText.var_Text, metrics, width);
    return metrics.horizontalAdvance(kept) <= width ? kept : QString();
}

void func_PaintTexts(QPainter* pPainter, const QStyleOptionViewItem& pOption, const QList<CellText>& pTexts)
{
    pPainter->setRenderHint(QPainter::Antialiasing, true);
    const QPoint origin = pOption.rect.topLeft();
    const bool selected = pOption.state.testFlag(QStyle::State_Selected);
    for (const CellText& text : pTexts) {
        const QRect box = text.var_BoxRect.translated(origin);
        const QRect textRect = text.var_TextRect.translated(origin);
        QPainterPath path;
        path.addRoundedRect(QRectF(box), 4, 4);
        if (selected) {
            pPainter->setPen(cosmeticPen(pPainter, QColor(0xFF, 0xFF, 0xFF)));
            pPainter->setBrush(QBrush(text.var_Colour, Qt::SolidPattern));
        } else {
            QColor tint = QColor::fromHsl(text.var_Colour.hslHue(), text.var_Colour.hslSaturation(), 242, 255);
            pPainter->setPen(cosmeticPen(pPainter, text.var_Colour));
            pPainter->setBrush(QBrush(tint, Qt::SolidPattern));
        }
        pPainter->drawPath(path);
        pPainter->setFont(text.var_Font);
        pPainter->drawText(textRect, text.var_Alignment, func_ShownText(text));
    }
}

KR_Delegate_Base::KR_Delegate_Base(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QSize KR_Delegate_Base::func_LayoutTexts(const QStyleOptionViewItem& pOption, const QModelIndex& pIndex,
                                         QList<CellText>* pTexts) const
{
    pTexts->clear();
    const QStringList texts = pIndex.data(Qt::UserRole + 2).toStringList();
    if (texts.isEmpty())
        return QStyledItemDelegate::sizeHint(pOption, pIndex);
    const QVariantList widths = pIndex.data(Qt::UserRole + 6).toList();
    const QVariantList colours = pIndex.data(Qt::UserRole + 3).toList();
    const QVariantList aligns = pIndex.data(Qt::UserRole + 5).toList();
    int stretch = pIndex.data(Qt::UserRole + 4).toInt();
    // The row's own font over the view's: the texts are measured in the font they are painted in.
    const QFont font = pIndex.data(Qt::FontRole).value<QFont>().resolve(pOption.font);
    const bool checkable = func_IsUserCheckable(pIndex);
    if (stretch >= texts.size())
        stretch = int(texts.size()) - 1;
    if (stretch < 0)
        stretch = 0;

    const QFontMetrics metrics(font);
    QRect bounds;
    int x = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        CellText entry;
        entry.var_Text = texts.at(i).trimmed();
        const QRect textBounds = metrics.boundingRect(texts.at(i));
        const QRect probe = metrics.boundingRect(QString(widths.value(i).toInt(), QLatin1Char('O')));
        const int w = std::max({textBounds.width(), metrics.horizontalAdvance(entry.var_Text), probe.width()});
        const int h = qMax(textBounds.height(), probe.height());
        entry.var_TextRect = QRect(x, 0, w, h);
        entry.var_BoxRect = QRect(x - 5, 0, w + 10, h);
        entry.var_Colour = colours.value(i).value<QColor>();
        entry.var_Alignment = aligns.value(i).toInt();
        entry.var_Font = font;
        bounds = bounds.isNull() ? entry.var_BoxRect : bounds.united(entry.var_BoxRect);
        pTexts->append(entry);
        // Two pixels between neighbouring boxes.
        x += w + 12;
    }
    bounds.adjust(-1, -1, 1, 1);
    const QPoint shift = -bounds.topLeft();
    bounds.translate(shift);
    for (CellText& entry : *pTexts) {
        entry.var_TextRect.translate(shift);
        entry.var_BoxRect.translate(shift);
    }
    if (checkable) {
        const int gap = bounds.height() + 2;
        for (CellText& entry : *pTexts) {
            entry.var_TextRect.translate(gap, 0);
            entry.var_BoxRect.translate(gap, 0);
        }
        bounds.setWidth(bounds.width() + gap);
    }
    const int room = shownRoom(pOption, pIndex);
    const int extra = room - bounds.width();
    if (extra > 0) {
        for (qsizetype i = 0; i < pTexts->size(); ++i) {
            CellText& entry = (*pTexts)[i];
            if (i == stretch) {
                entry.var_TextRect.setWidth(entry.var_TextRect.width() + extra);
                entry.var_BoxRect.setWidth(entry.var_BoxRect.width() + extra);
            } else if (i > stretch) {
                entry.var_TextRect.translate(extra, 0);
                entry.var_BoxRect.translate(extra, 0);
            }
        }
    } else if (extra < 0 && pOption.rect.width() > 0) {
        // Short of room, the stretching text gives up what the cell lacks,
        // down to the room of a "…", and is drawn cut, so that the boxes
        // after it stay within what is shown of the cell.
        CellText& key = (*pTexts)[stretch];
        const int least = metrics.horizontalAdvance(QChar(0x2026));
        const int give = qMin(-extra, qMax(0, key.var_TextRect.width() - least));
        key.var_TextRect.setWidth(key.var_TextRect.width() - give);
        key.var_BoxRect.setWidth(key.var_BoxRect.width() - give);
        for (qsizetype i = stretch + 1; i < pTexts->size(); ++i) {
            (*pTexts)[i].var_TextRect.translate(-give, 0);
            (*pTexts)[i].var_BoxRect.translate(-give, 0);
        }
    }
    // The cell asks for the room of its whole texts, or keeps the width it has.
    return QSize(qMax(bounds.width(), pOption.rect.width()), bounds.height());
}

QSize KR_Delegate_Base::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QList<CellText> texts;
    return func_LayoutTexts(option, index, &texts);
}

void KR_Delegate_Base::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int kind = index.data(Qt::UserRole + 1).toInt();
    QList<CellText> texts;
    func_LayoutTexts(option, index, &texts);
    painter->save();
    QStyleOptionViewItem styled = option;
    initStyleOption(&styled, index);
    styled.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &styled, painter, widget);
    switch (kind) {
    case 1:
        func_PaintOrderFrame(painter, option, index);
        func_PaintOrderTexts(painter, option, texts);
        break;
    case 2:
        if (!func_PaintPartTexts(painter, option, texts))
            QStyledItemDelegate::paint(painter, option, index);
        break;
    case 0:
        func_PaintDateBackground(painter, option, index);
        func_PaintDateTexts(painter, option, texts);
        break;
    default:
        break;
    }
    painter->restore();
}

bool KR_Delegate_Base::func_PaintDateTexts(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                                           const QList<CellText>& pTexts) const
{
    func_PaintTexts(pPainter, pOption, pTexts);
    return true;
}

bool KR_Delegate_Base::func_PaintOrderTexts(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                                            const QList<CellText>& pTexts) const
{
    func_PaintTexts(pPainter, pOption, pTexts);
    return true;
}

bool KR_Delegate_Base::func_PaintPartTexts(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                                           const QList<CellText>& pTexts) const
{
    func_PaintTexts(pPainter, pOption, pTexts);
    return true;
}

void KR_Delegate_Base::func_PaintOrderFrame(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                                            const QModelIndex& /*pIndex*/) const
{
    pPainter->setRenderHint(QPainter::Antialiasing, false);
    pPainter->setPen(cosmeticPen(pPainter, QColor(0xC0, 0xC0, 0xC0)));
    pPainter->setBrush(Qt::NoBrush);
    pPainter->drawRect(pOption.rect);
}

void KR_Delegate_Base::func_PaintDateBackground(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                                                const QModelIndex& pIndex) const
{
    const bool checkable = func_IsUserCheckable(pIndex);
    const QDate date = pIndex.sibling(pIndex.row(), 0).data(Qt::UserRole + 8).toDate();
    const QColor base = date.isValid() ? QColor(0x80, 0x80, 0xFF) : QColor(0x40, 0x80, 0x80);
    QRect fill = pOption.rect;
    QList<QLine> rules;
    if (checkable) {
        fill.setLeft(fill.left() + fill.height() + 2);
        rules << QLine(fill.topLeft(), fill.bottomLeft());
    }
    rules << QLine(fill.topLeft(), fill.topRight()) << QLine(fill.bottomLeft(), fill.bottomRight());
    QLinearGradient gradient(fill.topLeft(), fill.bottomLeft());
    gradient.setColorAt(0, base);
    gradient.setColorAt(0.3, QColor(0xFF, 0xFF, 0xFF));
    gradient.setColorAt(0.8, base);
    gradient.setColorAt(1, base);
    pPainter->setRenderHint(QPainter::Antialiasing, false);
    pPainter->fillRect(fill, gradient);
    pPainter->setPen(cosmeticPen(pPainter, QColor(0xE6, 0xE6, 0xE6)));
    pPainter->drawLines(rules);
}
} // namespace Manifests
