#ifndef KR_ANSWERWAIT_H
#define KR_ANSWERWAIT_H

#include "KR_Library_global.h"

#include <QObject>
#include <QString>

class QTimer;
class QWidget;

// Bounds a screen's wait for the server's answer: started when a request
// goes out and stopped when its answer arrives; when the time runs out
// first, signal_TimedOut is emitted once.
class KR_LIBRARY_EXPORT KR_AnswerWait : public QObject
{
    Q_OBJECT

public:
    explicit KR_AnswerWait(QObject* pParent = nullptr);

    // Starts the wait again with the full time.
    void func_Start();
    void func_Stop();
    bool func_IsWaiting() const;
    // What the screen tells the user when the time has run out.
    QString func_Text() const;
    // Tells the user under pTitle, in a box over pParent, that the server did
    // not answer, and lets the screen pParent belongs to show it in its status.
    void func_TellNoAnswer(QWidget* pParent, const QString& pTitle) const;

    // The longest wait for one answer, in ms.
    int var_TimeOut = 20000;

signals:
    void signal_TimedOut();

private:
    QTimer* var_Timer = nullptr;
};

#endif // KR_ANSWERWAIT_H
