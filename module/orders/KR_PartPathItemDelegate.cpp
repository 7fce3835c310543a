/*
 * Draws and edits the machining-route cell, whose ROLE_VALUE is a route key. Painting looks up the
 * key's text in TQuenlow_NS::var_OrderPaths and draws it in a rounded pill coloured by
 * func_GetPathColour. The pill geometry comes from the helpers shared with the thickness delegate.
 * Editing offers a combo of the route texts of the keys in ROLE_PATHS. The chosen route's key is
 * written back to ROLE_NEW by searching the same map for the text.
 */
#include "KR_PartPathItemDelegate.h"

#include "KR_Item_Part.h"
#include "KR_PartSizeItemDelegate.h"
#include "TQuenlow_NS.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace Order
{
namespace
{
// The route's display text; a key without a route has none.
QString routeText(int pKey) { return TQuenlow_NS::var_OrderPaths.value(pKey).value(0); }
} // namespace

// Keys 0 to 4 have their own colours; any other key, including negatives, is black.
QColor func_GetPathColour(int pPathKey)
{
    switch (pPathKey) {
    case 0: return QColor(Qt::gray);
    case 1: return QColor(Qt::blue);
    case 2: return QColor(Qt::darkGreen);
    case 3: return QColor(Qt::darkMagenta);
    case 4: return QColor(Qt::magenta);
    default: return QColor(Qt::black);
    }
}

KR_PartPathItemDelegate::KR_PartPathItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void KR_PartPathItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const int key = index.data(ROLE_VALUE).toInt();
    const QString text = routeText(key);
    const int textWidth = option.fontMetrics.boundingRect(text).width();
    const QColor colour = func_GetPathColour(key);

    painter->save();
    QStyleOptionViewItem cellOption(option);
    // The standard cell background and selection are drawn first, with the icon stripped so no
    // decoration takes room, and the pill is drawn over them.
    initStyleOption(&cellOption, index);
    cellOption.icon = QIcon();
    cellOption.features &= ~QStyleOptionViewItem::HasDecoration;
    QStyle* style = cellOption.widget ? cellOption.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cellOption, painter, cellOption.widget);
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(painter->pen());
    pen.setWidth(1);

    QBrush fill;
    // Selected cells get a solid pill in the route colour with a white outline. Otherwise the
    // outline is in the route colour around a pale fill of the same hue and saturation at
    // lightness 242.
    if (option.state & QStyle::State_Selected) {
        pen.setColor(Qt::white);
        fill = QBrush(colour, Qt::SolidPattern);
    } else {
        pen.setColor(colour);
        fill = QBrush(QColor::fromHsl(colour.hslHue(), colour.hslSaturation(), 242, 255), Qt::SolidPattern);
    }
    painter->setPen(pen);
    painter->setBrush(fill);
    painter->drawPath(func_PillPath(option.rect, textWidth));
    painter->setFont(option.font);
    painter->drawText(func_PillTextRect(option.rect, textWidth), Qt::AlignCenter, text);
    painter->restore();
}

QSize KR_PartPathItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize standard = QStyledItemDelegate::sizeHint(option, index);
    const int textWidth = option.fontMetrics.boundingRect(routeText(index.data(ROLE_VALUE).toInt())).width();
    // The width leaves room for the pill. If the text plus 16 pixels fits the standard width, the
    // result is that width plus 2; otherwise it is the text plus 18. Example: with a standard
    // width of 60, text 40 wide gives 62 and text 70 wide gives 88.
    const int width = textWidth + 16 <= standard.width() ? standard.width() + 2 : textWidth + 18;
    return QSize(width, standard.height());
}

QWidget* KR_PartPathItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    Q_UNUSED(option)
    auto* combo = new QComboBox(parent);
    QStringList texts;
    const QVariantList keys = index.data(ROLE_PATHS).toList();
    for (const QVariant& key : keys) {
        const QString text = routeText(key.toInt());
        // Keys with no route text are left out, so the combo can have fewer entries than
        // ROLE_PATHS.
        if (!text.isEmpty())
            texts.append(text);
    }
    combo->insertItems(0, texts);
    return combo;
}

void KR_PartPathItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    combo->setCurrentText(routeText(index.data(ROLE_VALUE).toInt()));
    // A choice commits at once (connected once per editor).
    if (combo->property("kr_commits").toBool())
        return;
    combo->setProperty("kr_commits", true);
    connect(combo, &QComboBox::activated, combo, [this, combo]() {
        // A const method cannot emit on this, hence the cast. Committing and closing on activation
        // saves the choice without waiting for focus to leave the editor.
        auto* self = const_cast<KR_PartPathItemDelegate*>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo);
    });
}

void KR_PartPathItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    const QString text = combo->currentText();
    // The first route in the map's iteration order whose text equals the combo's text gives the
    // key. If none matches, nothing is written.
    for (auto it = TQuenlow_NS::var_OrderPaths.cbegin(); it != TQuenlow_NS::var_OrderPaths.cend(); ++it) {
        if (it.value().value(0) == text) {
            model->setData(index, it.key(), ROLE_NEW);
            return;
        }
    }
}

void KR_PartPathItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                   const QModelIndex& index) const
{
    Q_UNUSED(index)
    editor->setGeometry(option.rect);
}
} // namespace Order
