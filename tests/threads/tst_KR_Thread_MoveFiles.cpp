#include "KR_Thread_MoveFiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace
{
// A mover whose copies back into a source folder fail.
class MoverWithoutPutBack : public KR_Thread_MoveFiles
{
public:
    using KR_Thread_MoveFiles::KR_Thread_MoveFiles;
    QString var_SourceFolder;

protected:
    bool func_CopyChecked(const QString& pSource, const QString& pFolder, QString& pError) override
    {
        if (QDir(pFolder) == QDir(var_SourceFolder)) {
            pError = QStringLiteral("no way back");
            return false;
        }
        return KR_Thread_MoveFiles::func_CopyChecked(pSource, pFolder, pError);
    }
};
} // namespace

// The file mover: files reach the destination or stay where they were, or,
// when even that fails, in a temporary folder that is kept and reported.
class tst_KR_Thread_MoveFiles : public QObject
{
    Q_OBJECT

    static void write(const QString& pPath, const QByteArray& pContent)
    {
        QDir().mkpath(QFileInfo(pPath).path());
        QFile file(pPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pContent);
    }

    static QByteArray read(const QString& pPath)
    {
        QFile file(pPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    void moves_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("destination"); // relative; "-" empty text; "file/sub" under a file
        QTest::addColumn<bool>("putBackFails");
        QTest::addColumn<QList<bool>>("moved");
        QTest::addColumn<bool>("finished");
        QTest::newRow("empty list") << QStringList() << "dest" << false << QList<bool>() << true;
        QTest::newRow("move and replace") << QStringList{"a.pgm", "b.pgm"} << "dest" << false << QList<bool>{true, true} << true;
        QTest::newRow("empty destination") << QStringList{"a.pgm"} << "-" << false << QList<bool>{false} << true;
        QTest::newRow("copy fails") << QStringList{"a.pgm", "b.pgm"} << "file/sub" << false << QList<bool>{false, false}
                                    << true;
        // The source is deleted only after the destination copy is whole:
        // nothing needs putting back.
        QTest::newRow("put-back fails") << QStringList{"a.pgm"} << "file/sub" << true << QList<bool>{false} << true;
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
        write(dir.filePath(QStringLiteral("dest/b.pgm")), "old b");
        write(dir.filePath(QStringLiteral("file")), "a file, not a folder");
        QList<QString> files;
        for (const QString& name : names) {
            write(source + QLatin1Char('/') + name, "content of " + name.toUtf8());
            files.append(source + QLatin1Char('/') + name);
        }
        const QString target = destination == QLatin1String("-") ? QString() : dir.filePath(destination);

        KR_Thread_MoveFiles* worker = nullptr;
        if (putBackFails) {
            auto* mover = new MoverWithoutPutBack(QStringLiteral("Mover"), files, target);
            mover->var_SourceFolder = source;
            worker = mover;
        } else {
            worker = new KR_Thread_MoveFiles(QStringLiteral("Mover"), files, target);
        }
        QSignalSpy started(worker, &KR_Thread_MoveFiles::signal_MovingStarted);
        QSignalSpy each(worker, &KR_Thread_MoveFiles::signal_MovedFile);
        QSignalSpy end(worker, &KR_Thread_MoveFiles::signal_MovingFinished);
        QThread* thread = KR_ThreadBase::func_CreateStartThread(worker);
        QSignalSpy threadGone(thread, &QObject::destroyed);
        worker->moveToThread(thread);
        thread->start();
        QVERIFY(threadGone.wait(10000));

        QCOMPARE(started.count(), 1);
        QCOMPARE(end.count(), 1);
        QCOMPARE(end.first().at(0).toBool(), finished);
        QCOMPARE(each.count(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const QString name = names.at(i);
            QCOMPARE(each.at(i).at(0).toString(), name);
            QCOMPARE(each.at(i).at(1).toBool(), moved.at(i));
            const QByteArray content = "content of " + name.toUtf8();
            if (moved.at(i)) {
                QCOMPARE(each.at(i).at(2).toString(), QString());
                QCOMPARE(read(target + QLatin1Char('/') + name), content);
                QVERIFY(!QFileInfo::exists(source + QLatin1Char('/') + name));
            } else {
                QVERIFY(!each.at(i).at(2).toString().isEmpty());
                QCOMPARE(read(source + QLatin1Char('/') + name), content);
            }
        }
        if (destination == QLatin1String("-"))
            QCOMPARE(each.first().at(2).toString(), QStringLiteral("No where to copy. Empty target path."));
        QCOMPARE(end.first().at(1).toString(), QString());
        QCOMPARE(read(dir.filePath(QStringLiteral("file"))), QByteArray("a file, not a folder"));
    }
};

QTEST_GUILESS_MAIN(tst_KR_Thread_MoveFiles)
#include "tst_KR_Thread_MoveFiles.moc"
