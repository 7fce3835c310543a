#include "KR_StatusLine.h"

#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QPair>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>

namespace
{
const QChar var_Mark(0x2026);

// A path in a text: where it starts and ends and where its separators stand.
struct TextPath
{
    int var_Start = 0;
    int var_End = 0;
    QList<int> var_Separators;
    // How many of its leading folders may go: all but the last.
    int func_MaxCut() const { return qMax(0, int(var_Separators.size()) - 2); }
    // Where the name after its last separator starts.
    int func_NameStart() const { return var_Separators.last() + 1; }
};

// How much of a path is cut.
struct PathCut
{
    // Its leading folders that show as "…".
    int var_Folders = 0;
    // The most px its name may take; -1: all it needs.
    int var_NameRoom = -1;
    // Its folders are gone too: "…" and the end of its name.
    bool var_NameOnly = false;
};

// The absolute paths of a text: a word that starts with a separator or a
// drive ("/srv", "\\server", "C:\", "C:/"). A folder's name may hold spaces,
// so the words after it that hold a separator without starting a path of
// their own belong to it.
QList<TextPath> func_Paths(const QString& pText)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<!\S)(?:[A-Za-z]:)?[\\/]\S*(?:\s+(?![A-Za-z]:[\\/])[^\s\\/]+[\\/]\S*)*)"));
    QList<TextPath> paths;
    QRegularExpressionMatchIterator it = pattern.globalMatch(pText);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        TextPath path;
        path.var_Start = int(match.capturedStart());
        path.var_End = int(match.capturedEnd());
        for (int at = path.var_Start; at < path.var_End; ++at) {
            if (pText.at(at) == QLatin1Char('/') || pText.at(at) == QLatin1Char('\\'))
                path.var_Separators.append(at);
        }
        paths.append(path);
    }
    return paths;
}

// The name path pPath ends with.
QString func_Name(const QString& pText, const TextPath& pPath)
{
    return pText.mid(pPath.func_NameStart(), pPath.var_End - pPath.func_NameStart());
}

// The text with its paths cut as pCuts say; the words around them whole.
QString func_WithCuts(const QString& pText, const QList<TextPath>& pPaths, const QList<PathCut>& pCuts,
                      const QFontMetrics& pMetrics)
{
    QString built;
    int from = 0;
    for (int i = 0; i < pPaths.size(); ++i) {
        const TextPath& path = pPaths.at(i);
        const PathCut& cut = pCuts.at(i);
        built += pText.mid(from, path.var_Start - from);
        from = path.var_End;
        const QString name = func_Name(pText, path);
        if (cut.var_NameOnly) {
            // What fits of the name's end, after the "…" for all before it.
            const QString kept = cut.var_NameRoom < 0 || pMetrics.horizontalAdvance(name) <= cut.var_NameRoom
                                     ? var_Mark + name
                                     : pMetrics.elidedText(name, Qt::ElideLeft, cut.var_NameRoom);
            built += kept.isEmpty() ? QString(var_Mark) : kept;
            continue;
        }
        int at = path.var_Start;
        if (cut.var_Folders > 0) {
            built += var_Mark;
            at = path.var_Separators.at(cut.var_Folders);
        }
        built += pText.mid(at, path.func_NameStart() - at);
        if (cut.var_NameRoom < 0 || pMetrics.horizontalAdvance(name) <= cut.var_NameRoom) {
            built += name;
        } else {
            // The name gives up its start: its end tells it from its
            // neighbours (a device's "-if00", a file's time and kind).
            const QString kept = pMetrics.elidedText(name, Qt::ElideLeft, cut.var_NameRoom);
            built += kept.isEmpty() ? QString(var_Mark) : kept;
        }
    }
    return built + pText.mid(from);
}

// Where the runs of white space of pText start and end, in order.
QList<QPair<int, int>> func_Gaps(const QString& pText)
{
    QList<QPair<int, int>> gaps;
    for (int at = 0; at < pText.size(); ++at) {
        if (!pText.at(at).isSpace())
            continue;
        const int start = at;
        while (at < pText.size() && pText.at(at).isSpace())
            ++at;
        gaps.append({start, at});
    }
    return gaps;
}

// Where pText may not be cut, as [start, end) of its characters: a count
// stands with the words up to the one it counts, the first after it that
// ends in "(s)" ("6 CSV file(s)", "1 of 3 part(s)"; without one, the word
// after it), so that no number stands without what it counts; with pStep,
// the step a message starts with, up to its colon ("Save DBase:"), shows
// whole or not at all.
QList<QPair<int, int>> func_Bound(const QString& pText, const QList<QPair<int, int>>& pGaps, bool pStep)
{
    static const QRegularExpression count(QStringLiteral(R"(^\d+(?:[.,]\d+)*$)"));
    static const QRegularExpression counted(QStringLiteral(R"(\(e?s\)[,.;:]?$)"));
    // The words: from the start or a gap's end to the next gap or the end.
    QList<QPair<int, int>> words;
    int from = 0;
    for (const QPair<int, int>& gap : pGaps) {
        if (gap.first > from)
            words.append({from, gap.first});
        from = gap.second;
    }
    if (from < pText.size())
        words.append({from, int(pText.size())});
    const auto word = [&](qsizetype pAt) {
        return pText.mid(words.at(pAt).first, words.at(pAt).second - words.at(pAt).first);
    };
    QList<QPair<int, int>> bound;
    if (pStep) {
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString text = word(i);
            if (text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')))
                break; // a path before any colon: no step
            if (text.endsWith(QLatin1Char(':'))) {
                bound.append({0, words.at(i).second});
                break;
            }
        }
    }
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (!count.match(word(i)).hasMatch())
            continue;
        qsizetype last = i + 1;
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            if (counted.match(word(j)).hasMatch()) {
                last = j;
                break;
            }
        }
        bound.append({words.at(i).first, words.at(last).second});
    }
    return bound;
}

// Whether a cut at pAt of a text falls within one of pBound.
bool func_Within(const QList<QPair<int, int>>& pBound, int pAt)
{
    return std::any_of(pBound.cbegin(), pBound.cend(),
                       [pAt](const QPair<int, int>& pSpan) { return pSpan.first < pAt && pAt < pSpan.second; });
}

// The words of a message say its step and its counts first ("EST: 1 of 3
// part(s) …"): those at its end give way first, "…" after the last that
// stays, each count with what it counts and its step whole or not at all. A
// path that is "…" there goes with them rather than stand beside the "…" of
// the cut.
QString func_KeepStart(const QString& pText, const QFontMetrics& pMetrics, int pWidth)
{
    const QList<QPair<int, int>> gaps = func_Gaps(pText);
    const QList<QPair<int, int>> bound = func_Bound(pText, gaps, true);
    for (qsizetype i = gaps.size() - 1; i >= 0; --i) {
        if (func_Within(bound, gaps.at(i).first))
            continue;
        QString kept = pText.left(gaps.at(i).second);
        if (kept.trimmed().endsWith(var_Mark))
            continue;
        kept += var_Mark;
        if (pMetrics.horizontalAdvance(kept) <= pWidth)
            return kept;
    }
    return QString(var_Mark);
}

// The words of a reason say its outcome last ("… not found", "… no
// permission"): those at its start give way first, "…" before the first
// that stays. A detail from the system that ends it in brackets goes before
// any of them ("(…)"), and with them once they give way: the tooltip holds
// it. A path that is "…" goes with the words before it.
QString func_KeepEnd(const QString& pText, const QFontMetrics& pMetrics, int pWidth)
{
    QString words = pText;
    if (words.endsWith(QLatin1Char(')'))) {
        const qsizetype open = words.lastIndexOf(QLatin1Char('('));
        if (open > 0 && words.at(open - 1).isSpace()) {
            const QString detail = words.left(open) + QLatin1Char('(') + var_Mark + QLatin1Char(')');
            if (pMetrics.horizontalAdvance(detail) <= pWidth)
                return detail;
            words = words.left(open).trimmed();
        }
    }
    const QList<QPair<int, int>> gaps = func_Gaps(words);
    const QList<QPair<int, int>> bound = func_Bound(words, gaps, false);
    for (const QPair<int, int>& gap : gaps) {
        if (words.mid(gap.second).startsWith(var_Mark) || func_Within(bound, gap.second))
            continue;
        const QString kept = var_Mark + words.mid(gap.first);
        if (pMetrics.horizontalAdvance(kept) <= pWidth)
            return kept;
    }
    return QString(var_Mark);
}

// What of pText fits pWidth px in pMetrics, cut as the class says; a text
// whose outcome ends it (pOutcomeLast) keeps its end, any other its start.
QString func_FitText(const QString& pText, const QFontMetrics& pMetrics, int pWidth, bool pOutcomeLast)
{
    if (pMetrics.horizontalAdvance(pText) <= pWidth)
        return pText;
    const QList<TextPath> paths = func_Paths(pText);
    QList<PathCut> cuts(paths.size());
    QString shown = pText;
    const auto fits = [&](QString* pShown) {
        *pShown = func_WithCuts(pText, paths, cuts, pMetrics);
        return pMetrics.horizontalAdvance(*pShown) <= pWidth;
    };
    // The leading folders go first, of the path that shows the most of them.
    for (;;) {
        int next = -1;
        for (int i = 0; i < paths.size(); ++i) {
            const int left = paths.at(i).func_MaxCut() - cuts.at(i).var_Folders;
            if (left > 0 && (next < 0 || left > paths.at(next).func_MaxCut() - cuts.at(next).var_Folders))
                next = i;
        }
        if (next < 0)
            break;
        ++cuts[next].var_Folders;
        if (fits(&shown))
            return shown;
    }
    // Then the names, each given the same most room, as much as fits; when
    // even "…" for each does not fit, the path with the widest folder gives
    // that up too, and what is left of it is "…" and its name's end.
    const auto nameRoom = [&](int pRoom) {
        for (PathCut& cut : cuts)
            cut.var_NameRoom = pRoom;
    };
    for (;;) {
        nameRoom(0);
        if (fits(&shown)) {
            int fitting = 0;
            int most = 0;
            for (const TextPath& path : paths)
                most = qMax(most, pMetrics.horizontalAdvance(func_Name(pText, path)));
            QString probe;
            while (fitting < most) {
                const int room = (fitting + most + 1) / 2;
                nameRoom(room);
                if (fits(&probe))
                    fitting = room;
                else
                    most = room - 1;
            }
            nameRoom(fitting);
            fits(&shown);
            return shown;
        }
        int next = -1;
        int widest = -1;
        for (int i = 0; i < paths.size(); ++i) {
            if (cuts.at(i).var_NameOnly)
                continue;
            const TextPath& path = paths.at(i);
            const int folders = cuts.at(i).var_Folders;
            const int start = folders > 0 ? path.var_Separators.at(folders) : path.var_Start;
            const int folder = pMetrics.horizontalAdvance(pText.mid(start, path.func_NameStart() - start));
            if (folder > widest) {
                widest = folder;
                next = i;
            }
        }
        if (next < 0)
            break;
        cuts[next].var_NameOnly = true;
    }
    // Only then the words, and only whole words: a part of a word or a
    // number reads as another ("…2 part(s)" for 12). A name alone (a
    // program's: no white space) is cut in the middle, so that its start and
    // its end stay longest. In a line narrower than "…" nothing shows.
    const bool name = paths.isEmpty()
                      && std::none_of(pText.cbegin(), pText.cend(), [](QChar pChar) { return pChar.isSpace(); });
    QString cut;
    if (name) {
        // Qt's cut can come out a px wider than the room it was given (its
        // sum of the kept characters' advances is not the width of the text
        // they make): it is asked again for a px less until it fits.
        for (int room = pWidth; room >= 0; --room) {
            cut = pMetrics.elidedText(shown, Qt::ElideMiddle, room);
            if (pMetrics.horizontalAdvance(cut) <= pWidth)
                break;
        }
    } else if (pOutcomeLast)
        cut = func_KeepEnd(shown, pMetrics, pWidth);
    else
        cut = func_KeepStart(shown, pMetrics, pWidth);
    return pMetrics.horizontalAdvance(cut) <= pWidth ? cut : QString();
}
} // namespace

KR_StatusLine::KR_StatusLine(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void KR_StatusLine::func_SetText(const QString& pText)
{
    setText(pText);
    setToolTip(pText);
}

void KR_StatusLine::func_SetOutcomeLast(bool pLast)
{
    var_OutcomeLast = pLast;
    update();
}

void KR_StatusLine::func_SetShortStates(const QStringList& pStates)
{
    var_ShortStates = pStates;
    updateGeometry();
}

QString KR_StatusLine::func_ShownText() const
{
    return func_FitText(text(), fontMetrics(), func_TextRoom().width(), var_OutcomeLast);
}

int KR_StatusLine::func_WordsWidth() const
{
    // The text as its cuts leave it when every path is "…".
    const QList<TextPath> paths = func_Paths(text());
    QList<PathCut> cuts(paths.size());
    for (PathCut& cut : cuts) {
        cut.var_NameOnly = true;
        cut.var_NameRoom = 0;
    }
    const QFontMetrics metrics = fontMetrics();
    const int width = metrics.horizontalAdvance(func_WithCuts(text(), paths, cuts, metrics)) + func_Around();
    return qBound(minimumSizeHint().width(), width, sizeHint().width());
}

QSize KR_StatusLine::sizeHint() const
{
    // The room of the whole text: the bar cuts it only where it is short.
    const int width = fontMetrics().horizontalAdvance(text()) + func_Around();
    return QSize(width, QLabel::sizeHint().height()).expandedTo(minimumSizeHint());
}

QSize KR_StatusLine::minimumSizeHint() const
{
    // Never the text's own: no text from elsewhere widens the window.
    int width = fontMetrics().horizontalAdvance(var_Mark);
    for (const QString& state : var_ShortStates)
        width = qMax(width, fontMetrics().horizontalAdvance(state));
    return QSize(width + func_Around(), QLabel::minimumSizeHint().height());
}

int KR_StatusLine::func_Around() const
{
    const QMargins around = contentsMargins();
    return around.left() + around.right() + 2 * margin();
}

QRect KR_StatusLine::func_TextRoom() const
{
    const int margin = this->margin();
    return contentsRect().adjusted(margin, margin, -margin, -margin);
}

void KR_StatusLine::paintEvent(QPaintEvent* pEvent)
{
    Q_UNUSED(pEvent)
    // Drawn at each paint, so that a new width or font shows what fits then.
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, func_TextRoom(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), func_ShownText(), foregroundRole());
}
