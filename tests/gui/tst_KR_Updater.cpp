/*
 * Tests KR_Updater's three helpers through data rows, then runs full checks against a local
 * KR_TestHttpServer that serves a JSON description of the latest version. The updater is one
 * shared instance, and each setter is keyed by the description URL, so every check uses the URL of
 * its own server. Each check names the module and the installed version for that URL, sets its
 * flags, puts a QSignalSpy on checkingFinished, calls checkForUpdates and waits for the signal.
 * Message boxes go to a handler that records "title: text" and answers Yes, so any box the updater
 * shows can be counted and read.
 */
#include "KR_MessageBox.h"
#include "KR_TestHttpServer.h"
#include "KR_Updater.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

namespace
{
// Builds the description with one "windows" entry and a fixed changelog "notes". The download URL
// and the checksum are empty unless given. A single arg() call fills %1 to %3 in one pass.
QByteArray description(const QString& pVersion, const QString& pDownload = QString(), const QString& pSha = QString())
{
    return QStringLiteral(R"({"updates":{"windows":{"latest-version":"%1","download-url":"%2","changelog":"notes","sha256":"%3"}}})")
        .arg(pVersion, pDownload, pSha)
        .toUtf8();
}
} // namespace

class tst_KR_Updater : public QObject
{
    Q_OBJECT

private:
    // The "title: text" of every box, emptied by init before each test function.
    QStringList var_Boxes;

private slots:
    void initTestCase()
    {
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes << pTitle + QStringLiteral(": ") + pText;
            // Answering Yes would accept any offered download. newerVersionIsReported relies on
            // this to show that no download is offered at all.
            return QMessageBox::Yes;
        });
    }

    void init() { var_Boxes.clear(); }

    void newer_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("newer");
        QTest::newRow("patch") << "1.0.1" << "1.0.0" << true;
        QTest::newRow("major beats minor") << "2.0.0" << "1.9.9" << true;
        // Compared as numbers: 10 > 9. As text, "1.10.0" would sort before "1.9.0".
        QTest::newRow("numbers, not text") << "1.10.0" << "1.9.0" << true;
        QTest::newRow("same") << "1.2.3" << "1.2.3" << false;
        QTest::newRow("older") << "1.2.2" << "1.2.3" << false;
        // An installed version of "Invalid" makes any readable candidate newer.
        QTest::newRow("installed unknown") << "1.0.0" << "Invalid" << true;
        QTest::newRow("empty candidate") << "" << "1.0.0" << false;
    }

    void newer()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, installed);
        QFETCH(bool, newer);
        QCOMPARE(KR_Updater::func_IsNewer(candidate, installed), newer);
    }

    void downloadAllowed_data()
    {
        // 64 'a' characters form a well-formed checksum. The rows show that only https with
        // exactly 64 hexadecimal digits is allowed.
        const QString sha(64, QLatin1Char('a'));
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("sha");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https with checksum") << "https://host/kit.deb" << sha << true;
        QTest::newRow("plain http") << "http://host/kit.deb" << sha << false;
        QTest::newRow("no checksum") << "https://host/kit.deb" << QString() << false;
        QTest::newRow("short checksum") << "https://host/kit.deb" << sha.left(63) << false;
        QTest::newRow("not hexadecimal") << "https://host/kit.deb" << QString(64, QLatin1Char('g')) << false;
        QTest::newRow("file url") << "file:///tmp/kit.deb" << sha << false;
    }

    void downloadAllowed()
    {
        QFETCH(QString, url);
        QFETCH(QString, sha);
        QFETCH(bool, allowed);
        QCOMPARE(KR_Updater::func_DownloadAllowed(QUrl(url), sha), allowed);
    }

    void checksum()
    {
        // SHA-256 of "abc".
        const QString sha = QStringLiteral("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
        QVERIFY(KR_Updater::func_ChecksumMatches("abc", sha));
        // Upper and lower case must both match.
        QVERIFY(KR_Updater::func_ChecksumMatches("abc", sha.toLower()));
        QVERIFY(!KR_Updater::func_ChecksumMatches("abd", sha));
    }

    // A newer version is reported; a plain-HTTP download is not offered and not fetched.
    void newerVersionIsReported()
    {
        KR_TestHttpServer http;
        http.set(QStringLiteral("/update.json"),
                 description(QStringLiteral("2.1.0"), http.url(QStringLiteral("/kit.deb")), QString(64, QLatin1Char('a'))));
        const QString url = http.url(QStringLiteral("/update.json"));
        KR_Updater* updater = KR_Updater::getInstance();
        // getInstance must hand out the same object on every call.
        QCOMPARE(KR_Updater::getInstance(), updater);
        updater->setModuleName(url, QStringLiteral("Korvane"));
        updater->setModuleVersion(url, QStringLiteral("2.0.5"));
        updater->setNotifyOnUpdate(url, true);
        updater->setDownloaderEnabled(url, true);
        QSignalSpy finished(updater, &KR_Updater::checkingFinished);
        QSignalSpy downloaded(updater, &KR_Updater::downloadFinished);
        updater->checkForUpdates(url);
        // checkingFinished carries the checked URL as its first argument.
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toString(), url);
        QVERIFY(updater->getUpdateAvailable(url));
        QCOMPARE(updater->getLatestVersion(url), QStringLiteral("2.1.0"));
        QCOMPARE(updater->getChangelog(url), QStringLiteral("notes"));
        // One box is expected: it reports 2.1.0 but offers no download.
        QCOMPARE(var_Boxes.size(), 1);
        QVERIFY2(var_Boxes.first().contains(QStringLiteral("2.1.0")) && !var_Boxes.first().contains(QStringLiteral("Download it now")),
                 qPrintable(var_Boxes.first()));
        // A download would have been asked for before the check's end was
        // handled: its request would be out now.
        for (const QNetworkReply* reply : updater->findChildren<QNetworkReply*>())
            QVERIFY2(reply->url().path() != QLatin1String("/kit.deb"), qPrintable(reply->url().toString()));
        // The server must have seen only the request for the description.
        QCOMPARE(http.requests(), QStringList({QStringLiteral("/update.json")}));
        QCOMPARE(downloaded.size(), 0);
    }

    void sameVersion_data()
    {
        // notifyOnFinish decides whether a box is shown when no newer version is found: none for
        // "quiet", one for "told".
        QTest::addColumn<bool>("notifyOnFinish");
        QTest::addColumn<int>("boxes");
        QTest::newRow("quiet") << false << 0;
        QTest::newRow("told") << true << 1;
    }

    void sameVersion()
    {
        QFETCH(bool, notifyOnFinish);
        QFETCH(int, boxes);
        KR_TestHttpServer http;
        http.set(QStringLiteral("/same.json"), description(QStringLiteral("1.4.0")));
        const QString url = http.url(QStringLiteral("/same.json"));
        KR_Updater* updater = KR_Updater::getInstance();
        updater->setModuleName(url, QStringLiteral("Korvane"));
        // The installed version equals the version in the description, so no update is available.
        updater->setModuleVersion(url, QStringLiteral("1.4.0"));
        updater->setNotifyOnFinish(url, notifyOnFinish);
        QSignalSpy finished(updater, &KR_Updater::checkingFinished);
        updater->checkForUpdates(url);
        QVERIFY(finished.wait(30000));
        QVERIFY(!updater->getUpdateAvailable(url));
        QCOMPARE(var_Boxes.size(), boxes);
    }
};

QTEST_MAIN(tst_KR_Updater)
#include "tst_KR_Updater.moc"
