#include "KR_AnswerWait.h"

#include <QTimer>

KR_AnswerWait::KR_AnswerWait(QObject* pParent) : QObject(pParent), var_Timer(new QTimer(this))
{
    var_Timer->setSingleShot(true);
    connect(var_Timer, &QTimer::timeout, this, &KR_AnswerWait::signal_TimedOut);
}

void KR_AnswerWait::func_Start()
{
    var_Timer->start(var_TimeOut);
}

void KR_AnswerWait::func_Stop()
{
    var_Timer->stop();
}

bool KR_AnswerWait::func_IsWaiting() const
{
    return var_Timer->isActive();
}

QString KR_AnswerWait::func_Text() const
{
    return QStringLiteral("The server did not answer within %1 s").arg(QString::number(var_TimeOut / 1000.0));
}
