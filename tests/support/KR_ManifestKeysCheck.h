#ifndef KR_MANIFESTKEYSCHECK_H
#define KR_MANIFESTKEYSCHECK_H

#include "KR_Delegate_Base.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QTreeView>

// Whether the manifest page shows its keys (a date, an order's number)
// whole, as the user sees them: in the tree, where its delegate draws a
// row's key against the tree's viewport; in a field, its text against the
// width the field shows text in.
namespace KR_ManifestKeysCheck
{
// The width in which a line edit shows its text: its contents less the
// frame the style draws and the margins the edit keeps beside the text.
inline int textWidth(const QLineEdit* pEdit)
{
    QStyleOptionFrame option;
    option.initFrom(pEdit);
    option.rect = pEdit->contentsRect();
    option.lineWidth = pEdit->hasFrame() ? pEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, pEdit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (pEdit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    const QRect contents = pEdit->style()->subElementRect(QStyle::SE_LineEditContents, &option, pEdit);
    const QMargins margins = pEdit->textMargins();
    // A line edit keeps two pixels free on either side of its text.
    return contents.width() - margins.left() - margins.right() - 2 * 2;
}

// The fields that are empty or show their text cut; empty when each shows
// its whole text.
inline QString fieldsCut(const QList<const QLineEdit*>& pFields)
{
    QStringList cuts;
    for (const QLineEdit* field : pFields) {
        const int needed = field->fontMetrics().horizontalAdvance(field->text());
        const int shown = textWidth(field);
        if (field->text().isEmpty() || needed > shown)
            cuts << QStringLiteral("%1 \"%2\" %3 in %4").arg(field->objectName(), field->text()).arg(needed).arg(shown);
    }
    return cuts.join(QStringLiteral("; "));
}

// Where the key of a row of the tree's first column is drawn in its
// viewport, when it is not shown whole; empty when it is.
inline QString keyCut(const QTreeView* pTree, const Manifests::KR_Delegate_Base* pDelegate, const QModelIndex& pIndex)
{
    QStyleOptionViewItem option;
    option.initFrom(pTree);
    option.rect = pTree->visualRect(pIndex);
    QList<Manifests::CellText> texts;
    pDelegate->func_LayoutTexts(option, pIndex, &texts);
    // A date row's key is its only text, an order row's the second.
    const int at = pIndex.parent().isValid() ? 1 : 0;
    if (texts.size() <= at)
        return QStringLiteral("no key");
    const Manifests::CellText& key = texts.at(at);
    const QRect box = key.var_TextRect.translated(option.rect.topLeft());
    const int width = QFontMetrics(key.var_Font).horizontalAdvance(key.var_Text);
    // Centred in its box, as the delegate draws it.
    const int left = box.left() + (box.width() - width) / 2;
    const int viewport = pTree->viewport()->width();
    if (left >= 0 && left + width <= viewport)
        return QString();
    return QStringLiteral("%1 at %2..%3 of 0..%4").arg(key.var_Text).arg(left).arg(left + width - 1).arg(viewport - 1);
}

// The keys of the tree's rows (every date, the orders of the dates that are
// open) that are not shown whole; empty when all are.
inline QString treeCut(const QTreeView* pTree, const Manifests::KR_Delegate_Base* pDelegate)
{
    const QAbstractItemModel* model = pTree->model();
    QStringList cuts;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex date = model->index(row, 0);
        cuts << keyCut(pTree, pDelegate, date);
        if (pTree->isExpanded(date)) {
            for (int child = 0; child < model->rowCount(date); ++child)
                cuts << keyCut(pTree, pDelegate, model->index(child, 0, date));
        }
    }
    cuts.removeAll(QString());
    return cuts.join(QStringLiteral("; "));
}
} // namespace KR_ManifestKeysCheck

#endif // KR_MANIFESTKEYSCHECK_H
