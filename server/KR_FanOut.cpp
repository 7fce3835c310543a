#include "KR_FanOut.h"

#include "KR_SocketMailbox.h"

#include <QSemaphore>

#include <algorithm>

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
    const auto sendRange = [&](std::size_t pBegin, std::size_t pEnd) {
        for (std::size_t i = pBegin; i < pEnd; ++i)
            var_Targets[i]->func_Send(pCommand, pData, pReceivers, pFrame);
    };
    const std::size_t count = var_Targets.size();
    const int slices = int(std::min<std::size_t>(std::size_t(var_Helpers) + 1, count / var_MinSlice));
    if (slices <= 1) {
        sendRange(0, count);
        var_Targets.clear();
        return;
    }
    // The helpers take the first slices and the caller the last; the caller
    // waits for the helpers before anything else is sent.
    QSemaphore done;
    const std::size_t slice = (count + std::size_t(slices) - 1) / std::size_t(slices);
    for (int s = 0; s + 1 < slices; ++s) {
        const std::size_t begin = std::size_t(s) * slice;
        const std::size_t end = std::min(count, begin + slice);
        var_Pool.start([&sendRange, &done, begin, end] {
            sendRange(begin, end);
            done.release();
        });
    }
    sendRange(std::size_t(slices - 1) * slice, count);
    done.acquire(slices - 1);
    var_Targets.clear();
}
