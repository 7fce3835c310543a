#include "KR_DbTestUtil.h"
#include "KR_ServerTestKit.h"

using namespace KR_ServerTestKit;

// scripts/db.sh migrate on the schema of a running plant: the server goes on
// reserving parts for nesting while the migration drops and creates again
// the procedure it calls. Not one reservation is refused for want of a
// right; the only call that may fail is one in the instant between the
// file's DROP and its CREATE, when the procedure does not exist.
class tst_KR_DbLiveMigration : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Db;
    QString var_Schema;
    ServerRun var_Run;
    QTemporaryDir var_Older;

    static QString migrationsDir() { return sourceDir() + QStringLiteral("/db/migrations"); }

    // Starts scripts/db.sh with a command for the test's schema.
    void startScript(QProcess& pProcess, const QString& pCommand, const QString& pMigrations = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KR_DB_NAME"), var_Schema);
        if (!pMigrations.isEmpty())
            environment.insert(QStringLiteral("KR_DB_MIGRATIONS"), pMigrations);
        pProcess.setProcessEnvironment(environment);
        pProcess.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/db.sh"), pCommand});
    }

    bool exec(const QString& pSql, const QVariantList& pValues = {})
    {
        QSqlQuery query(var_Db);
        if (KR_DbTest::exec(query, pSql, pValues))
            return true;
        qWarning("%s: %s", qPrintable(pSql), qPrintable(query.lastError().text()));
        return false;
    }

    // The server's lines about a manifest job that failed, from line pFrom on.
    QStringList failedJobs(int pFrom) const
    {
        QStringList lines;
        for (const LogLine& line : var_Run.log().mid(pFrom)) {
            if (line.text.startsWith(QLatin1String("Manifest job save failed"))
                || line.text.startsWith(QLatin1String("Manifest job record failed")))
                lines << line.text;
        }
        return lines;
    }

    // Sends one nesting request and reads up to the journal reload that ends
    // its handling; the answer of a reservation goes to pAnswer. False when
    // the handling did not end in time.
    static bool request(TestPeer& pPeer, const QByteArray& pData, std::optional<QByteArray>* pAnswer)
    {
        if (!pPeer.send(1005, pData))
            return false;
        pAnswer->reset();
        for (;;) {
            const std::optional<Frame> frame = pPeer.next(30000);
            if (!frame)
                return false;
            if (frame->command == 1005)
                *pAnswer = frame->data;
            else if (frame->command == 1040)
                return true;
        }
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        if (KR_TestDb::env("KR_DB_DIR").isEmpty() || sourceDir().isEmpty())
            QFAIL("KR_DB_DIR and KR_SOURCE_DIR are not set: run the tests through scripts/test.sh");
        QString error;
        var_Db = KR_TestDb::open(QStringLiteral("tst_live_migration"), KR_TestDb::schema(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
        var_Schema = uniqueName(QStringLiteral("kr_scratch_live_"));
        exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(var_Schema));
    }

    void cleanupTestCase()
    {
        if (var_Run.isRunning()) {
            var_Run.signal(SIGTERM);
            var_Run.waitFinished();
        }
        if (var_Db.isOpen())
            exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(var_Schema));
    }

    void reservationsServedThroughTheMigration()
    {
        // The plant one migration behind: every file before the last one that
        // creates the reservation procedure again, and the demo plant.
        const QStringList files = QDir(migrationsDir()).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        int last = -1;
        for (int i = 0; i < files.size(); ++i) {
            QFile file(migrationsDir() + QLatin1Char('/') + files.at(i));
            QVERIFY(file.open(QIODevice::ReadOnly));
            if (file.readAll().contains("CREATE PROCEDURE proc_ManifestActivity_Add_Nesting"))
                last = i;
        }
        QVERIFY2(last > 0, "no migration creates the reservation procedure again");
        QVERIFY(var_Older.isValid());
        for (const QString& file : files.mid(0, last))
            QVERIFY(QFile::copy(migrationsDir() + QLatin1Char('/') + file, var_Older.filePath(file)));
        {
            QProcess demo;
            startScript(demo, QStringLiteral("demo"), var_Older.path());
            QVERIFY(demo.waitForFinished(300000));
            QVERIFY2(demo.exitStatus() == QProcess::NormalExit && demo.exitCode() == 0, demo.readAllStandardError().constData());
        }

        // An instance of the test's own on a free port, the demo's office
        // user in it, and an order with one part to reserve.
        const QString instance = uniqueName(QStringLiteral("lm"));
        const QString schema = QStringLiteral("`%1`.").arg(var_Schema);
        QVERIFY(exec(QStringLiteral("INSERT INTO %1instances (name, listen_ip, listen_port, description) VALUES (?, '127.0.0.1', ?, 'test')")
                         .arg(schema),
                     {instance, freePort()}));
        QVERIFY(exec(QStringLiteral("INSERT INTO %1instance_modules (instance, ord, module_name, database_name) VALUES (?, 1, 'TovikQuenlow', ?)")
                         .arg(schema),
                     {instance, var_Schema}));
        QVERIFY(exec(QStringLiteral("INSERT INTO %1user_instances (user_name, instance) VALUES ('office', ?)").arg(schema), {instance}));
        QVERIFY(exec(QStringLiteral("INSERT INTO %1user_modules (user_name, instance, ord, module_name, database_name) "
                                    "VALUES ('office', ?, 1, 'TovikQuenlow', ?)")
                         .arg(schema),
                     {instance, var_Schema}));
        QVERIFY(exec(QStringLiteral("INSERT INTO %1orders (manifest, `order`, type, minix_colours, status, removed) "
                                    "SELECT MAX(manifest), '900001', 'KITCHEN', 'ARCTIC WHITE', 'PLANNED', 0 FROM %1manifests")
                         .arg(schema)));
        QVERIFY(exec(QStringLiteral("INSERT INTO %1order_parts (order_id, part, type, sku, lenght, width, thick) "
                                    "SELECT id, 'A', 'WORKTOP', 'QZWHT20', 1000, 600, 20 FROM %1orders WHERE `order` = '900001'")
                         .arg(schema)));
        const QString manifest =
            KR_DbTest::scalar(var_Db, QStringLiteral("SELECT DATE_FORMAT(manifest, '%Y-%m-%d') FROM %1orders WHERE `order` = '900001'").arg(schema))
                .toString();
        QVERIFY(!manifest.isEmpty());
        const QByteArray part = QStringLiteral("%1?900001,A").arg(manifest).toUtf8();

        var_Run.instance = instance;
        var_Run.database = var_Schema;
        var_Run.writeFiles();
        QVERIFY(var_Run.start());
        QVERIFY2(var_Run.waitListening() > 0, qPrintable(var_Run.logText()));
        TestPeer office;
        const std::optional<Frame> accepted = office.login(var_Run.port, instance, QStringLiteral("office"));
        QVERIFY(accepted && accepted->command == 2);

        // Reserved and released once before: the request is served.
        std::optional<QByteArray> answer;
        QVERIFY(request(office, part + "|1", &answer));
        QCOMPARE(answer.value_or("<none>"), part);
        QVERIFY(request(office, part + "|0", &answer));
        QVERIFY2(failedJobs(0).isEmpty(), qPrintable(failedJobs(0).join(QLatin1Char('\n'))));

        // Reserve, release, reserve, ... while the migration runs, and a few
        // times after it.
        const int logAt = var_Run.log().size();
        QProcess migration;
        startScript(migration, QStringLiteral("migrate"));
        QVERIFY(migration.waitForStarted());
        int reservations = 0;
        int during = 0;
        int missing = 0;
        int after = 0;
        QElapsedTimer timer;
        timer.start();
        while (after < 10) {
            QVERIFY2(timer.elapsed() < 300000, "the migration did not end within 300 s");
            // (The process's end is noticed only when asked.)
            migration.waitForFinished(0);
            const bool running = migration.state() != QProcess::NotRunning;
            QVERIFY2(request(office, part + "|1", &answer), "a reservation was not handled within 30 s");
            ++reservations;
            if (!answer)
                ++missing;
            else
                QCOMPARE(*answer, part);
            QVERIFY2(request(office, part + "|0", &answer), "a release was not handled within 30 s");
            if (running)
                ++during;
            else
                ++after;
        }
        QVERIFY2(migration.exitStatus() == QProcess::NormalExit && migration.exitCode() == 0,
                 migration.readAllStandardError().constData());
        QVERIFY2(migration.readAllStandardOutput().contains("applied migration " + files.at(last).toUtf8()), "the migration was not applied");

        // A request that failed did so only where the procedure did not exist.
        const QStringList failed = failedJobs(logAt);
        for (const QString& line : failed)
            QVERIFY2(line.contains(QLatin1String("does not exist")), qPrintable(failed.join(QLatin1Char('\n'))));
        QVERIFY2(missing <= failed.size(), qPrintable(QStringLiteral("%1 reservations unanswered, %2 failures logged").arg(missing).arg(failed.size())));
        QVERIFY2(during > 10, qPrintable(QStringLiteral("only %1 reservations while the migration ran").arg(during)));
        qInfo("%d reservations, %d while the migration ran, %d failed where the procedure did not exist", reservations, during,
              int(failed.size()));
    }
};

QTEST_GUILESS_MAIN(tst_KR_DbLiveMigration)
#include "tst_KR_DbLiveMigration.moc"
