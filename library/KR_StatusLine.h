#ifndef KR_STATUSLINE_H
#define KR_STATUSLINE_H

#include "KR_Library_global.h"

#include <QLabel>
#include <QString>

// Status-bar line for a text that comes from elsewhere (a message, a file
// or port name, a reason): it takes the room its bar gives it and shows what
// fits of the text. A path in the text gives up its leading folders first
// ("…/folder/file"); then what follows the path's own folder is cut from its
// start, so that the start (what was done), that folder's name and the end
// (the counts) stay; a text that still does not fit, or has no path, is cut
// in the middle with "…". Its least width is the "…" alone: no text ever
// widens its bar or its window; it asks for the room of its whole text up to
// some eighty characters, so that a long one beside other texts of the bar
// leaves them their share. The whole text stays its text() and its tooltip.
class KR_LIBRARY_EXPORT KR_StatusLine : public QLabel
{
    Q_OBJECT

public:
    explicit KR_StatusLine(QWidget* parent = nullptr);

    // Sets the whole text as the line's text and tooltip.
    void func_SetText(const QString& pText);
    // What the line shows of its text at its width and font now.
    QString func_ShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QRect func_TextRoom() const;
};

#endif // KR_STATUSLINE_H
