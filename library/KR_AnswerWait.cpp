#include "KR_AnswerWait.h"

#include "KR_MessageBox.h"
#include "KR_ModeBase.h"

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

void KR_AnswerWait::func_TellNoAnswer(QWidget* pParent, const QString& pTitle) const
{
    for (QWidget* widget = pParent; widget; widget = widget->parentWidget()) {
        if (auto* screen = qobject_cast<KR_ModeBase*>(widget)) {
            emit screen->signal_ServerNotAnswering();
            break;
        }
    }
    KR_MessageBox::func_Warning(pParent, pTitle, func_Text() + QLatin1Char('.'));
}
