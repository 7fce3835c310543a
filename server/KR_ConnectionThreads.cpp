#include "KR_ConnectionThreads.h"

#include <QMutexLocker>

KR_ConnectionThreads::KR_ConnectionThreads(int pSpare, QObject* pParent)
    : QThread(pParent), var_Spare(qMax(1, pSpare)), var_Owner(QThread::currentThread())
{
    setObjectName(QStringLiteral("Connection threads"));
}

KR_ConnectionThreads::~KR_ConnectionThreads()
{
    {
        QMutexLocker locker(&var_Mutex);
        var_Stopping = true;
        var_Wanted.wakeAll();
    }
    wait();
    for (QThread* thread : std::as_const(var_Ready)) {
        thread->quit();
        thread->wait();
        delete thread;
    }
}

QThread* KR_ConnectionThreads::func_StartThread(QThread* pOwner)
{
    auto* thread = new QThread();
    if (thread->thread() != pOwner)
        thread->moveToThread(pOwner);
    thread->start(QThread::InheritPriority);
    return thread;
}

QThread* KR_ConnectionThreads::func_Take()
{
    QThread* thread = nullptr;
    {
        QMutexLocker locker(&var_Mutex);
        if (!var_Ready.isEmpty())
            thread = var_Ready.takeFirst();
        var_Wanted.wakeOne();
    }
    return thread ? thread : func_StartThread(var_Owner);
}

void KR_ConnectionThreads::run()
{
    QMutexLocker locker(&var_Mutex);
    while (!var_Stopping) {
        if (var_Ready.size() >= var_Spare) {
            var_Wanted.wait(&var_Mutex);
            continue;
        }
        locker.unlock();
        QThread* thread = func_StartThread(var_Owner);
        locker.relock();
        var_Ready.append(thread);
    }
}
