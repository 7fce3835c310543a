#ifndef KR_GUITESTKIT_H
#define KR_GUITESTKIT_H

// Helpers of the GUI program tests: the programs' settings files beside a
// server run, a program run as a process with its output read line by line,
// and the program's log.

#include "KR_ServerTestKit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

namespace KR_GuiTestKit
{
inline void writeText(const QString& pPath, const QString& pText)
{
    QDir().mkpath(QFileInfo(pPath).absolutePath());
    QFile file(pPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(pText.toUtf8());
}

// The program's ini file in the instance's settings folder.
inline void writeProgramIni(const QString& pSettingsFolder, const QString& pFileName, quint16 pServerPort,
                            const QString& pExtra = QString())
{
    writeText(pSettingsFolder + QLatin1Char('/') + pFileName,
              QStringLiteral("[KR_SERVER]\nIP=127.0.0.1\nPort=%1\n[STYLE]\nSTYLE_NAME=default\n%2")
                  .arg(pServerPort)
                  .arg(pExtra));
}

// The lines of the newest log file in a folder whose name starts with pPrefix,
// without time and level.
inline QStringList logTexts(const QString& pFolder, const QString& pPrefix)
{
    QStringList texts;
    const QStringList files = QDir(pFolder).entryList({pPrefix + QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return texts;
    QFile file(pFolder + QLatin1Char('/') + files.last());
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    static const QRegularExpression pattern(
        QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] \\d\\d-\\d\\d-\\d{4} (INF |WRN |CRT |DBG |FTL )(.{8}): (.*)$"));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const auto match = pattern.match(QString::fromUtf8(raw));
        if (match.hasMatch())
            texts << match.captured(3);
    }
    return texts;
}

// A GUI program (or the test driver) run as a process.
class ProgramRun
{
public:
    ~ProgramRun() { kill(); }

    bool start(const QString& pProgram, const QStringList& pArguments, const QProcessEnvironment& pEnvironment)
    {
        var_Process.setProcessEnvironment(pEnvironment);
        var_Process.start(pProgram, pArguments);
        return var_Process.waitForStarted(10000);
    }

    // Waits for an output line matching the pattern (lines already seen count).
    QString waitForLine(const QRegularExpression& pPattern, int pTimeout = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            readLines();
            for (int i = var_Checked; i < var_Lines.size(); ++i) {
                if (pPattern.match(var_Lines.at(i)).hasMatch()) {
                    var_Checked = i + 1;
                    return var_Lines.at(i);
                }
            }
            if (timer.elapsed() > pTimeout || var_Process.state() == QProcess::NotRunning)
                return QString();
            var_Process.waitForReadyRead(50);
        }
    }

    void send(const QByteArray& pCommand)
    {
        var_Process.write(pCommand + '\n');
        var_Process.waitForBytesWritten(5000);
    }

    int waitFinished(int pTimeout = 30000)
    {
        if (var_Process.state() != QProcess::NotRunning && !var_Process.waitForFinished(pTimeout))
            return -1;
        readLines();
        return var_Process.exitStatus() == QProcess::NormalExit ? var_Process.exitCode() : -1;
    }

    bool isRunning() const { return var_Process.state() == QProcess::Running; }
    // Sends a POSIX signal to the program (SIGTERM, as a service manager stops it).
    void signal(int pSignal) const
    {
        if (var_Process.processId() > 0)
            ::kill(static_cast<pid_t>(var_Process.processId()), pSignal);
    }
    QStringList lines()
    {
        readLines();
        return var_Lines;
    }
    QString errorText()
    {
        var_Error += QString::fromUtf8(var_Process.readAllStandardError());
        return var_Error;
    }
    QString outputText()
    {
        readLines();
        return var_Lines.join(QLatin1Char('\n'));
    }

    void kill()
    {
        if (var_Process.state() != QProcess::NotRunning) {
            var_Process.kill();
            var_Process.waitForFinished(10000);
        }
    }

private:
    void readLines()
    {
        var_Pending += var_Process.readAllStandardOutput();
        int end;
        while ((end = var_Pending.indexOf('\n')) >= 0) {
            var_Lines << QString::fromUtf8(var_Pending.left(end));
            var_Pending.remove(0, end + 1);
        }
        var_Error += QString::fromUtf8(var_Process.readAllStandardError());
    }

    QProcess var_Process;
    QByteArray var_Pending;
    QStringList var_Lines;
    QString var_Error;
    int var_Checked = 0;
};
} // namespace KR_GuiTestKit

#endif // KR_GUITESTKIT_H
