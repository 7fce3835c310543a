#include "KR_FanOut.h"

#include "KR_SocketMailbox.h"

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <memory>

// One frame on its way; the helpers hold it as long as they run, which may
// be after the caller has returned (they then find nothing left to take).
struct KR_FanOut::Job
{
    int var_Command = 0;
    QByteArray var_Data;
    KR_Static_NS::DataReceivers var_Receivers;
    QByteArray var_Frame;
    std::vector<KR_SocketMailbox*> var_Targets;
    std::atomic<std::size_t> var_Next{0};
    // Threads that may be writing a run just now.
    std::atomic<int> var_Writing{0};
    QMutex var_Mutex;
    QWaitCondition var_Idle;

    // Takes and writes runs until none is left.
    void func_Work()
    {
        const std::size_t count = var_Targets.size();
        for (;;) {
            // Counted before taking, so that the caller, once every run is
            // taken, waits for whoever took one.
            var_Writing.fetch_add(1);
            const std::size_t begin = var_Next.fetch_add(var_Run);
            if (begin < count) {
                const std::size_t end = std::min(count, begin + var_Run);
                for (std::size_t i = begin; i < end; ++i)
                    var_Targets[i]->func_Send(var_Command, var_Data, var_Receivers, var_Frame);
            }
            if (var_Writing.fetch_sub(1) == 1) {
                QMutexLocker locker(&var_Mutex);
                var_Idle.wakeAll();
            }
            if (begin >= count)
                return;
        }
    }
};

KR_FanOut::KR_FanOut(int pHelpers) : var_Helpers(std::max(0, pHelpers))
{
    var_Pool.setObjectName(QStringLiteral("FanOut"));
    var_Pool.setMaxThreadCount(std::max(1, var_Helpers));
    // Relays come often; the helpers stay ready for the next one.
    var_Pool.setExpiryTimeout(-1);
}

KR_FanOut::~KR_FanOut()
{
    var_Pool.waitForDone();
}

void KR_FanOut::func_Send(int pCommand, const QByteArray& pData, KR_Static_NS::DataReceivers pReceivers,
                          const QByteArray& pFrame)
{
    if (var_Helpers == 0 || var_Targets.size() < var_MinShared) {
        for (KR_SocketMailbox* mailbox : var_Targets)
            mailbox->func_Send(pCommand, pData, pReceivers, pFrame);
        var_Targets.clear();
        return;
    }
    const auto job = std::make_shared<Job>();
    job->var_Command = pCommand;
    job->var_Data = pData;
    job->var_Receivers = pReceivers;
    job->var_Frame = pFrame;
    job->var_Targets.swap(var_Targets);
    // The first run goes out before any helper is woken, so that the first
    // connections have the frame as soon as when the caller writes alone.
    for (std::size_t i = 0; i < var_Run; ++i)
        job->var_Targets[i]->func_Send(pCommand, pData, pReceivers, pFrame);
    job->var_Next = var_Run;
    for (int h = 0; h < var_Helpers; ++h)
        var_Pool.start([job] { job->func_Work(); });
    job->func_Work();
    // Every run is taken: wait for the runs helpers are still writing.
    QMutexLocker locker(&job->var_Mutex);
    while (job->var_Writing.load() != 0)
        job->var_Idle.wait(&job->var_Mutex);
    locker.unlock();
    // The job keeps its list: a helper that comes late still reads its size.
    var_Targets.reserve(job->var_Targets.size());
}
