#include "KR_StatusLine.h"

#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>

namespace
{
const QChar var_Mark(0x2026);
// The most room a line asks for, in average characters.
const int var_MostCharacters = 80;

// A path in a text: where it starts and ends and where its separators stand.
struct TextPath
{
    int var_Start = 0;
    int var_End = 0;
    QList<int> var_Separators;
    // How many of its leading folders may go: all but the last.
    int func_MaxCut() const { return qMax(0, int(var_Separators.size()) - 2); }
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

// The text with the first pCuts[i] folders of path i replaced by "…"; in
// pFolderEnd, where the first path with a folder has its last separator
// behind it in that text (-1 when none has).
QString func_WithCuts(const QString& pText, const QList<TextPath>& pPaths, const QList<int>& pCuts, int* pFolderEnd)
{
    QString built;
    int from = 0;
    *pFolderEnd = -1;
    for (int i = 0; i < pPaths.size(); ++i) {
        const TextPath& path = pPaths.at(i);
        built += pText.mid(from, path.var_Start - from);
        from = path.var_Start;
        if (pCuts.at(i) > 0) {
            built += var_Mark;
            from = path.var_Separators.at(pCuts.at(i));
        }
        if (*pFolderEnd < 0 && path.var_Separators.size() >= 2)
            *pFolderEnd = int(built.size()) + path.var_Separators.last() + 1 - from;
    }
    return built + pText.mid(from);
}
// What of pText fits pWidth px in pMetrics, cut as the class says.
QString func_FitText(const QString& pText, const QFontMetrics& pMetrics, int pWidth)
{
    if (pMetrics.horizontalAdvance(pText) <= pWidth)
        return pText;
    const QList<TextPath> paths = func_Paths(pText);
    QList<int> cuts(paths.size(), 0);
    int folderEnd = -1;
    QString shown = func_WithCuts(pText, paths, cuts, &folderEnd);
    // The path that shows the most folders gives up its first.
    for (;;) {
        if (pMetrics.horizontalAdvance(shown) <= pWidth)
            return shown;
        int next = -1;
        for (int i = 0; i < paths.size(); ++i) {
            const int left = paths.at(i).func_MaxCut() - cuts.at(i);
            if (left > 0 && (next < 0 || left > paths.at(next).func_MaxCut() - cuts.at(next)))
                next = i;
        }
        if (next < 0)
            break;
        ++cuts[next];
        shown = func_WithCuts(pText, paths, cuts, &folderEnd);
    }
    // Then what follows the folder is cut from its start.
    if (folderEnd > 0 && folderEnd < shown.size()) {
        const QString head = shown.left(folderEnd);
        const int room = pWidth - pMetrics.horizontalAdvance(head);
        if (room >= pMetrics.horizontalAdvance(var_Mark)) {
            const QString cut = head + pMetrics.elidedText(shown.mid(folderEnd), Qt::ElideLeft, room);
            if (pMetrics.horizontalAdvance(cut) <= pWidth)
                return cut;
        }
    }
    return pMetrics.elidedText(shown, Qt::ElideMiddle, pWidth);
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

QString KR_StatusLine::func_ShownText() const
{
    return func_FitText(text(), fontMetrics(), func_TextRoom().width());
}

QSize KR_StatusLine::sizeHint() const
{
    const QSize whole = QLabel::sizeHint();
    const QMargins around = contentsMargins();
    const int most = fontMetrics().averageCharWidth() * var_MostCharacters + around.left() + around.right() + 2 * margin();
    return QSize(qMin(whole.width(), most), whole.height());
}

QSize KR_StatusLine::minimumSizeHint() const
{
    // The label's own would be the whole text's width.
    const QMargins around = contentsMargins();
    const int width = fontMetrics().horizontalAdvance(var_Mark) + around.left() + around.right() + 2 * margin();
    return QSize(width, QLabel::minimumSizeHint().height());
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
