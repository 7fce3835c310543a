#include "KR_InstanceGuard.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include "KR_Registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The registry stand-in and the single-instance guard.
class tst_KR_Registry : public QObject
{
    Q_OBJECT

private:
    static void writeText(const QString& pPath, const QByteArray& pText)
    {
        QFile file(pPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pText);
    }

private slots:
    void cleanup() { qunsetenv("KORVANE_REGISTRY"); }

    // Values as an installer writes them by hand, subkeys in listed order.
    void readsTheIniNamedByTheEnvironment()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("registry.ini"));
        writeText(path, "[General]\n"
                        "Version=2.10.7\n"
                        "Qt Version=6.4.2\n"
                        "AppDataPath=C:\\\\ProgramData\\\\Korvane\n"
                        "Comma Path=/srv/plant,north/data\n"
                        "[Section_B]\nInstances=demo, north\nVersionCheckURL=https://example.invalid/b.json\n"
                        "[Other]\nInstances=x\n"
                        "[Section_A]\nInstances=south\n");
        qputenv("KORVANE_REGISTRY", path.toLocal8Bit());
        const KR_Registry registry;
        QCOMPARE(registry.func_Location(), path);
        QCOMPARE(registry.func_Text(QStringLiteral("Version")), QStringLiteral("2.10.7"));
        QCOMPARE(registry.func_Text(QStringLiteral("Qt Version")), QStringLiteral("6.4.2"));
        QCOMPARE(registry.func_Text(QStringLiteral("AppDataPath")), QStringLiteral("C:\\ProgramData\\Korvane"));
        QCOMPARE(registry.func_Text(QStringLiteral("Comma Path")), QStringLiteral("/srv/plant,north/data"));
        QCOMPARE(registry.func_Text(QStringLiteral("Section_B/Instances")), QStringLiteral("demo,north"));
        QCOMPARE(registry.func_ChildGroups(), (QStringList{"Other", "Section_A", "Section_B"}));
        QCOMPARE(registry.func_ChildKeys(QStringLiteral("Section_B")), (QStringList{"Instances", "VersionCheckURL"}));
        QCOMPARE(registry.func_Value(QStringLiteral("Section_B/Instances")).toStringList(), (QStringList{"demo", "north"}));
        QVERIFY(!registry.func_Contains(QStringLiteral("Missing")));
        QCOMPARE(registry.func_Value(QStringLiteral("Missing"), 7).toInt(), 7);
    }

    void defaultsBesideTheProgram()
    {
        qunsetenv("KORVANE_REGISTRY");
        QCOMPARE(KR_Registry::func_IniPath(), QCoreApplication::applicationDirPath() + QStringLiteral("/Korvane_Registry.ini"));
        const KR_Registry registry; // a missing file reads as empty
        QVERIFY(registry.func_Text(QStringLiteral("Version")).isEmpty() || QFile::exists(KR_Registry::func_IniPath()));
    }

    // One holder at a time; a second guard of the same keys is refused until
    // the first lets go.
    void guardRefusesASecondHolder()
    {
        const QString memory = QStringLiteral("KR_Server_guard%1_Memory").arg(QCoreApplication::applicationPid());
        const QString sema = QStringLiteral("KR_Server_guard%1_Sema").arg(QCoreApplication::applicationPid());
        KR_InstanceGuard first(sema, memory);
        QVERIFY(first.func_Acquire());
        QVERIFY(first.func_IsHeld());
        {
            KR_InstanceGuard second(sema, memory);
            QVERIFY(!second.func_Acquire());
            QVERIFY(!second.func_IsHeld());
            KR_InstanceGuard other(sema, memory + QStringLiteral("_other"));
            QVERIFY(other.func_Acquire());
        }
        first.func_Release();
        KR_InstanceGuard third(sema, memory);
        QVERIFY(third.func_Acquire());
    }

    // Names with separators stay one file in the user's private lock folder.
    void lockFileName()
    {
        const QString path = KR_InstanceGuard::func_LockFilePath(QStringLiteral("KR_Server_a/../b c_Memory"));
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(KR_InstanceGuard::func_LockFolder()).absoluteFilePath());
        QVERIFY(!QFileInfo(path).fileName().contains(QLatin1Char('/')));
        QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("KR_Server_a")));
    }

    // The lock folder is the user's own and nobody else may write it; a
    // folder of that name that others can write is not used.
    void lockFolderIsPrivate()
    {
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmp = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        const auto restore = qScopeGuard([&] {
            if (runtime.isNull())
                qunsetenv("XDG_RUNTIME_DIR");
            else
                qputenv("XDG_RUNTIME_DIR", runtime);
            if (tmp.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmp);
        });
        const QString folder = KR_InstanceGuard::func_LockFolder();
        QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(temporary.path()).absoluteFilePath());
        QCOMPARE(QFile::permissions(folder) & (QFileDevice::WriteGroup | QFileDevice::WriteOther | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        const QString memory = QStringLiteral("KR_Server_private_Memory");
        {
            KR_InstanceGuard guard(QStringLiteral("sema"), memory);
            QVERIFY(guard.func_Acquire());
            QVERIFY(QFileInfo(KR_InstanceGuard::func_LockFilePath(memory)).absolutePath() == QFileInfo(folder).absoluteFilePath());
        }
        // Opened up to others (as another user's planted folder would be): refused.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::WriteOther | QFileDevice::ExeOther));
        QVERIFY(KR_InstanceGuard::func_LockFolder().isEmpty());
        QVERIFY(!KR_InstanceGuard(QStringLiteral("sema"), memory).func_Acquire());
    }

    // The kernel releases the lock of a holder that is killed.
    void killedHolderReleases()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
            QSKIP("the flock program is not installed");
        const QString memory = QStringLiteral("KR_Server_killed%1_Memory").arg(QCoreApplication::applicationPid());
        const QString path = KR_InstanceGuard::func_LockFilePath(memory);
        QProcess holder;
        // The shell takes the lock on its own descriptor and becomes the
        // sleeper; it says so once the flock program, which shares the
        // descriptor for a moment, has gone.
        holder.start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"), QStringLiteral("exec 9>\"$0\"; flock -n 9 && echo locked && exec sleep 60"), path});
        QVERIFY(holder.waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += holder.readAllStandardOutput()).contains("locked"), 30000);
        KR_InstanceGuard guard(QStringLiteral("sema"), memory);
        QVERIFY(!KR_InstanceGuard(QStringLiteral("sema"), memory).func_Acquire());
        holder.kill();
        QVERIFY(holder.waitForFinished());
        QVERIFY(guard.func_Acquire());
    }
};

QTEST_GUILESS_MAIN(tst_KR_Registry)
#include "tst_KR_Registry.moc"
