#include "KR_SignalPipe.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
int var_PipeFds[2] = {-1, -1};

void func_Handler(int pSignal, siginfo_t* pInfo, void*)
{
    const int savedErrno = errno;
    const bool fromProcess = pInfo && (pInfo->si_code == SI_USER || pInfo->si_code == SI_QUEUE);
    if ((pSignal == SIGILL || pSignal == SIGABRT) && !fromProcess) {
        // A real fault or abort(): let the default action end the process.
        ::signal(pSignal, SIG_DFL);
        errno = savedErrno;
        return;
    }
    const unsigned char byte = static_cast<unsigned char>(pSignal);
    if (var_PipeFds[1] >= 0) {
        const ssize_t written = ::write(var_PipeFds[1], &byte, 1);
        (void)written; // a full pipe already holds a pending signal
    }
    errno = savedErrno;
}
} // namespace

KR_SignalPipe::KR_SignalPipe(QObject* pParent) : QObject(pParent)
{
}

KR_SignalPipe::~KR_SignalPipe()
{
    // The pipe goes with the process: a termination request arriving while
    // the process is already leaving is moot, and must not turn an orderly
    // exit into a killed one. Faults keep their default action.
    for (int number : std::as_const(var_Signals))
        ::signal(number, (number == SIGINT || number == SIGTERM) ? SIG_IGN : SIG_DFL);
}

bool KR_SignalPipe::func_Install(const QList<int>& pSignals)
{
    if (var_PipeFds[0] < 0) {
        if (::pipe2(var_PipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
            return false;
    }
    if (!var_Notifier) {
        var_Notifier = new QSocketNotifier(var_PipeFds[0], QSocketNotifier::Read, this);
        connect(var_Notifier, &QSocketNotifier::activated, this, &KR_SignalPipe::slot_ReadPipe);
    }
    bool ok = true;
    for (int number : pSignals) {
        struct sigaction action = {};
        action.sa_sigaction = &func_Handler;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        if (::sigaction(number, &action, nullptr) != 0)
            ok = false;
        else
            var_Signals << number;
    }
    return ok;
}

void KR_SignalPipe::slot_ReadPipe()
{
    unsigned char buffer[64];
    for (;;) {
        const ssize_t count = ::read(var_PipeFds[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        for (ssize_t i = 0; i < count; ++i)
            emit signal_Received(buffer[i]);
    }
}
