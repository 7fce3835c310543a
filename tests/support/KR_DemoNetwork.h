#ifndef KR_DEMONETWORK_H
#define KR_DEMONETWORK_H

#include <QProcess>
#include <QString>
#include <QStringList>

namespace KR_DemoNetwork
{
// Writes the demo plant's network folders, the module's settings file and the
// server's folder with scripts/demo-network.sh, as the demo does. Empty when
// done, else what went wrong (the script's own error output).
inline QString write(const QString& pNetwork, const QString& pModuleIni, const QString& pServerFolder)
{
    QProcess demo;
    demo.start(QStringLiteral("bash"), {qEnvironmentVariable("KR_SOURCE_DIR") + QStringLiteral("/scripts/demo-network.sh"),
                                        pNetwork, pModuleIni, pServerFolder});
    if (!demo.waitForFinished(60000))
        return QStringLiteral("scripts/demo-network.sh did not finish: ") + demo.errorString();
    if (demo.exitStatus() != QProcess::NormalExit || demo.exitCode() != 0)
        return QStringLiteral("scripts/demo-network.sh failed: ") + QString::fromLocal8Bit(demo.readAllStandardError());
    return QString();
}
} // namespace KR_DemoNetwork

#endif // KR_DEMONETWORK_H
