#include "KR_WorkerChain.h"

#include "KR_ThreadBase.h"

#include <QThread>

KR_WorkerChain::KR_WorkerChain(int pCount, QObject* pParent) : QObject(pParent)
{
    for (int i = 0; i < pCount; ++i) {
        var_Workers.append(QPointer<KR_ThreadBase>());
        var_Threads.append(QPointer<QThread>());
    }
}

void KR_WorkerChain::func_SetWorker(int pIndex, KR_ThreadBase* pWorker)
{
    if (pIndex < 0 || pIndex >= var_Workers.size() || !pWorker)
        return;
    QThread* thread = pWorker->thread();
    var_Workers[pIndex] = pWorker;
    var_Threads[pIndex] = thread;
    // Links run in this object's thread.
    connect(pWorker, &KR_ThreadBase::signal_Started, this, [this, pIndex] { func_StartFrom(pIndex + 1); });
    connect(thread, &QObject::destroyed, this, [this, pIndex] { func_ThreadDestroyed(pIndex); });
}

void KR_WorkerChain::func_Start()
{
    for (int i = 0; i < var_Threads.size(); ++i) {
        if (var_Threads.at(i)) {
            var_Threads.at(i)->start();
            return;
        }
    }
    QMetaObject::invokeMethod(this, &KR_WorkerChain::signal_AllStarted, Qt::QueuedConnection);
}

void KR_WorkerChain::func_StartFrom(int pIndex)
{
    if (var_Stopping)
        return;
    for (int i = pIndex; i < var_Threads.size(); ++i) {
        if (var_Threads.at(i)) {
            var_Threads.at(i)->start();
            return;
        }
    }
    emit signal_AllStarted();
}

void KR_WorkerChain::func_Stop()
{
    if (var_Stopping)
        return;
    var_Stopping = true;
    func_StopFrom(var_Threads.size() - 1);
}

void KR_WorkerChain::func_StopFrom(int pIndex)
{
    for (int i = pIndex; i >= 0; --i) {
        QThread* thread = var_Threads.at(i);
        if (thread) {
            var_Current = i;
            emit signal_StopWorker(i);
            // A worker whose thread never ran gets its stop once the thread runs.
            if (!thread->isRunning() && !thread->isFinished())
                thread->start();
            return;
        }
    }
    var_Current = -1;
    emit signal_AllStopped();
}

void KR_WorkerChain::func_ThreadDestroyed(int pIndex)
{
    // A worker that ends on its own is only skipped later; the chain moves on
    // when the worker it is waiting for has gone.
    if (!var_Stopping || pIndex != var_Current)
        return;
    func_StopFrom(pIndex - 1);
}
