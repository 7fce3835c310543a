#ifndef KR_ANSWERWAIT_H
#define KR_ANSWERWAIT_H

#include "KR_Library_global.h"

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QString>

class KR_ModeBase;
class QTimer;
class QWidget;

// Bounds a screen's wait for the server's answer: started when a request
// goes out and stopped when its answer arrives; when the server stays silent
// for the whole time first, signal_TimedOut is emitted once. An answer that
// is arriving is no silence: while bytes of a file come in on the
// connection (the answer's own, or one the answer is queued behind), the
// time starts again with each of them.
//
// A wait that lasts longer than a moment is shown: the screen that waits (the
// first widget among the wait's parents) gets a busy cursor, and the page it
// belongs to tells the status that the program waits for the server.
class KR_LIBRARY_EXPORT KR_AnswerWait : public QObject
{
    Q_OBJECT

public:
    explicit KR_AnswerWait(QObject* pParent = nullptr);
    ~KR_AnswerWait() override;

    // Starts the wait again with the full time.
    void func_Start();
    // The answer came (or the wait is given up): the screen no longer shows
    // the wait, and a no-answer box still open is closed.
    void func_Stop();
    bool func_IsWaiting() const;
    // True while the screen shows the wait.
    bool func_IsShowingBusy() const;
    // What the screen tells the user when the time has run out.
    QString func_Text() const;
    // Tells the user under pTitle, in a box over pParent, that the server did
    // not answer, and lets the screen pParent belongs to show it in its status.
    void func_TellNoAnswer(QWidget* pParent, const QString& pTitle);

    // What the status shows while a screen waits.
    static QString func_WaitingText();

    // The longest silence a wait bears before it gives up, in ms.
    int var_TimeOut = 20000;
    // How long a wait goes unshown, in ms.
    int var_BusyDelay = 500;

public slots:
    // Bytes of a file arrive on the connection the answer comes over: the
    // wait, if one runs, starts again with the full time.
    void slot_Arriving();

signals:
    void signal_TimedOut();

private:
    void func_ShowBusy(bool pBusy);
    void func_TimedOut();
    // The page among the wait's parents, if any.
    KR_ModeBase* func_Screen() const;

    QTimer* var_Timer = nullptr;
    QTimer* var_BusyTimer = nullptr;
    // The widget with the busy cursor, its own cursor before, and the page
    // told of the wait.
    QPointer<QWidget> var_BusyWidget;
    bool var_HadCursor = false;
    QCursor var_Cursor;
    QPointer<KR_ModeBase> var_BusyScreen;
    // The no-answer box (shown for this wait) is open.
    bool var_Telling = false;
};

#endif // KR_ANSWERWAIT_H
