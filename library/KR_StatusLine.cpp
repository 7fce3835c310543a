#include "KR_StatusLine.h"

#include <QPainter>
#include <QStyle>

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
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, func_TextRoom().width());
}

QSize KR_StatusLine::minimumSizeHint() const
{
    // The label's own would be the whole text's width.
    const QMargins around = contentsMargins();
    const int width = fontMetrics().horizontalAdvance(QChar(0x2026)) + around.left() + around.right() + 2 * margin();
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
