#ifndef KR_STATUSLINE_H
#define KR_STATUSLINE_H

#include "KR_Library_global.h"

#include <QLabel>
#include <QString>

// Status-bar line for a text that comes from elsewhere (a message, a file
// name): it takes the room its bar gives it and shows what fits of the text,
// cut in the middle with "…", so that the start (what was done) and the end
// (the file, the counts) stay and the middle of a long path goes. Its least
// width is the "…" alone: no text ever widens its bar or its window. The
// whole text stays its text() and its tooltip.
class KR_LIBRARY_EXPORT KR_StatusLine : public QLabel
{
    Q_OBJECT

public:
    explicit KR_StatusLine(QWidget* parent = nullptr);

    // Sets the whole text as the line's text and tooltip.
    void func_SetText(const QString& pText);
    // What the line shows of its text at its width and font now.
    QString func_ShownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QRect func_TextRoom() const;
};

#endif // KR_STATUSLINE_H
