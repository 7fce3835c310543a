#ifndef KR_WORKERCHAIN_H
#define KR_WORKERCHAIN_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QObject>
#include <QPointer>

class KR_ThreadBase;
class QThread;

// Starts a fixed row of workers one after another and stops them in the
// reverse order, each stop once the previous worker's thread is gone. A place
// without a worker is skipped in both directions.
class TQUENLOW_EXPORT KR_WorkerChain : public QObject
{
    Q_OBJECT

public:
    KR_WorkerChain(int pCount, QObject* pParent = nullptr);

    // Puts a worker, already moved into its thread (not started), at place
    // pIndex; null leaves the place empty.
    void func_SetWorker(int pIndex, KR_ThreadBase* pWorker);
    // Starts the first worker's thread; each worker's start-up starts the
    // next one; signal_AllStarted follows the last (queued when there is none).
    void func_Start();
    // Asks the last worker to stop (signal_StopWorker); each further stop
    // follows the destruction of the previous worker's thread, and
    // signal_AllStopped the destruction of the first worker's thread.
    void func_Stop();

    bool func_IsStopping() const { return var_Stopping; }

signals:
    void signal_AllStarted();
    void signal_StopWorker(int pIndex);
    void signal_AllStopped();

private:
    void func_StartFrom(int pIndex);
    void func_StopFrom(int pIndex);
    void func_ThreadDestroyed(int pIndex);

    QList<QPointer<KR_ThreadBase>> var_Workers;
    QList<QPointer<QThread>> var_Threads;
    bool var_Stopping = false;
    int var_Current = -1;
};

#endif // KR_WORKERCHAIN_H
