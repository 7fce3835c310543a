/*
 * Checks KR_OutsideFile, which looks at and reads one named file inside a given folder on a helper
 * thread with a time-out. Look gives a Stamp of the file, and Read gives its bytes and a Stamp.
 * Both refuse FIFOs, folders, names and links that leave the folder, missing files and files over
 * the size limit, with the same error text. func_HasSettled compares two stamps against a debounce
 * time, and func_MaxBytes turns a setting in megabytes into bytes. The last two cases hold helpers
 * on a locked mutex to check how calls that do not come back are counted per folder, and how they
 * keep their file out.
 */
#include "KR_OutsideFile.h"
#include "KR_TestFiles.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <mutex>

#include <sys/stat.h>

class tst_KR_OutsideFile : public QObject
{
    Q_OBJECT

private slots:
    // The folder "in" holds the file read; "in/f.csv" holds its own name.
    void read_data()
    {
        // KR_TestFiles::makeTree makes the entries under a temporary root; the rows write a link
        // as "in/l->f.csv" and a folder with a trailing slash.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<QString>("refusal"); // empty: read

        const QStringList file{QStringLiteral("in/f.csv")};
        QTest::newRow("regular file") << file << "f.csv" << qint64(100) << QString();
        QTest::newRow("link to a file of the folder") << QStringList{file.first(), "in/l->f.csv"} << "l"
                                                      << qint64(100) << QString();
        QTest::newRow("FIFO") << file << "fifo" << qint64(100) << "it is a FIFO";
        QTest::newRow("link to /dev/zero") << QStringList{"in/zero->/dev/zero"} << "zero" << qint64(100)
                                           << "links out of its folder";
        QTest::newRow("link to a FIFO") << QStringList{"in/l->fifo"} << "l" << qint64(100) << "which is a FIFO";
        QTest::newRow("link out of the folder") << QStringList{"other/x.csv", "in/l->../other/x.csv"} << "l"
                                                << qint64(100) << "links out of its folder";
        QTest::newRow("name in a sub-folder") << QStringList{"in/sub/x.csv"} << "sub/x.csv" << qint64(100)
                                              << "outside its folder";
        QTest::newRow("name climbing out") << QStringList{"other/x.csv", "in/"} << "../other/x.csv" << qint64(100)
                                           << "outside its folder";
        QTest::newRow("folder") << QStringList{"in/d/"} << "d" << qint64(100) << "it is a folder";
        QTest::newRow("dangling link") << QStringList{"in/l->gone.csv"} << "l" << qint64(100) << "links to nothing";
        QTest::newRow("missing") << QStringList{"in/"} << "f.csv" << qint64(100) << "doesn't exist";
        // f.csv holds the 8 bytes of "in/f.csv": a limit of 7 refuses it and a limit of 8 reads
        // it, so the limit is inclusive.
        QTest::newRow("too big") << file << "f.csv" << qint64(7) << "8 bytes, more than the limit of 7 bytes";
        QTest::newRow("at the limit") << file << "f.csv" << qint64(8) << QString();
    }

    void read()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, name);
        QFETCH(qint64, maxBytes);
        QFETCH(QString, refusal);
        QTemporaryDir root;
        QVERIFY(KR_TestFiles::makeTree(root.path(), entries));
        // The FIFO is made in every row after the tree, so the links to "fifo" find it; opening it
        // to read would block with no writer.
        QVERIFY(::mkfifo(QFile::encodeName(root.filePath(QStringLiteral("in/fifo"))).constData(), 0600) == 0);

        const KR_OutsideFile file(root.filePath(QStringLiteral("in")), name, maxBytes);
        QString lookError;
        KR_OutsideFile::Stamp stamp;
        // Look succeeds exactly when the row expects a read.
        QCOMPARE(file.func_Look(&stamp, &lookError), refusal.isEmpty());

        QElapsedTimer clock;
        clock.start();
        // Filled beforehand, so a refusal must clear it.
        QByteArray bytes("stale");
        QString error;
        KR_OutsideFile::Stamp readStamp;
        const bool read = file.func_Read(&bytes, &error, &readStamp);
        // Never waits on the file: well inside the helper's time-out.
        QVERIFY(clock.elapsed() < KR_OutsideFile::var_DefaultTimeoutMs / 2);
        if (refusal.isEmpty()) {
            QVERIFY2(read, qPrintable(error));
            QCOMPARE(bytes, QByteArray("in/f.csv"));
            // The stamp from the read names the same file as the one from the look.
            QVERIFY(readStamp.func_SameFile(stamp));
        } else {
            QVERIFY(!read);
            QVERIFY(bytes.isEmpty());
            QVERIFY2(error.contains(refusal), qPrintable(error));
            // Look and Read refuse with the same text.
            QCOMPARE(lookError, error);
        }
    }

    void settled_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<qint64>("debounceMs");
        QTest::addColumn<bool>("settled");
        // Unchanged and no debounce, so the file has settled.
        QTest::newRow("unchanged") << "none" << qint64(0) << true;
        // The stamps match, but 60 s of debounce have not passed, so it has not settled.
        QTest::newRow("unchanged, debounce not over") << "none" << qint64(60000) << false;
        QTest::newRow("grown") << "append" << qint64(0) << false;
        QTest::newRow("same size, newer time") << "touch" << qint64(0) << false;
        QTest::newRow("gone") << "remove" << qint64(0) << false;
    }

    void settled()
    {
        QFETCH(QString, change);
        QFETCH(qint64, debounceMs);
        QFETCH(bool, settled);
        QTemporaryDir root;
        QVERIFY(KR_TestFiles::makeTree(root.path(), {QStringLiteral("in/f.csv")}));
        const QString path = root.filePath(QStringLiteral("in/f.csv"));
        const KR_OutsideFile file(root.filePath(QStringLiteral("in")), QStringLiteral("f.csv"));
        KR_OutsideFile::Stamp earlier;
        QString error;
        QVERIFY(file.func_Look(&earlier, &error));

        QFile edit(path);
        if (change == QLatin1String("append")) {
            QVERIFY(edit.open(QIODevice::Append));
            QCOMPARE(edit.write("x"), qint64(1));
            edit.close();
        } else if (change == QLatin1String("touch")) {
            QVERIFY(edit.open(QIODevice::ReadWrite));
            // The modification time moves one second on; the size stays the same.
            QVERIFY(edit.setFileTime(edit.fileTime(QFileDevice::FileModificationTime).addSecs(1),
                                     QFileDevice::FileModificationTime));
            edit.close();
        } else if (change == QLatin1String("remove")) {
            QVERIFY(edit.remove());
        }
        KR_OutsideFile::Stamp now;
        // After a remove the look fails; its result is not checked, and the stamp it leaves must
        // not count as settled.
        file.func_Look(&now, &error);
        QCOMPARE(KR_OutsideFile::func_HasSettled(earlier, now, debounceMs), settled);
    }

    void maxBytes_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<qint64>("bytes");
        const qint64 fallback = KR_OutsideFile::var_DefaultMaxBytes;
        QTest::newRow("missing") << QString() << fallback;
        QTest::newRow("not a number") << "big" << fallback;
        QTest::newRow("zero") << "0" << fallback;
        QTest::newRow("negative") << "-3" << fallback;
        // The setting is trimmed and read in megabytes: 5 gives 5 * 1024 * 1024 = 5242880 bytes. A
        // missing setting, a non-number, zero and a negative value all fall back to the default.
        QTest::newRow("megabytes") << " 5 " << qint64(5) * 1024 * 1024;
    }

    void maxBytes()
    {
        QFETCH(QString, setting);
        QFETCH(qint64, bytes);
        QCOMPARE(KR_OutsideFile::func_MaxBytes(setting), bytes);
    }

    // Looks that hang (a share that does not answer) leave at most
    // var_MaxHelpers helpers of their folder behind: the next look there is
    // refused at once without a thread of its own; other folders go on, and
    // the folder is looked at again once its helpers came back.
    void hungLooksAreBounded()
    {
        const QString hung = QStringLiteral("/hung/share");
        std::mutex gate;
        // The test holds the gate, so each helper that takes it waits until the unlock below.
        std::unique_lock<std::mutex> closed(gate);
        std::atomic<int> started{0};
        QString error;
        for (int i = 0; i < KR_OutsideFile::var_MaxHelpers; ++i) {
            // Each call times out after 20 ms and leaves its helper waiting on the gate.
            QVERIFY(!KR_OutsideFile::func_RunBounded(
                hung, [&gate, &started] { ++started; const std::lock_guard<std::mutex> wait(gate); }, 20, &error));
            QVERIFY2(error.contains(QLatin1String("did not answer within 20 ms")), qPrintable(error));
        }
        // Every helper of the folder is still running.
        QCOMPARE(KR_OutsideFile::func_RunningHelpers(hung), KR_OutsideFile::var_MaxHelpers);

        bool ran = false;
        // The cap is reached, so the call is refused at once and the work is not run.
        QVERIFY(!KR_OutsideFile::func_RunBounded(hung, [&ran] { ran = true; }, 5000, &error));
        QVERIFY2(error.contains(QLatin1String("earlier looks in its folder have not come back")), qPrintable(error));
        QVERIFY(!ran);
        // The cap is per folder, so another folder's call runs.
        QVERIFY(KR_OutsideFile::func_RunBounded(QStringLiteral("/other"), [&ran] { ran = true; }, 5000, &error));
        QVERIFY(ran);

        closed.unlock();
        QTRY_COMPARE_WITH_TIMEOUT(KR_OutsideFile::func_RunningHelpers(hung), 0, 10000);
        // Only the capped number of helpers ever started, so the refused call made no thread.
        QCOMPARE(started.load(), KR_OutsideFile::var_MaxHelpers);
        ran = false;
        // With its helpers back, the folder takes calls again.
        QVERIFY(KR_OutsideFile::func_RunBounded(hung, [&ran] { ran = true; }, 5000, &error));
        QVERIFY(ran);
    }

    // A call on a file that does not come back keeps the file out: looks at
    // it do not answer at once, without a helper of their own, and say that
    // the file did not answer, unlike a file that is refused; once the call
    // has come back the file is looked at again.
    void callOutOnAFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Creates an empty f.csv.
        QFile(dir.filePath(QStringLiteral("f.csv"))).open(QIODevice::WriteOnly);
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600) == 0);
        // A time-out that two answers given at once stay well within, also on a busy machine.
        const KR_OutsideFile file(dir.path(), QStringLiteral("f.csv"), 100, 1000);
        std::mutex gate;
        std::unique_lock<std::mutex> closed(gate);
        QString error;
        // The call waits on the gate past the time-out, and the file is marked out.
        QVERIFY(!file.func_Call([&gate] { const std::lock_guard<std::mutex> wait(gate); }, &error));
        QVERIFY2(error.contains(QLatin1String("did not answer within 1000 ms")), qPrintable(error));
        QVERIFY(KR_OutsideFile::func_IsOut(file.func_Path()));

        KR_OutsideFile::Stamp stamp;
        KR_OutsideFile::Failure failure = KR_OutsideFile::FAILURE_NONE;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!file.func_Look(&stamp, &error, &failure));
        QCOMPARE(failure, KR_OutsideFile::FAILURE_UNANSWERED);
        QVERIFY2(error.contains(QLatin1String("An earlier look at the file has not come back")), qPrintable(error));
        QByteArray bytes;
        QVERIFY(!file.func_Read(&bytes, &error, nullptr, &failure));
        QCOMPARE(failure, KR_OutsideFile::FAILURE_UNANSWERED);
        // Both answered well under the 1000 ms time-out, so neither waited on a helper.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        // Only the stuck call's helper is running; the look and the read started none.
        QCOMPARE(KR_OutsideFile::func_RunningHelpers(dir.path()), 1);

        // Another file of the folder is looked at, and refused for what it is.
        QVERIFY(!KR_OutsideFile(dir.path(), QStringLiteral("fifo"), 100, 5000).func_Look(&stamp, &error, &failure));
        // The folder itself is not out: the FIFO gets a refusal, not an unanswered failure.
        QCOMPARE(failure, KR_OutsideFile::FAILURE_REFUSED);

        closed.unlock();
        // Once the gate opens, the call returns and the file is let back in.
        QTRY_VERIFY_WITH_TIMEOUT(!KR_OutsideFile::func_IsOut(file.func_Path()), 10000);
        QVERIFY2(file.func_Look(&stamp, &error, &failure), qPrintable(error));
        QCOMPARE(failure, KR_OutsideFile::FAILURE_NONE);
        QTRY_COMPARE_WITH_TIMEOUT(KR_OutsideFile::func_RunningHelpers(dir.path()), 0, 10000);
    }
};

QTEST_GUILESS_MAIN(tst_KR_OutsideFile)
#include "tst_KR_OutsideFile.moc"
