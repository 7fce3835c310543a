#ifndef KR_STATUSLINE_H
#define KR_STATUSLINE_H

#include "KR_Library_global.h"

#include <QLabel>
#include <QString>
#include <QStringList>

// Status-bar line for a text that comes from elsewhere (a message, a file
// or port name, a reason). It asks its bar for the room of its whole text
// and shows what fits of the text in the room the bar gives it, so it is cut
// only where its bar is short of room. A path in the text gives up its
// characters first: its leading folders ("…/folder/file"), then the middle
// of what is left, from the end of its own folder on ("…/folder/…name"),
// then that folder too ("…name"), the name's end staying longest (a
// device's "-if00", a file's time and kind). The words before and after the
// path stay whole until then. When even they do not fit, whole words give
// way, never part of one, from where the text's meaning is not: a message
// says its step and its counts first ("EST: 1 of 3 part(s) …"), so it loses
// its end first; a reason says its outcome last ("… not found"), so it
// loses its start first, and a detail from the system that ends it in
// brackets before that. A name alone (no white space: a program's) is cut
// in the middle with "…". Its least width holds the short states its owner
// declares (its own words, never a text from elsewhere), or the "…" alone:
// no text ever widens its bar or its window.
// The whole text stays its text() and, set with func_SetText, its tooltip.
class KR_LIBRARY_EXPORT KR_StatusLine : public QLabel
{
    Q_OBJECT

public:
    explicit KR_StatusLine(QWidget* parent = nullptr);

    // Sets the whole text as the line's text and tooltip.
    void func_SetText(const QString& pText);
    // Whether its texts say their outcome last (a reason), so that they keep
    // their end when cut; a message (the default) keeps its start.
    void func_SetOutcomeLast(bool pLast);
    // The short texts the line shows whole at its least width.
    void func_SetShortStates(const QStringList& pStates);
    // What the line shows of its text at its width and font now.
    QString func_ShownText() const;

    // The width that shows the words of its text whole, each path in it
    // "…" (the whole text's when it has no path): the room it is given
    // before another line of its bar gives up its words.
    int func_WordsWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QRect func_TextRoom() const;
    // The width of the line around its text.
    int func_Around() const;

    QStringList var_ShortStates;
    bool var_OutcomeLast = false;
};

#endif // KR_STATUSLINE_H
