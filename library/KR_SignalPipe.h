#ifndef KR_SIGNALPIPE_H
#define KR_SIGNALPIPE_H

#include "KR_Library_global.h"

#include <QObject>

class QSocketNotifier;

// Turns POSIX signals into a Qt signal of the main thread. The handler only
// writes the signal number into a pipe (async-signal-safe); a socket notifier
// in the event loop reads it and emits signal_Received.
class KR_LIBRARY_EXPORT KR_SignalPipe : public QObject
{
    Q_OBJECT

public:
    explicit KR_SignalPipe(QObject* pParent = nullptr);
    ~KR_SignalPipe() override;

    // Installs the handler for each signal. SIGILL and SIGABRT only count
    // when another process sends them; raised by a fault or by abort() they
    // keep their default action.
    bool func_Install(const QList<int>& pSignals);

signals:
    void signal_Received(int pSignal);

private slots:
    void slot_ReadPipe();

private:
    QSocketNotifier* var_Notifier = nullptr;
    QList<int> var_Signals;
};

#endif // KR_SIGNALPIPE_H
