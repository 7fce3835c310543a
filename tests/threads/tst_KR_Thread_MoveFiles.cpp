/*
 * Tests a file-moving worker by running it in a thread of its own and reading its started,
 * per-file and finished signals through spies, then checking where every file's content ended up.
 * One data-driven test covers ordinary moves, an empty target, a target under a plain file and a
 * target that is the source folder itself. Another test makes one file of a folder undeletable so
 * the folder's delete stops part-way. A subclass can refuse copies back into the source folder,
 * and an RAII helper holds a file undeletable for its lifetime. Each test builds its tree in a
 * temporary directory.
 */
#include "KR_Thread_MoveFiles.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <unistd.h>

namespace
{
// A mover whose copies back into a source folder fail.
class MoverWithoutPutBack : public KR_Thread_MoveFiles
{
public:
    using KR_Thread_MoveFiles::KR_Thread_MoveFiles;
    // The folder into which copies are refused; newMover sets it after construction and before the
    // worker runs.
    QString var_SourceFolder;

protected:
    // Refuses any copy whose destination is the source folder or lies below it, reporting the
    // reason through pError; every other copy goes to the base class.
    bool func_CopyChecked(const QString& pSource, const QString& pFolder, QString& pError) override
    {
        // Appending '/' before cleanPath normalises trailing slashes and "..", so "source/" and
        // "dest/../source" compare alike.
        if (QDir::cleanPath(pFolder + QLatin1Char('/')).startsWith(QDir::cleanPath(var_SourceFolder))) {
            pError = QStringLiteral("no way back");
            return false;
        }
        return KR_Thread_MoveFiles::func_CopyChecked(pSource, pFolder, pError);
    }
};

// A file that cannot be deleted while this lives: immutable for root, in a
// read-only folder for anyone else.
class Undeletable
{
public:
    // Root ignores permission bits, so for root the file is made immutable with chattr +i. For
    // anyone else, the containing folder loses its write permission, which stops entries being
    // removed from it. var_Ok records whether either step worked.
    explicit Undeletable(const QString& pFile) : var_File(pFile), var_Folder(QFileInfo(pFile).path())
    {
        if (geteuid() == 0) {
            var_Ok = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), var_File}) == 0;
        } else {
            // The folder's permissions are saved so the destructor can give them back.
            var_Permissions = QFile::permissions(var_Folder);
            var_Ok = QFile::setPermissions(var_Folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
    }
    // Undoes the lock so the temporary directory can be removed afterwards.
    ~Undeletable()
    {
        // When setup failed there is nothing to undo.
        if (!var_Ok)
            return;
        if (geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), var_File});
        else
            QFile::setPermissions(var_Folder, var_Permissions);
    }
    bool var_Ok = false;

private:
    QString var_File;
    QString var_Folder;
    // Set and read only on the non-root path.
    QFileDevice::Permissions var_Permissions;
};
} // namespace

// The file mover: files reach the destination or stay where they were, or,
// when even that fails, in a temporary folder that is kept and reported.
class tst_KR_Thread_MoveFiles : public QObject
{
    Q_OBJECT

    static void write(const QString& pPath, const QByteArray& pContent)
    {
        // Creates any missing parent folders first.
        QDir().mkpath(QFileInfo(pPath).path());
        QFile file(pPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pContent);
    }

    static QByteArray read(const QString& pPath)
    {
        QFile file(pPath);
        // A missing file reads as "<missing>" rather than as empty, so a comparison against
        // expected content fails with a readable value.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // A mover; with pNoWayBack, one whose copies into that folder fail.
    static KR_Thread_MoveFiles* newMover(QList<QString>& pFiles, const QString& pTarget, const QString& pNoWayBack)
    {
        // An empty pNoWayBack gives the plain mover.
        if (pNoWayBack.isEmpty())
            return new KR_Thread_MoveFiles(QStringLiteral("Mover"), pFiles, pTarget);
        auto* mover = new MoverWithoutPutBack(QStringLiteral("Mover"), pFiles, pTarget);
        mover->var_SourceFolder = pNoWayBack;
        return mover;
    }

    // Runs the worker in its thread until the thread is gone.
    static void runToEnd(KR_Thread_MoveFiles* pWorker)
    {
        // The test treats the thread object's destruction as the end of the run and waits up to 30
        // s for it.
        QThread* thread = KR_ThreadBase::func_CreateStartThread(pWorker);
        QSignalSpy threadGone(thread, &QObject::destroyed);
        // The worker is moved before the thread starts, so its slots run in that thread.
        pWorker->moveToThread(thread);
        thread->start();
        QVERIFY(threadGone.wait(30000));
    }

    static QString keptFolder(const QString& pMessage)
    {
        // Returns the folder named between braces after "It is kept in", or an empty string when
        // the message has no such phrase. failedDelete uses this to tell a put-back from a kept
        // copy.
        return QRegularExpression(QStringLiteral("It is kept in \\{(.*)\\}")).match(pMessage).captured(1);
    }

private slots:
    void moves_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("destination"); // relative; "-" empty text; "file/sub" under a file
        QTest::addColumn<bool>("putBackFails");
        // One flag per name, in order: whether that file's per-file signal reports it as moved.
        QTest::addColumn<QList<bool>>("moved");
        QTest::addColumn<bool>("finished");
        // With no files, no per-file signal is emitted, yet the run still finishes successfully.
        QTest::newRow("empty list") << QStringList() << "dest" << false << QList<bool>() << true;
        QTest::newRow("move and replace") << QStringList{"a.pgm", "b.pgm"} << "dest" << false << QList<bool>{true, true} << true;
        // "-" is turned into an empty target path further down.
        QTest::newRow("empty destination") << QStringList{"a.pgm"} << "-" << false << QList<bool>{false} << true;
        // "file/sub" lies under a regular file, so the destination folder cannot exist and every
        // copy fails.
        QTest::newRow("copy fails") << QStringList{"a.pgm", "b.pgm"} << "file/sub" << false << QList<bool>{false, false}
                                    << true;
        // The source is deleted only after the destination copy is whole:
        // nothing needs putting back.
        QTest::newRow("put-back fails") << QStringList{"a.pgm"} << "file/sub" << true << QList<bool>{false} << true;
        // A file asked into its own folder stays there, whole, and is named.
        QTest::newRow("own folder") << QStringList{"a.pgm", "b.pgm"} << "source" << false << QList<bool>{false, false}
                                    << true;
        // Normalises to the source folder and must be recognised as it.
        QTest::newRow("own folder, other spelling")
            << QStringList{"a.pgm"} << "dest/../source/" << false << QList<bool>{false} << true;
    }
    void moves()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, destination);
        QFETCH(bool, putBackFails);
        QFETCH(QList<bool>, moved);
        QFETCH(bool, finished);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("source"));
        // An existing dest/b.pgm with other content lets "move and replace" check that it is
        // overwritten.
        write(dir.filePath(QStringLiteral("dest/b.pgm")), "old b");
        // The regular file that blocks "file/sub"; the test checks at the end that it stays
        // untouched.
        write(dir.filePath(QStringLiteral("file")), "a file, not a folder");
        QList<QString> files;
        for (const QString& name : names) {
            write(source + QLatin1Char('/') + name, "content of " + name.toUtf8());
            files.append(source + QLatin1Char('/') + name);
        }
        // For example, "dest" becomes <tmp>/dest and "-" becomes an empty QString.
        const QString target = destination == QLatin1String("-") ? QString() : dir.filePath(destination);

        // With putBackFails, copies back into the source folder are refused.
        KR_Thread_MoveFiles* worker = newMover(files, target, putBackFails ? source : QString());
        // The spies are attached before the run; QSignalSpy records emissions directly, even when
        // they come from the worker's thread.
        QSignalSpy started(worker, &KR_Thread_MoveFiles::signal_MovingStarted);
        QSignalSpy each(worker, &KR_Thread_MoveFiles::signal_MovedFile);
        QSignalSpy end(worker, &KR_Thread_MoveFiles::signal_MovingFinished);
        runToEnd(worker);

        QCOMPARE(started.count(), 1);
        QCOMPARE(end.count(), 1);
        // The finished signal carries a success flag followed by a message, and the message must
        // be empty.
        QCOMPARE(end.first().at(0).toBool(), finished);
        QCOMPARE(each.count(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const QString name = names.at(i);
            // Each per-file signal carries the file name, whether it moved, and a message.
            QCOMPARE(each.at(i).at(0).toString(), name);
            QCOMPARE(each.at(i).at(1).toBool(), moved.at(i));
            const QByteArray content = "content of " + name.toUtf8();
            if (moved.at(i)) {
                QCOMPARE(each.at(i).at(2).toString(), QString());
                QCOMPARE(read(target + QLatin1Char('/') + name), content);
                QVERIFY(!QFileInfo::exists(source + QLatin1Char('/') + name));
            } else {
                // A file that did not move must come with a reason and keep its original content
                // in the source folder.
                QVERIFY(!each.at(i).at(2).toString().isEmpty());
                QCOMPARE(read(source + QLatin1Char('/') + name), content);
            }
        }
        if (destination == QLatin1String("-"))
            QCOMPARE(each.first().at(2).toString(), QStringLiteral("No where to copy. Empty target path."));
        if (destination.contains(QLatin1String("source")))
            QVERIFY2(each.first().at(2).toString().contains(QLatin1String("it stays where it is")),
                     qPrintable(each.first().at(2).toString()));
        QCOMPARE(end.first().at(1).toString(), QString());
        // Even failed copies under "file/sub" must leave the blocking file unchanged.
        QCOMPARE(read(dir.filePath(QStringLiteral("file"))), QByteArray("a file, not a folder"));
    }

    // A folder whose delete stops part-way: the files it took come back
    // from the copy and the new copy goes; when they cannot come back, the
    // whole copy stays in the destination and is named.
    void failedDelete_data()
    {
        QTest::addColumn<bool>("putBackFails");
        QTest::newRow("put back") << false;
        QTest::newRow("put-back fails") << true;
    }
    void failedDelete()
    {
        QFETCH(bool, putBackFails);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("source"));
        const QString program = source + QStringLiteral("/prog");
        // Three files, one of them in a subfolder. Locking keep/x.zpl lets the folder's delete
        // remove some files before it stops.
        const QStringList names{QStringLiteral("a.pgm"), QStringLiteral("b.csv"), QStringLiteral("keep/x.zpl")};
        for (const QString& name : names)
            write(program + QLatin1Char('/') + name, name.toUtf8());
        // The lock lasts until the end of the test, so the tree is restored only after all checks.
        Undeletable stays(program + QStringLiteral("/keep/x.zpl"));
        if (!stays.var_Ok)
            QSKIP("No file can be made undeletable here.");
        // The whole program folder is a single entry of the list.
        QList<QString> files{program};
        const QString target = dir.filePath(QStringLiteral("dest"));
        KR_Thread_MoveFiles* worker = newMover(files, target, putBackFails ? source : QString());
        QSignalSpy each(worker, &KR_Thread_MoveFiles::signal_MovedFile);
        QSignalSpy end(worker, &KR_Thread_MoveFiles::signal_MovingFinished);
        runToEnd(worker);

        QCOMPARE(each.count(), 1);
        QCOMPARE(each.first().at(1).toBool(), false);
        QCOMPARE(end.count(), 1);
        const QString kept = keptFolder(each.first().at(2).toString());
        // A kept folder is named only when the files cannot be put back.
        QCOMPARE(kept.isEmpty(), !putBackFails);
        // The copy in the destination survives only when the put-back fails.
        QCOMPARE(QFileInfo::exists(target + QStringLiteral("/prog")), putBackFails);
        for (const QString& name : names) {
            // Every file keeps its original content, either back in the program folder or in the
            // kept folder.
            const QString folder = putBackFails ? kept : program;
            QCOMPARE(read(folder + QLatin1Char('/') + name), name.toUtf8());
        }
    }
};

// Runs under a QCoreApplication, whose event loop the spies' waits need.
QTEST_GUILESS_MAIN(tst_KR_Thread_MoveFiles)
#include "tst_KR_Thread_MoveFiles.moc"
