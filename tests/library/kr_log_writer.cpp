// Logs from several threads at every level into the file given, the way the
// programs do: kr_log_writer <file> <threads> <messages per thread> [fatal]
#include "KR_Logging.h"
#include "KR_Static.h"

#include <QCoreApplication>
#include <QThread>

#include <vector>

// Exits with 2 when fewer than three arguments follow the program name, and with 3 when the file
// cannot be opened for appending. The handler is installed only after the file is open. With
// fatal, one info line is logged before qFatal ends the process, so a caller can check what
// reached the file.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    KR_Static::var_LogFile = std::make_unique<QFile>(args.at(1));
    if (!KR_Static::var_LogFile->open(QIODevice::Append | QIODevice::Text))
        return 3;
    qInstallMessageHandler(KR_Static::func_MessageHandler);

    if (args.size() > 4 && args.at(4) == QLatin1String("fatal")) {
        qCInfo(logInfo).noquote() << "before fatal";
        qFatal("fatal end");
    }

    const int threads = args.at(2).toInt();
    const int messages = args.at(3).toInt();
    std::vector<QThread*> workers;
    // Each thread writes one line per level per message, tagged with its index, so a caller can
    // count the lines for each thread and level.
    for (int t = 0; t < threads; ++t) {
        workers.push_back(QThread::create([t, messages]() {
            for (int i = 0; i < messages; ++i) {
                qCDebug(logDebug).noquote() << "thread" << t << "debug" << i;
                qCInfo(logInfo).noquote() << "thread" << t << "info" << i;
                qCWarning(logWarning).noquote() << "thread" << t << "warning" << i;
                qCCritical(logCritical).noquote() << "thread" << t << "critical" << i;
            }
        }));
        workers.back()->start();
    }
    for (QThread* worker : workers) {
        worker->wait();
        delete worker;
    }
    // Logged only after every thread has been joined and deleted.
    qCInfo(logInfo).noquote() << "";
    return 0;
}
