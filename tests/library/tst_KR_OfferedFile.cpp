#include "KR_OfferedFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace
{
bool writeFile(const QString& pPath, const QByteArray& pBytes, QIODevice::OpenMode pMode = QIODevice::WriteOnly)
{
    QFile file(pPath);
    return file.open(pMode) && file.write(pBytes) == pBytes.size();
}
// Waits until the file system stamps a change later than pPath's change
// time: its clock ticks coarsely, and a rewrite within the same tick would
// carry the same time.
bool waitForNextChangeTime(const QString& pPath)
{
    const QDateTime changed = QFileInfo(pPath).metadataChangeTime();
    const QString probe = pPath + QStringLiteral(".probe");
    const bool passed = QTest::qWaitFor(
        [&] { return writeFile(probe, "p") && QFileInfo(probe).metadataChangeTime() > changed; }, 10000);
    QFile::remove(probe);
    return passed;
}
} // namespace

// A file offered to a peer is read for it as it was offered, or not at all.
class tst_KR_OfferedFile : public QObject
{
    Q_OBJECT

private slots:
    void readAsOffered_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("sent");
        QTest::newRow("unchanged") << "none" << true;
        QTest::newRow("grown, a frame appended") << "append" << false;
        QTest::newRow("shrunk") << "truncate" << false;
        QTest::newRow("written over, same size") << "overwrite" << false;
        QTest::newRow("written over, old time put back") << "overwrite, old time" << false;
        QTest::newRow("replaced under its name") << "replace" << true;
        QTest::newRow("removed") << "remove" << true;
        QTest::newRow("renamed away") << "rename" << true;
        QTest::newRow("rights changed") << "chmod" << true;
    }

    // Between the offer and the read the file is changed in place, renamed,
    // given other rights, or another file takes its name: the offered bytes,
    // or none.
    void readAsOffered()
    {
        QFETCH(QString, change);
        QFETCH(bool, sent);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("L1.pdf"));
        const QByteArray offered = "%PDF-1.4 " + QByteArray(991, 'L');
        // Written well before the offer, as a layout on the share is.
        const QDateTime written = QDateTime::currentDateTime().addSecs(-3600);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(offered), offered.size());
            QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        }

        KR_OfferedFile file(path);
        QVERIFY(file.func_Open());
        QCOMPARE(file.func_OfferedSize(), qint64(1000));

        if (change == QLatin1String("append")) {
            QVERIFY(writeFile(path, "#1010#injected;" + QByteArray(501, 'P'), QIODevice::Append));
        } else if (change == QLatin1String("truncate")) {
            QVERIFY(QFile::resize(path, 400));
        } else if (change == QLatin1String("overwrite")) {
            QVERIFY(writeFile(path, QByteArray(1000, 'N')));
        } else if (change == QLatin1String("overwrite, old time")) {
            QVERIFY(waitForNextChangeTime(path));
            QFile over(path);
            QVERIFY(over.open(QIODevice::WriteOnly));
            QCOMPARE(over.write(QByteArray(1000, 'N')), qint64(1000));
            QVERIFY(over.setFileTime(written, QFileDevice::FileModificationTime));
        } else if (change == QLatin1String("remove")) {
            QVERIFY(QFile::remove(path));
        } else if (change == QLatin1String("replace")) {
            QVERIFY(writeFile(path + QStringLiteral(".new"), QByteArray(1516, 'R')));
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(path + QStringLiteral(".new"), path));
        } else if (change == QLatin1String("rename") || change == QLatin1String("chmod")) {
            // Later than the offer by the file system's clock, as an
            // exporter's archiving or chmod minutes after the save is.
            QVERIFY(waitForNextChangeTime(path));
            if (change == QLatin1String("rename")) {
                QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("archive")));
                QVERIFY(QFile::rename(path, folder.filePath(QStringLiteral("archive/L1.done.pdf"))));
            } else {
                QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
            }
        }

        QByteArray bytes("left over");
        QString error;
        QVERIFY2(file.func_ReadOffered(bytes, error) == sent, qPrintable(error));
        if (sent) {
            QVERIFY(bytes == offered);
            QVERIFY(error.isEmpty());
            // A second read (the peer asked again) gives the same.
            QVERIFY(file.func_ReadOffered(bytes, error));
            QVERIFY(bytes == offered);
        } else {
            QVERIFY(bytes.isEmpty());
            QVERIFY(!error.isEmpty());
        }
    }

    void missingFileNotOpened()
    {
        QTemporaryDir folder;
        KR_OfferedFile file(folder.filePath(QStringLiteral("none.pdf")));
        QVERIFY(!file.func_Open());
        QVERIFY(!file.errorString().isEmpty());
        QByteArray bytes;
        QString error;
        QVERIFY(!file.func_ReadOffered(bytes, error));
    }
};

QTEST_GUILESS_MAIN(tst_KR_OfferedFile)
#include "tst_KR_OfferedFile.moc"
