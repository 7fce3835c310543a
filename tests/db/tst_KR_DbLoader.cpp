#include "KR_DbTestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// scripts/db.sh migrate against scratch schemas of the test database: a
// second run changes nothing, and a schema made by the older migrations and
// then upgraded in place ends up with the same objects as a fresh one,
// keeping its data, and its accounts with the same rights. A migration of a
// running plant never takes a right away that its programs keep using, takes
// away the rights the lists no longer give, and says which accounts got
// their rights and which of the plant's accounts it could not find.
class tst_KR_DbLoader : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Db;
    QString var_Fresh;
    QString var_Old;

    static QString sourceDir() { return KR_TestDb::env("KR_SOURCE_DIR"); }
    static QString migrationsDir() { return sourceDir() + QStringLiteral("/db/migrations"); }

    // Starts "db.sh migrate" for a schema.
    static void startMigrate(QProcess& pProcess, const QString& pSchema, const QString& pMigrations = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KR_DB_NAME"), pSchema);
        if (!pMigrations.isEmpty())
            environment.insert(QStringLiteral("KR_DB_MIGRATIONS"), pMigrations);
        pProcess.setProcessEnvironment(environment);
        pProcess.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/db.sh"), QStringLiteral("migrate")});
    }

    // Runs "db.sh migrate" for a schema; returns its output (its error
    // output in pErrors), nothing on failure.
    std::optional<QString> migrate(const QString& pSchema, const QString& pMigrations = QString(), QString* pErrors = nullptr)
    {
        QProcess process;
        startMigrate(process, pSchema, pMigrations);
        const bool done = process.waitForFinished(300000);
        const QByteArray errors = process.readAllStandardError();
        if (pErrors)
            *pErrors = QString::fromUtf8(errors);
        if (!done || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            qWarning("db.sh migrate failed: %s", errors.constData());
            return std::nullopt;
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The lines of a migration's output that say what it applied.
    static QString appliedLines(const QString& pOutput)
    {
        QStringList lines;
        for (const QString& line : pOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("applied ")))
                lines << line;
        }
        return lines.join(QLatin1Char('\n'));
    }

    // Every object of a schema as lines of text, the schema's name replaced by "%1".
    QStringList snapshot(const QString& pSchema)
    {
        const QStringList statements = {
            "SELECT CONCAT_WS('|', 'column', TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_TYPE, IS_NULLABLE, "
            "COALESCE(COLUMN_DEFAULT, '<null>'), EXTRA, COALESCE(GENERATION_EXPRESSION, '')) "
            "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ?",
            "SELECT CONCAT_WS('|', 'index', TABLE_NAME, INDEX_NAME, NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME) "
            "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = ?",
            "SELECT CONCAT_WS('|', 'reference', CONSTRAINT_NAME, TABLE_NAME, REFERENCED_TABLE_NAME, UPDATE_RULE, "
            "DELETE_RULE) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = ?",
            "SELECT CONCAT_WS('|', 'routine', ROUTINE_TYPE, ROUTINE_NAME, COALESCE(DTD_IDENTIFIER, ''), "
            "ROUTINE_DEFINITION, SQL_DATA_ACCESS, SECURITY_TYPE) FROM information_schema.ROUTINES "
            "WHERE ROUTINE_SCHEMA = ?",
            "SELECT CONCAT_WS('|', 'parameter', SPECIFIC_NAME, ORDINAL_POSITION, COALESCE(PARAMETER_MODE, ''), "
            "COALESCE(PARAMETER_NAME, ''), DTD_IDENTIFIER) FROM information_schema.PARAMETERS WHERE SPECIFIC_SCHEMA = ?",
            "SELECT CONCAT_WS('|', 'view', TABLE_NAME, VIEW_DEFINITION) FROM information_schema.VIEWS "
            "WHERE TABLE_SCHEMA = ?",
            "SELECT CONCAT_WS('|', 'trigger', TRIGGER_NAME, EVENT_MANIPULATION, EVENT_OBJECT_TABLE, ACTION_TIMING, "
            "ACTION_STATEMENT) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = ?",
        };
        QStringList lines;
        for (const QString& statement : statements) {
            QSqlQuery query(var_Db);
            if (!KR_DbTest::exec(query, statement, {pSchema})) {
                qWarning("%s", qPrintable(query.lastError().text()));
                return {QStringLiteral("<failed>")};
            }
            while (query.next())
                lines << query.value(0).toString().replace(pSchema, QStringLiteral("%1"));
        }
        lines.sort();
        return lines;
    }

    QStringList applied(const QString& pSchema)
    {
        QSqlQuery query(var_Db);
        QStringList names;
        if (query.exec(QStringLiteral("SELECT name FROM `%1`.schema_migrations ORDER BY name").arg(pSchema)))
            while (query.next())
                names << query.value(0).toString();
        return names;
    }

    // The server account's rights on a schema, as lines of text.
    QStringList serverRights(const QString& pSchema) { return rightsOf(KR_TestDb::serverUser(), pSchema); }
    QStringList rightsOf(const QString& pUser, const QString& pSchema)
    {
        QSqlQuery query(var_Db);
        QStringList lines;
        if (KR_DbTest::exec(query,
                            QStringLiteral("SELECT CONCAT_WS(' ', Routine_type, LOWER(Routine_name), Proc_priv) FROM mysql.procs_priv "
                                           "WHERE User = ? AND Db = ? UNION ALL SELECT CONCAT_WS(' ', Table_name, Table_priv) "
                                           "FROM mysql.tables_priv WHERE User = ? AND Db = ?"),
                            {pUser, pSchema, pUser, pSchema}))
            while (query.next())
                lines << query.value(0).toString();
        if (KR_DbTest::exec(query, QStringLiteral("SELECT Db FROM mysql.db WHERE User = ? AND Db = ?"), {pUser, pSchema}))
            while (query.next())
                lines << QStringLiteral("schema ") + query.value(0).toString();
        lines.sort();
        return lines;
    }

    void drop(const QString& pSchema)
    {
        QSqlQuery query(var_Db);
        query.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(pSchema));
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        if (KR_TestDb::env("KR_DB_DIR").isEmpty() || sourceDir().isEmpty())
            QFAIL("KR_DB_DIR and KR_SOURCE_DIR are not set: run the tests through scripts/test.sh");
        QString error;
        var_Db = KR_TestDb::open(QStringLiteral("tst_loader"), KR_TestDb::schema(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        var_Fresh = QStringLiteral("kr_scratch_fresh_") + suffix;
        var_Old = QStringLiteral("kr_scratch_old_") + suffix;
        drop(var_Fresh);
        drop(var_Old);
    }

    void cleanupTestCase()
    {
        if (var_Db.isOpen()) {
            drop(var_Fresh);
            drop(var_Old);
        }
    }

    void secondRunChangesNothing()
    {
        const QStringList files = QDir(migrationsDir()).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        QVERIFY(migrate(var_Fresh));
        QCOMPARE(applied(var_Fresh), files);
        const QStringList objects = snapshot(var_Fresh);
        QVERIFY(objects.size() > 100);

        const std::optional<QString> second = migrate(var_Fresh);
        QVERIFY(second);
        QVERIFY2(!second->contains(QStringLiteral("applied")), qPrintable(*second));
        QCOMPARE(applied(var_Fresh), files);
        QCOMPARE(snapshot(var_Fresh), objects);
    }

    void olderSchemaUpgradedInPlace()
    {
        const QStringList files = QDir(migrationsDir()).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 2);
        QTemporaryDir older;
        QVERIFY(older.isValid());
        for (const QString& file : files.mid(0, files.size() - 1))
            QVERIFY(QFile::copy(migrationsDir() + QLatin1Char('/') + file, older.filePath(file)));

        QVERIFY(migrate(var_Old, older.path()));
        QCOMPARE(applied(var_Old), files.mid(0, files.size() - 1));
        // The server's account as an older version left it: without the
        // right on a routine that the new version's server calls.
        QVERIFY(KR_DbTest::scalar(var_Db, QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = ?"), {KR_TestDb::serverUser()})
                    .toInt() > 0);
        QSqlQuery revoke(var_Db);
        revoke.exec(QStringLiteral("REVOKE EXECUTE ON PROCEDURE `%1`.`proc_Feeder_ChangeLine` FROM '%2'@'%'")
                        .arg(var_Old, KR_TestDb::serverUser()));
        QVERIFY(!serverRights(var_Old).contains(QStringLiteral("PROCEDURE proc_feeder_changeline Execute")));
        QSqlQuery query(var_Db);
        QVERIFY2(query.exec(QStringLiteral("INSERT INTO `%1`.materials (name, sku_template) VALUES ('KEPT', 'K*')").arg(var_Old)),
                 qPrintable(query.lastError().text()));

        const std::optional<QString> upgrade = migrate(var_Old);
        QVERIFY(upgrade);
        QCOMPARE(appliedLines(*upgrade), QStringLiteral("applied migration ") + files.last());
        QCOMPARE(applied(var_Old), files);
        if (applied(var_Fresh).isEmpty())
            QVERIFY(migrate(var_Fresh));
        QCOMPARE(snapshot(var_Old), snapshot(var_Fresh));
        // The upgrade gives the accounts the rights of the new version.
        QVERIFY(serverRights(var_Old).contains(QStringLiteral("PROCEDURE proc_feeder_changeline Execute")));
        QCOMPARE(serverRights(var_Old).join(QLatin1Char('\n')), serverRights(var_Fresh).join(QLatin1Char('\n')));
        QCOMPARE(KR_DbTest::scalar(var_Db, QStringLiteral("SELECT name FROM `%1`.materials").arg(var_Old)).toString(),
                 QStringLiteral("KEPT"));
    }

    // The server keeps working while the plant's database is migrated: a
    // right that the lists keep is never taken away, not even for the time
    // between a revoke and the grant after it. The server's account calls a
    // procedure of its rights in a loop, and logs in again now and then,
    // while migrations run one after another: no call and no log-in is
    // refused.
    void migrateKeepsRightsInForce()
    {
        if (applied(var_Fresh).isEmpty())
            QVERIFY(migrate(var_Fresh));
        QVERIFY(serverRights(var_Fresh).contains(QStringLiteral("PROCEDURE proc_manifestactivity_removeuser Execute")));
        const QString connection = QStringLiteral("tst_loader_server");
        QString error;
        QSqlDatabase server =
            KR_TestDb::openAs(connection, var_Fresh, KR_TestDb::serverUser(), KR_TestDb::serverPassword(), &error);
        QVERIFY2(server.isOpen(), qPrintable(error));
        int calls = 0;
        int logins = 0;
        QStringList refused;
        for (int run = 0; run < 2; ++run) {
            QProcess process;
            startMigrate(process, var_Fresh);
            QVERIFY(process.waitForStarted());
            QElapsedTimer timer;
            timer.start();
            // A call every few milliseconds, until the migration ends.
            while (!process.waitForFinished(5) && timer.elapsed() < 240000) {
                QSqlQuery query(server);
                if (query.exec(QStringLiteral("CALL `%1`.proc_ManifestActivity_RemoveUser('nobody')").arg(var_Fresh)))
                    ++calls;
                else
                    refused << query.lastError().text();
                if (calls % 20 == 0) {
                    const QString again = QStringLiteral("tst_loader_login");
                    QSqlDatabase login = KR_TestDb::openAs(again, var_Fresh, KR_TestDb::serverUser(),
                                                           KR_TestDb::serverPassword(), &error);
                    if (login.isOpen())
                        ++logins;
                    else
                        refused << error;
                    login.close();
                    login = QSqlDatabase();
                    QSqlDatabase::removeDatabase(again);
                }
            }
            QVERIFY2(process.state() == QProcess::NotRunning, "db.sh migrate did not finish");
            QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                     process.readAllStandardError().constData());
        }
        server.close();
        server = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        QVERIFY2(refused.isEmpty(), qPrintable(QStringLiteral("%1 of %2 calls and log-ins refused, first: %3")
                                                   .arg(refused.size())
                                                   .arg(calls + logins + refused.size())
                                                   .arg(refused.value(0))));
        QVERIFY2(calls > 20 && logins > 0, qPrintable(QStringLiteral("%1 calls, %2 log-ins").arg(calls).arg(logins)));
        qInfo("%d calls and %d log-ins during two migrations, none refused", calls, logins);
    }

    // A right that the lists do not give is taken away (its own rights on the
    // table, the routine, the whole schema); the rights that they give and
    // the account's rights on another schema stay. The output names each
    // account that got its rights and each account of the plant's settings
    // that the database does not have.
    void migrateRevokesWhatTheListsDropAndNamesAccounts()
    {
        if (applied(var_Fresh).isEmpty())
            QVERIFY(migrate(var_Fresh));
        const QString server = KR_TestDb::serverUser();
        const QString absent = QStringLiteral("kr_absent_") + QString::number(QCoreApplication::applicationPid());
        QSqlQuery query(var_Db);
        QVERIFY2(query.exec(QStringLiteral("REPLACE INTO `%1`.mysql_accounts (mysql_user, pwd, profile) VALUES "
                                           "('kr_office', 'unused', 'OFFICE'), ('%2', 'unused', 'LINE')")
                                .arg(var_Fresh, absent)),
                 qPrintable(query.lastError().text()));
        QVERIFY(KR_DbTest::scalar(var_Db, QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = 'kr_office'")).toInt() > 0);
        QVERIFY(migrate(var_Fresh));
        const QStringList wanted = serverRights(var_Fresh);
        const QStringList elsewhere = serverRights(KR_TestDb::schema());
        QVERIFY(wanted.contains(QStringLiteral("slabs Select")));
        QVERIFY(!elsewhere.isEmpty());

        for (const QString& grant : {QStringLiteral("GRANT DELETE, INSERT ON `%1`.`slabs` TO '%2'@'%'"),
                                     QStringLiteral("GRANT SELECT ON `%1`.`users` TO '%2'@'%'"),
                                     QStringLiteral("GRANT EXECUTE, ALTER ROUTINE ON PROCEDURE `%1`.`proc_Order_Suspend` TO '%2'@'%'"),
                                     QStringLiteral("GRANT ALTER ROUTINE ON PROCEDURE `%1`.`proc_Feeder_ChangeLine` TO '%2'@'%'"),
                                     QStringLiteral("GRANT SELECT ON `%1`.* TO '%2'@'%'")})
            QVERIFY2(query.exec(grant.arg(var_Fresh, server)), qPrintable(query.lastError().text()));
        QVERIFY(serverRights(var_Fresh) != wanted);

        QString errors;
        const std::optional<QString> output = migrate(var_Fresh, QString(), &errors);
        QVERIFY(output);
        QCOMPARE(serverRights(var_Fresh).join(QLatin1Char('\n')), wanted.join(QLatin1Char('\n')));
        QCOMPARE(serverRights(KR_TestDb::schema()).join(QLatin1Char('\n')), elsewhere.join(QLatin1Char('\n')));
        QVERIFY(rightsOf(QStringLiteral("kr_office"), var_Fresh).contains(QStringLiteral("cutting_programs Select,Insert,Update")));
        const QString said = *output + errors;
        for (const QString& line : {QStringLiteral("rights of %1 (server)").arg(server), QStringLiteral("rights of kr_office (office)")})
            QVERIFY2(output->split(QLatin1Char('\n')).contains(line), qPrintable(said));
        QVERIFY2(errors.contains(absent + QStringLiteral("@%")) && errors.contains(QStringLiteral("not found")), qPrintable(said));
    }
};

QTEST_GUILESS_MAIN(tst_KR_DbLoader)
#include "tst_KR_DbLoader.moc"
