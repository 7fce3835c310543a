#ifndef KR_STATUSLINECHECK_H
#define KR_STATUSLINECHECK_H

#include "KR_StatusLine.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPoint>
#include <QRegularExpression>
#include <QStatusBar>
#include <QString>
#include <QWidget>

#include <algorithm>

// A status-bar label with a long text in its window, as the user sees it.
namespace KR_StatusLineCheck
{
// What the label shows: a status line what fits of its text, a plain label
// all of it.
inline QString shownText(const QLabel* pLabel)
{
    const auto* line = qobject_cast<const KR_StatusLine*>(pLabel);
    return line ? line->func_ShownText() : pLabel->text();
}

// What is wrong with pLabel, given pText, in pWindow that the user made pWidth
// px wide: the window wider than that or asking for more, the label hidden or
// without the whole text in its tooltip, its text beyond its room or the
// window, or the label that shows less than its text not given a third of
// the width. Empty when all is well.
inline QString problem(const QWidget& pWindow, int pWidth, const QLabel* pLabel, const QString& pText)
{
    if (pWindow.width() != pWidth || pWindow.minimumSizeHint().width() > pWidth || pWindow.minimumWidth() > pWidth)
        return QStringLiteral("the window is %1 px wide, its least width %2 (hint %3)")
            .arg(pWindow.width())
            .arg(pWindow.minimumWidth())
            .arg(pWindow.minimumSizeHint().width());
    if (!pLabel->isVisible() || pLabel->toolTip() != pText)
        return QStringLiteral("the label is hidden or its tooltip is \"%1\"").arg(pLabel->toolTip());
    const int room = pLabel->contentsRect().width();
    const int used = pLabel->fontMetrics().horizontalAdvance(shownText(pLabel));
    const int end = pLabel->mapTo(&pWindow, QPoint(pLabel->width(), 0)).x();
    if (used > room || end > pWindow.width())
        return QStringLiteral("the label shows %1 px of text in %2 px, up to %3 px of the window")
            .arg(used)
            .arg(room)
            .arg(end);
    if (shownText(pLabel) != pText && room < pWidth / 3)
        return QStringLiteral("the label has only %1 px").arg(room);
    return QString();
}

// The layout of pLayout's tree that holds pWidget itself (null when none).
inline const QLayout* layoutHolding(const QLayout* pLayout, const QWidget* pWidget)
{
    if (!pLayout)
        return nullptr;
    if (pLayout->indexOf(pWidget) >= 0)
        return pLayout;
    for (int i = 0; i < pLayout->count(); ++i) {
        if (const QLayout* found = layoutHolding(pLayout->itemAt(i)->layout(), pWidget))
            return found;
    }
    return nullptr;
}

// Why pLine, a status line of pBar that shows less than its text, had room
// it was not given: it asks for less than its whole text; it, or a widget
// within the bar's item that holds it, is kept below what it asks for by its
// own most width; or the bar gives room away (to its stretch, or to an item
// wider than it asks for). A box layout gives its items without stretch
// their size hints before it gives an item with stretch more than its least
// width, and when those hints do not fit it takes from each of them alike
// (down to its least width) and leaves each item with stretch at its least:
// so while a line is cut for want of room, no item of the bar is wider than
// its size hint. Empty when the line is cut only because its bar is short.
inline QString roomKeptFrom(const QStatusBar* pBar, const KR_StatusLine* pLine)
{
    const QWidget* item = pLine; // what of it is the bar's own
    for (const QWidget* widget = pLine; widget && widget != pBar; widget = widget->parentWidget()) {
        // The bar's own item may be held to its share of a bar short of room.
        if (widget->parentWidget() != pBar && widget->width() >= widget->maximumWidth()
            && widget->width() < widget->sizeHint().width())
            return QStringLiteral("\"%1\" is cut in %2, held at its most width %3 px of the %4 px it asks for")
                .arg(pLine->text(), widget->objectName())
                .arg(widget->maximumWidth())
                .arg(widget->sizeHint().width());
        item = widget;
    }
    const QLayout* row = layoutHolding(pBar->layout(), item);
    if (!row)
        return QStringLiteral("\"%1\" is not in its bar's layout").arg(pLine->text());
    for (int i = 0; i < row->count(); ++i) {
        const QLayoutItem* other = row->itemAt(i);
        if (other->widget() && other->isEmpty())
            continue; // hidden
        if (other->geometry().width() > other->sizeHint().width())
            return QStringLiteral("\"%1\" is cut while %2 has %3 px where it asks for %4")
                .arg(pLine->text(),
                     other->widget() ? QString::fromLatin1(other->widget()->metaObject()->className())
                                     : QStringLiteral("the bar's stretch"))
                .arg(other->geometry().width())
                .arg(other->sizeHint().width());
    }
    const int around = pLine->width() - pLine->contentsRect().width() + 2 * pLine->margin();
    const int whole = pLine->fontMetrics().horizontalAdvance(pLine->text()) + around;
    if (pLine->sizeHint().width() < whole)
        return QStringLiteral("\"%1\" asks for %2 px of the %3 px its text needs")
            .arg(pLine->text())
            .arg(pLine->sizeHint().width())
            .arg(whole);
    return QString();
}

// The px the row of pBar's items lacks for every text of the bar at the
// room of its words (each path "…"), with every other item at the least it
// keeps (or at a width of its own): what the items ask for so, less what
// they have. Not above 0 where the bar has that room.
inline int wordsLack(const QStatusBar* pBar)
{
    const QLayout* row = nullptr;
    for (const QWidget* widget : pBar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if ((row = layoutHolding(pBar->layout(), widget)))
            break;
    }
    if (!row)
        return 0;
    int lack = 0;
    for (int i = 0; i < row->count(); ++i) {
        const QLayoutItem* item = row->itemAt(i);
        const QWidget* widget = item->widget();
        if (widget && item->isEmpty())
            continue; // hidden
        int asks = item->sizeHint().width();
        if (widget) {
            const int least = qMax(widget->minimumSizeHint().width(), widget->minimumWidth());
            asks = least;
            QList<const KR_StatusLine*> lines;
            for (const KR_StatusLine* line : widget->findChildren<const KR_StatusLine*>())
                lines.append(line);
            if (const auto* line = qobject_cast<const KR_StatusLine*>(widget))
                lines.append(line);
            int paths = 0;
            bool texts = false;
            for (const KR_StatusLine* line : std::as_const(lines)) {
                if (!line->isVisibleTo(pBar))
                    continue;
                texts = true;
                paths += line->sizeHint().width() - line->func_WordsWidth();
            }
            if (texts)
                asks = qMax(least, qMax(widget->sizeHint().width(), least) - paths);
            else if (widget->maximumWidth() < QWIDGETSIZE_MAX)
                asks = item->sizeHint().width(); // a width of its own
        }
        lack += asks - item->geometry().width();
    }
    return lack;
}

// What is wrong with the share of a bar short of room that each status line
// of pBar got: the bar lacks px for every text's words (each path "…"), and
// a line is given more than its words, or loses more of them than the bar
// lacks. Empty when all is well.
inline QString wordsShareProblem(const QStatusBar* pBar)
{
    const int lack = qMax(0, wordsLack(pBar));
    for (const KR_StatusLine* line : pBar->findChildren<const KR_StatusLine*>()) {
        if (!line->isVisibleTo(pBar) || line->text().isEmpty())
            continue;
        const int words = line->func_WordsWidth();
        if (line->width() < words - lack || (lack > 0 && line->width() > words))
            return QStringLiteral("\"%1\" has %2 px, the room of its words %3 px, where the bar lacks %4 px for every "
                                  "text's words")
                .arg(line->text())
                .arg(line->width())
                .arg(words)
                .arg(lack);
    }
    return QString();
}

// What is wrong with what pLine shows of its text: a piece of a word or of a
// number beside a "…" (a piece of a path, or of a name alone, a program's
// without white space, may show); a count beside a "…" without the words up
// to the one it counts (the first after it that ends in "(s)": "6 CSV
// file(s)", "1 of 3 part(s)"; without one, the word after it), or those
// words without their count; a part of the step the text starts with, up
// to its colon ("Save DBase:"), where that start shows. A detail in
// brackets that ends the text goes whole, shown as "(…)" or not at all.
// Empty when all is well.
inline QString wordsProblem(const KR_StatusLine* pLine)
{
    const QChar mark(0x2026);
    const QString text = pLine->text();
    QString shown = pLine->func_ShownText();
    if (shown == text || shown.isEmpty())
        return QString();
    static const QRegularExpression space(QStringLiteral("\\s"));
    if (!text.contains(space))
        return QString();
    const QString problem = QStringLiteral("\"%1\" shows \"%2\": a piece of a word").arg(text, pLine->func_ShownText());
    shown.replace(QStringLiteral("(\u2026)"), QString(mark));
    // Where the text's paths stand: they may give up any of their characters.
    QList<bool> inPath(text.size(), false);
    static const QRegularExpression pathWord(QStringLiteral(R"((?<!\S)(?:[A-Za-z]:)?[\\/]\S*)"));
    for (QRegularExpressionMatchIterator it = pathWord.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        for (qsizetype at = match.capturedStart(); at < match.capturedEnd(); ++at)
            inPath[at] = true;
    }
    const auto boundary = [&](qsizetype pAt) {
        return pAt <= 0 || pAt >= text.size() || text.at(pAt - 1).isSpace() || text.at(pAt).isSpace()
               || (inPath.at(pAt - 1) && inPath.at(pAt));
    };
    // The words of the text, and where a cut would part a count from what
    // it counts or cut the step.
    QList<QPair<qsizetype, qsizetype>> words;
    static const QRegularExpression word(QStringLiteral("\\S+"));
    for (QRegularExpressionMatchIterator it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        words.append({match.capturedStart(), match.capturedEnd()});
    }
    const auto wordAt = [&](qsizetype pAt) {
        return text.mid(words.at(pAt).first, words.at(pAt).second - words.at(pAt).first);
    };
    static const QRegularExpression count(QStringLiteral("^\\d+(?:[.,]\\d+)*$"));
    static const QRegularExpression counted(QStringLiteral("\\(e?s\\)[,.;:]?$"));
    QList<QPair<qsizetype, qsizetype>> counts;
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (!count.match(wordAt(i)).hasMatch())
            continue;
        qsizetype last = i + 1;
        while (last + 1 < words.size() && !counted.match(wordAt(last)).hasMatch())
            ++last;
        if (!counted.match(wordAt(last)).hasMatch())
            last = i + 1;
        counts.append({words.at(i).first, words.at(last).second});
    }
    const auto partsCount = [&](qsizetype pAt) {
        return std::any_of(counts.cbegin(), counts.cend(), [pAt](const QPair<qsizetype, qsizetype>& pCount) {
            return pCount.first < pAt && pAt < pCount.second;
        });
    };
    qsizetype step = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString stepWord = wordAt(i);
        if (stepWord.contains(QLatin1Char('/')) || stepWord.contains(QLatin1Char('\\')))
            break;
        if (stepWord.endsWith(QLatin1Char(':'))) {
            step = words.at(i).second;
            break;
        }
    }
    const QString countProblem =
        QStringLiteral("\"%1\" shows \"%2\": a count without what it counts").arg(text, pLine->func_ShownText());
    const QString stepProblem =
        QStringLiteral("\"%1\" shows \"%2\": a part of its step").arg(text, pLine->func_ShownText());

    qsizetype from = 0;
    const QStringList pieces = shown.split(mark);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces.at(i);
        if (piece.trimmed().isEmpty())
            continue;
        const qsizetype at = i == 0 ? (text.startsWith(piece) ? 0 : -1) : text.indexOf(piece, from);
        if (at < 0)
            return problem;
        // Cut before it (all but the first piece) and after it (all but the
        // last): there a word must end.
        if ((i > 0 && !boundary(at)) || (i + 1 < pieces.size() && !boundary(at + piece.size())))
            return problem;
        if ((i > 0 && partsCount(at)) || (i + 1 < pieces.size() && partsCount(at + piece.size())))
            return countProblem;
        if (i == 0 && i + 1 < pieces.size() && at + piece.size() < step)
            return stepProblem;
        from = at + piece.size();
    }
    // The last piece ends the text, or the words before a detail in
    // brackets that goes whole.
    static const QRegularExpression detail(QStringLiteral(R"(\s+\([^()]*\)$)"));
    QString bare = text;
    bare.remove(detail);
    if (pieces.size() > 1 && !pieces.last().isEmpty() && !text.endsWith(pieces.last()) && !bare.endsWith(pieces.last()))
        return problem;
    return QString();
}

// What is wrong with what pLine shows of its text, a reason that ends with
// its outcome pOutcome ("not found", "no permission"): with the room of "…"
// and the outcome, the outcome shows in whole words where it ends the text
// shown, or before a detail in brackets (whole or "(…)"); no piece of a
// word shows (wordsProblem); never a "…" that stands for nothing but another.
// Empty when all is well.
inline QString outcomeProblem(const KR_StatusLine* pLine, const QString& pOutcome)
{
    const QChar mark(0x2026);
    const QString text = pLine->text();
    const QString shown = pLine->func_ShownText();
    if (shown == text)
        return QString();
    const QFontMetricsF metrics(pLine->font());
    const int room = pLine->contentsRect().width() - 2 * pLine->margin();
    const QString problem = QStringLiteral("\"%1\" in %2 px shows \"%3\"").arg(text).arg(room).arg(shown);
    static const QRegularExpression markForMark(QStringLiteral("\u2026\\s*\u2026"));
    if (shown.contains(markForMark))
        return problem;
    const QString words = wordsProblem(pLine);
    if (!words.isEmpty())
        return words;
    if (metrics.horizontalAdvance(QString(mark) + QLatin1Char(' ') + pOutcome) > room)
        return QString();
    // The outcome ends it, or stands before the detail, whole or cut.
    const QString end = QLatin1Char(' ') + pOutcome;
    const QString tail = text.mid(text.lastIndexOf(end));
    if (!shown.endsWith(end) && !shown.endsWith(end + QStringLiteral(" (\u2026)")) && !shown.endsWith(tail))
        return problem;
    return QString();
}

// What is wrong with what pLine shows of its text, a message that says its
// step and counts first (pStart: "EST: 1 of 3 part(s)"): with the room of
// them and "…", it starts with them; no piece of a word shows
// (wordsProblem). Empty when all is well.
inline QString startProblem(const KR_StatusLine* pLine, const QString& pStart)
{
    const QString shown = pLine->func_ShownText();
    if (shown == pLine->text())
        return QString();
    const QString words = wordsProblem(pLine);
    if (!words.isEmpty())
        return words;
    const QFontMetricsF metrics(pLine->font());
    const int room = pLine->contentsRect().width() - 2 * pLine->margin();
    if (metrics.horizontalAdvance(pStart + QStringLiteral(" \u2026")) <= room && !shown.startsWith(pStart))
        return QStringLiteral("\"%1\" in %2 px shows \"%3\"").arg(pLine->text()).arg(room).arg(shown);
    return QString();
}

// What is wrong with the status bar of pWindow that the user made pWidth px
// wide: the window wider than that or asking for more; a widget of the bar
// beyond the window's right edge; a text of the bar beyond its room; a
// status line that shows less than its text without the whole of it in its
// tooltip, or while its bar had room for more (roomKeptFrom), or showing a
// piece of a word (wordsProblem); a text of the
// program's own (a plain label) not shown whole; a status line given more
// than its words, or losing more of them than the bar lacks, while the bar
// is short of every text's words (wordsShareProblem). Empty when all is
// well.
inline QString statusBarProblem(const QMainWindow& pWindow, int pWidth)
{
    if (pWindow.width() != pWidth || pWindow.minimumSizeHint().width() > pWidth || pWindow.minimumWidth() > pWidth)
        return QStringLiteral("the window is %1 px wide, its least width %2 (hint %3)")
            .arg(pWindow.width())
            .arg(pWindow.minimumWidth())
            .arg(pWindow.minimumSizeHint().width());
    const QStatusBar* bar = pWindow.statusBar();
    for (const QWidget* widget : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!widget->isVisibleTo(&pWindow))
            continue;
        const int end = widget->mapTo(&pWindow, QPoint(widget->width(), 0)).x();
        if (end > pWidth)
            return QStringLiteral("%1 ends at %2 px").arg(widget->objectName(), QString::number(end));
    }
    for (const QLabel* label : bar->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&pWindow) || label->text().isEmpty())
            continue;
        const QString shown = shownText(label);
        const int room = label->contentsRect().width();
        const int used = label->fontMetrics().horizontalAdvance(shown);
        const int end = label->mapTo(&pWindow, QPoint(label->width(), 0)).x();
        if (used > room || end > pWidth)
            return QStringLiteral("\"%1\" shows %2 px of text in %3 px, up to %4 px of the window")
                .arg(label->text())
                .arg(used)
                .arg(room)
                .arg(end);
        if (shown != label->text() && (!qobject_cast<const KR_StatusLine*>(label) || label->toolTip() != label->text()))
            return QStringLiteral("\"%1\" shows \"%2\" with the tooltip \"%3\"").arg(label->text(), shown, label->toolTip());
        if (const auto* line = qobject_cast<const KR_StatusLine*>(label); line && shown != label->text()) {
            const QString kept = roomKeptFrom(bar, line);
            if (!kept.isEmpty())
                return kept;
            const QString words = wordsProblem(line);
            if (!words.isEmpty())
                return words;
        }
    }
    return wordsShareProblem(bar);
}
} // namespace KR_StatusLineCheck

#endif // KR_STATUSLINECHECK_H
