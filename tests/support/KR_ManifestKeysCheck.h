#ifndef KR_MANIFESTKEYSCHECK_H
#define KR_MANIFESTKEYSCHECK_H

#include "KR_Delegate_Base.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <algorithm>

// Whether the manifest page shows its keys (a date, an order's number)
// as the user sees them: in the tree, where its delegate draws a row's key
// against the tree's viewport, whole or visibly cut with the whole key in
// its tooltip; in a field, whole, its text against the width the field
// shows text in.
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

// Whether pShown is pWhole cut as the tree cuts a text: a key (one word)
// in its middle with "…", its start and its end kept; a text of words (a
// note) from its end, "…" after the whole words it keeps, or "…" alone;
// never part of a word or of a time. Empty when it is; else what is wrong.
inline QString cutWrong(const QString& pWhole, const QString& pShown)
{
    const QChar mark(0x2026);
    if (pShown == pWhole)
        return QString();
    const bool words = std::any_of(pWhole.cbegin(), pWhole.cend(), [](QChar pChar) { return pChar.isSpace(); });
    if (!words) {
        const qsizetype at = pShown.indexOf(mark);
        if (at > 0 && at < pShown.size() - 1 && pShown.count(mark) == 1 && pWhole.startsWith(pShown.left(at))
            && pWhole.endsWith(pShown.mid(at + 1)))
            return QString();
        return QStringLiteral("\"%1\" drawn \"%2\", not cut in its middle").arg(pWhole, pShown);
    }
    if (pShown == QString(mark))
        return QString();
    const QString kept = pShown.chopped(1);
    const qsizetype end = kept.size();
    if (pShown.endsWith(mark) && !kept.trimmed().isEmpty() && pWhole.startsWith(kept)
        && (kept.back().isSpace() || (end < pWhole.size() && pWhole.at(end).isSpace())))
        return QString();
    return QStringLiteral("\"%1\" drawn \"%2\", not its start in whole words").arg(pWhole, pShown);
}

// How the key of a row of the tree's first column is drawn when it is not
// shown as it should be; empty when it is. A key is shown whole, or, where
// the tree shows less of its cell than its texts ask for, cut with "…" as
// cutWrong says (an order's number in its middle, its start and its end
// kept) and whole in the row's tooltip; either way what is drawn lies
// within its box, its cell and the tree's viewport, so that no piece of it
// is clipped.
inline QString keyCut(const QTreeView* pTree, const Manifests::KR_Delegate_Base* pDelegate, const QModelIndex& pIndex)
{
    // The option the tree paints the row with.
    QStyleOptionViewItem option;
    option.initFrom(pTree);
    option.font = pTree->font();
    option.widget = pTree;
    option.rect = pTree->visualRect(pIndex);
    QList<Manifests::CellText> texts;
    pDelegate->func_LayoutTexts(option, pIndex, &texts);
    // A date row's key is its only text, an order row's the second.
    const int at = pIndex.parent().isValid() ? 1 : 0;
    if (texts.size() <= at)
        return QStringLiteral("no key");
    const Manifests::CellText& key = texts.at(at);
    const QString whole = key.var_Text;
    const QString shown = Manifests::func_ShownText(key);
    if (shown != whole) {
        // Where the tree shows of the cell, from its start, as much as its
        // texts ask for, less what the key's box holds beside the whole key,
        // the key is shown whole.
        QStyleOptionViewItem asked = option;
        asked.rect = QRect();
        QList<Manifests::CellText> natural;
        const int asks = pDelegate->func_LayoutTexts(asked, pIndex, &natural).width();
        const int slack = natural.value(at).var_TextRect.width() - QFontMetrics(key.var_Font).horizontalAdvance(whole);
        const int needed = asks - slack;
        const int room = std::min(option.rect.width(),
                                  pTree->viewport()->width() - (option.rect.left() + pTree->header()->offset()));
        if (room >= needed)
            return QStringLiteral("%1 drawn \"%2\" with %3 px shown of its cell, where %4 px hold it whole")
                .arg(whole, shown)
                .arg(room)
                .arg(needed);
        const QString tip = pIndex.data(Qt::ToolTipRole).toString();
        if (!cutWrong(whole, shown).isEmpty() || tip != whole)
            return QStringLiteral("%1 drawn \"%2\" with the tooltip \"%3\"").arg(whole, shown, tip);
    }
    const QRect box = key.var_TextRect.translated(option.rect.topLeft());
    const int width = QFontMetrics(key.var_Font).horizontalAdvance(shown);
    // Centred in its box, as the delegate draws it.
    const int left = box.left() + (box.width() - width) / 2;
    const int from = std::max({0, box.left(), option.rect.left()});
    const int to = std::min({pTree->viewport()->width(), box.right() + 1, option.rect.right() + 1}) - 1;
    if (left >= from && left + width - 1 <= to)
        return QString();
    return QStringLiteral("%1 drawn \"%2\" at %3..%4 of %5..%6")
        .arg(whole, shown)
        .arg(left)
        .arg(left + width - 1)
        .arg(from)
        .arg(to);
}

// The keys of the tree's rows (every date, the orders of the dates that are
// open) that are not shown whole or visibly cut; empty when all are.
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
