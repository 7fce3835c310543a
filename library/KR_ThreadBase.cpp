/*
 * Base of the worker objects run in their own QThread: func_Start and func_Stop are hooks, and
 * slot_Stop's last signal starts the teardown. func_WireThread connects the worker to a
 * KR_ThreadError and to its thread, so that an error can pause the worker until it is handled.
 */
#include "KR_ThreadBase.h"

#include "KR_ThreadError.h"

#include <QThread>

KR_ThreadBase::KR_ThreadBase(QObject* parent, const QString& pName) : QObject(parent), var_Name(pName)
{
}

KR_ThreadBase::~KR_ThreadBase() = default;

void KR_ThreadBase::func_Start()
{
}

void KR_ThreadBase::func_Stop()
{
}

void KR_ThreadBase::slot_Start()
{
    func_Start();
    emit signal_Started();
}

void KR_ThreadBase::slot_Stop()
{
    func_Stop();
    emit signal_Finished(var_Name);
    emit signal_FinishedThread();
}

void KR_ThreadBase::slot_ErrorFeedback()
{
    var_WaitCondition.wakeAll();
}

void KR_ThreadBase::func_PauseThreadByError(const QString& pTitle, const QString& pError)
{
    // The wait releases the mutex and blocks this thread until slot_ErrorFeedback wakes it.
    QMutexLocker locker(&var_Mutex);
    emit signal_Error(pTitle, pError);
    var_WaitCondition.wait(&var_Mutex);
}

QThread* KR_ThreadBase::func_CreateStartThread(KR_ThreadBase* pWorker)
{
    // Returned unstarted; its started signal runs slot_Start.
    auto* thread = new QThread();
    func_WireThread(pWorker, thread);
    QObject::connect(thread, &QThread::started, pWorker, &KR_ThreadBase::slot_Start);
    return thread;
}

void KR_ThreadBase::func_WireThread(KR_ThreadBase* pWorker, QThread* pThread)
{
    auto* error = new KR_ThreadError();
    QObject::connect(pWorker, &KR_ThreadBase::signal_Error, error, &KR_ThreadError::slot_Error);
    // The worker's own thread is blocked in the wait, so the wake-up runs in
    // the thread that handled the error.
    QObject::connect(error, &KR_ThreadError::signal_ErrorFeedback, pWorker, &KR_ThreadBase::slot_ErrorFeedback,
                     Qt::DirectConnection);
    // Teardown order: the error object and the thread's loop end first, then the thread's finished
    // signal releases the worker and the thread.
    QObject::connect(pWorker, &KR_ThreadBase::signal_FinishedThread, error, &QObject::deleteLater);
    QObject::connect(pWorker, &KR_ThreadBase::signal_FinishedThread, pThread, &QThread::quit);
    QObject::connect(pThread, &QThread::finished, pWorker, &QObject::deleteLater);
    QObject::connect(pThread, &QThread::finished, pThread, &QObject::deleteLater);
}
