#include "KR_ConnectionThreads.h"

#include <QMutexLocker>

namespace
{
// A connection's thread runs frames, its modules' commands, their SQL and file
// sends, none of them deep. Half a mebibyte (what many systems give a
// secondary thread) leaves ample room; the process's default of 8 MiB each
// made a burst of new connections map and fault far more memory, which the
// listener's thread then waited for.
const uint var_StackSize = 512 * 1024;
} // namespace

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
    thread->setStackSize(var_StackSize);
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
