#ifndef KR_CONNECTIONTHREADS_H
#define KR_CONNECTIONTHREADS_H

#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

// Started, idle threads for new connections. Starting a thread is the
// dearest part of taking a connection; a thread of its own keeps a few
// ready, so that the listener only hands one over. The threads taken belong
// to the caller's thread (the main thread) like threads it started itself.
class KR_ConnectionThreads : public QThread
{
    Q_OBJECT

public:
    // pSpare: the threads kept ready.
    explicit KR_ConnectionThreads(int pSpare, QObject* pParent = nullptr);
    // Stops the refilling and ends the threads not taken.
    ~KR_ConnectionThreads() override;

    // A running thread with an event loop and no object yet; one is started
    // at once when none is ready.
    QThread* func_Take();

protected:
    void run() override;

private:
    // A new thread owned by pOwner's thread, started.
    static QThread* func_StartThread(QThread* pOwner);

    const int var_Spare;
    QThread* const var_Owner;
    QMutex var_Mutex;
    QWaitCondition var_Wanted;
    QList<QThread*> var_Ready;
    bool var_Stopping = false;
};

#endif // KR_CONNECTIONTHREADS_H
