/*
 * Times a wait for the server's answer with two single-shot timers. var_Timer bounds the silence
 * and ends in signal_TimedOut, and var_BusyTimer holds back the busy display for var_BusyDelay.
 * func_ShowBusy puts a wait cursor on the first widget among the parents, remembering its earlier
 * cursor, and tells the nearest KR_ModeBase ancestor through signal_ServerWaiting. A stop, a
 * timeout or destruction undoes both. func_TellNoAnswer opens a warning box tied to this object,
 * so a func_Stop for a late answer closes that box.
 */
#include "KR_AnswerWait.h"

#include "KR_MessageBox.h"
#include "KR_ModeBase.h"

#include <QTimer>
#include <QWidget>

KR_AnswerWait::KR_AnswerWait(QObject* pParent)
    : QObject(pParent), var_Timer(new QTimer(this)), var_BusyTimer(new QTimer(this))
{
    var_Timer->setSingleShot(true);
    connect(var_Timer, &QTimer::timeout, this, &KR_AnswerWait::func_TimedOut);
    var_BusyTimer->setSingleShot(true);
    connect(var_BusyTimer, &QTimer::timeout, this, [this]() { func_ShowBusy(true); });
}

KR_AnswerWait::~KR_AnswerWait()
{
    func_ShowBusy(false);
}

void KR_AnswerWait::func_Start()
{
    // Each start gives the full time again, and the busy timer is left alone while the busy state
    // already shows, so a restarted wait keeps its cursor; a negative delay is clamped to 0.
    var_Timer->start(var_TimeOut);
    if (!func_IsShowingBusy())
        var_BusyTimer->start(qMax(0, var_BusyDelay));
}

void KR_AnswerWait::func_Stop()
{
    var_Timer->stop();
    var_BusyTimer->stop();
    func_ShowBusy(false);
    // An answer that comes while the user is told there was none: that box
    // goes, and no other (the screen's other boxes may share its title).
    if (var_Telling)
        KR_MessageBox::func_Close(this);
}

void KR_AnswerWait::slot_Arriving()
{
    // Only a running wait is renewed; bytes that arrive after a stop or a timeout do not start a
    // new wait.
    if (var_Timer->isActive())
        var_Timer->start(var_TimeOut);
}

bool KR_AnswerWait::func_IsWaiting() const
{
    return var_Timer->isActive();
}

bool KR_AnswerWait::func_IsShowingBusy() const
{
    return var_BusyWidget || var_BusyScreen;
}

QString KR_AnswerWait::func_Text() const
{
    // For example, var_TimeOut 20000 gives "20 s" and 1500 gives "1.5 s".
    return QStringLiteral("The server did not answer within %1 s").arg(QString::number(var_TimeOut / 1000.0));
}

QString KR_AnswerWait::func_WaitingText()
{
    return QStringLiteral("Waiting for the server\u2026");
}

void KR_AnswerWait::func_TimedOut()
{
    // Stopping the busy timer here means a timeout that comes before the delay never shows the
    // busy state afterwards.
    var_BusyTimer->stop();
    func_ShowBusy(false);
    emit signal_TimedOut();
}

KR_ModeBase* KR_AnswerWait::func_Screen() const
{
    for (QObject* object = parent(); object; object = object->parent()) {
        if (auto* screen = qobject_cast<KR_ModeBase*>(object))
            return screen;
    }
    return nullptr;
}

void KR_AnswerWait::func_ShowBusy(bool pBusy)
{
    // This guard turns repeated calls into no-ops, and the destructor's call does nothing when
    // nothing is shown.
    if (pBusy == func_IsShowingBusy())
        return;
    if (pBusy) {
        // The loop ends at the first ancestor that is a widget.
        for (QObject* object = parent(); object && !var_BusyWidget; object = object->parent())
            var_BusyWidget = qobject_cast<QWidget*>(object);
        if (var_BusyWidget) {
            // The flag records whether the widget had its own cursor, so that ending the wait
            // restores that cursor or else unsets the wait cursor.
            var_HadCursor = var_BusyWidget->testAttribute(Qt::WA_SetCursor);
            var_Cursor = var_BusyWidget->cursor();
            var_BusyWidget->setCursor(Qt::WaitCursor);
        }
        var_BusyScreen = func_Screen();
        if (var_BusyScreen)
            emit var_BusyScreen->signal_ServerWaiting(true);
        return;
    }
    if (QWidget* widget = var_BusyWidget.data()) {
        if (var_HadCursor)
            widget->setCursor(var_Cursor);
        else
            widget->unsetCursor();
    }
    var_BusyWidget = nullptr;
    // The field is cleared before the signal, so func_IsShowingBusy already reports false to the
    // slots that react to it.
    if (KR_ModeBase* screen = var_BusyScreen.data()) {
        var_BusyScreen = nullptr;
        emit screen->signal_ServerWaiting(false);
    }
}

void KR_AnswerWait::func_TellNoAnswer(QWidget* pParent, const QString& pTitle)
{
    // Only the nearest KR_ModeBase among pParent's widget ancestors is told.
    for (QWidget* widget = pParent; widget; widget = widget->parentWidget()) {
        if (auto* screen = qobject_cast<KR_ModeBase*>(widget)) {
            emit screen->signal_ServerNotAnswering();
            break;
        }
    }
    var_Telling = true;
    // self shows whether this object still exists once func_Show returns; var_Telling is reset
    // only on a live object.
    const QPointer<KR_AnswerWait> self(this);
    KR_MessageBox::func_Show(KR_MessageBox::WARNING, pParent, pTitle, func_Text() + QLatin1Char('.'), QMessageBox::Ok,
                             QMessageBox::NoButton, this);
    if (self)
        var_Telling = false;
}
