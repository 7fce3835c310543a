#ifndef KR_THREADBASE_H
#define KR_THREADBASE_H

#include "KR_Library_global.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

class QThread;

// Base of every worker object that runs in a thread of its own.
class KR_LIBRARY_EXPORT KR_ThreadBase : public QObject
{
    Q_OBJECT

public:
    explicit KR_ThreadBase(QObject* parent = nullptr, const QString& pName = QString());
    ~KR_ThreadBase() override;

    // Creates the thread and an error object and wires the worker's life
    // cycle to them; the caller moves the worker into the thread and starts it.
    static QThread* func_CreateStartThread(KR_ThreadBase* pWorker);
    // The same wiring for a thread that already runs (the worker is then
    // started by the caller, not by the thread's start).
    static void func_WireThread(KR_ThreadBase* pWorker, QThread* pThread);

    // Emits the error and blocks this worker's thread until it is acknowledged.
    void func_PauseThreadByError(const QString& pTitle, const QString& pError);

    QString func_Name() const { return var_Name; }

protected:
    virtual void func_Start();
    virtual void func_Stop();

    QString var_Name;
    QMutex var_Mutex;
    QWaitCondition var_WaitCondition;

public slots:
    void slot_Start();
    void slot_Stop();
    void slot_ErrorFeedback();

signals:
    void signal_Started();
    void signal_FinishedThread();
    void signal_Finished(QString pObjectName);
    void signal_Data(QByteArray pData);
    void signal_Error(QString pTitle, QString pError);
    void signal_Progress(int pCounter, int pTotalCounter);
};

#endif // KR_THREADBASE_H
