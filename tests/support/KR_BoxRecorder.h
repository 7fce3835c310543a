#ifndef KR_BOXRECORDER_H
#define KR_BOXRECORDER_H

#include "KR_MessageBox.h"

#include <QList>
#include <QString>

// The message boxes the code under test shows, taken through the box seam
// instead of the screen.
namespace KR_BoxRecorder
{
struct Box
{
    KR_MessageBox::Kind kind;
    QString title;
    QString text;
};

// Records every box in pBoxes and answers it with *pAnswer, read at each box
// so that a test can change its answer between steps.
inline void recordBoxes(QList<Box>* pBoxes, const QMessageBox::StandardButton* pAnswer)
{
    KR_MessageBox::func_SetHandler([pBoxes, pAnswer](KR_MessageBox::Kind pKind, const QString& pTitle,
                                                     const QString& pText, QMessageBox::StandardButtons) {
        pBoxes->append({pKind, pTitle, pText});
        return *pAnswer;
    });
}
} // namespace KR_BoxRecorder

#endif // KR_BOXRECORDER_H
