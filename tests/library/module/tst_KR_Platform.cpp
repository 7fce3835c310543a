#include "KR_TestFiles.h"
#include "KR_Platform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using KR_TestFiles::readFile;

// The platform layer on Linux: no keep-awake, the shell-script mount and
// outside programs started with an argument list.
class tst_KR_Platform : public QObject
{
    Q_OBJECT

private slots:
    void keepAwakeIsNotOfferedHere()
    {
        QVERIFY(!KR_Platform::func_SetKeepAwake(true));
        QVERIFY(!KR_Platform::func_KeepAwakeActive());
        QVERIFY(KR_Platform::func_SetKeepAwake(false));
        QVERIFY(!KR_Platform::func_KeepAwakeActive());
    }

    void withoutScriptNothingIsMounted()
    {
        QTemporaryDir dir;
        QCOMPARE(KR_Platform::func_MountScriptName(), QStringLiteral("KR_MountDisk.sh"));
        QVERIFY(!KR_Platform::func_StartMountScript(dir.path(), dir.path()));
        // A folder of that name is no script either.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("KR_MountDisk.sh")));
        QVERIFY(!KR_Platform::func_StartMountScript(dir.path(), dir.path()));
    }

    // The script runs in the given working folder, also without its execute
    // bit, and the call does not wait for it: the script waits (up to a
    // minute) for a file that the test writes only once the call is back.
    void mountScriptRunsInTheWorkingFolder()
    {
        QTemporaryDir data;
        QTemporaryDir work;
        const QString marker = data.filePath(QStringLiteral("mounted.txt"));
        const QString go = data.filePath(QStringLiteral("go"));
        QVERIFY(KR_TestFiles::writeScript(KR_Platform::func_MountScriptPath(data.path()),
                    "i=0; while [ ! -e '" + go.toUtf8() + "' ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n"
                    "pwd > '" + marker.toUtf8() + "'\necho noise\necho error >&2\n"));
        QFile::setPermissions(KR_Platform::func_MountScriptPath(data.path()), QFile::ReadOwner | QFile::WriteOwner);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(KR_Platform::func_StartMountScript(data.path(), work.path()));
        QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(KR_TestFiles::writeFile(go, "go"));
        QTRY_COMPARE_WITH_TIMEOUT(readFile(marker).trimmed(), QDir(work.path()).canonicalPath().toUtf8(), 30000);
    }

    void openerProgramFromTheSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("program");
        QTest::newRow("empty") << "" << "xdg-open";
        QTest::newRow("blanks") << "   " << "xdg-open";
        QTest::newRow("named") << "  thunar " << "thunar";
    }
    void openerProgramFromTheSetting()
    {
        QFETCH(QString, setting);
        QFETCH(QString, program);
        QCOMPARE(KR_Platform::func_OpenerProgram(setting), program);
    }

    // The path reaches the program as one argument, untouched by any shell.
    void openWithPassesOneArgumentUnchanged()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("args.txt"));
        const QString program = dir.filePath(QStringLiteral("viewer.sh"));
        QVERIFY(KR_TestFiles::writeScript(program, "printf '%s|%s' \"$#\" \"$1\" > '" + out.toUtf8() + "'\n"));
        const QString path = dir.filePath(QStringLiteral("Order 12; $(touch pwned) `id` & |x"));
        QVERIFY(KR_Platform::func_OpenWith(program, path));
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(readFile(out)), QStringLiteral("1|") + path, 30000);
        QVERIFY(!QFile::exists(QStringLiteral("pwned")));
        QVERIFY(!KR_Platform::func_OpenWith(QString(), path));
        QVERIFY(!KR_Platform::func_OpenWith(dir.filePath(QStringLiteral("missing-program")), path));
    }
};

QTEST_GUILESS_MAIN(tst_KR_Platform)
#include "tst_KR_Platform.moc"
