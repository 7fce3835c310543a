/*
 * Checks, against a live test schema, what each database account may and may not do. Each row of
 * rights opens a new connection as one account and runs its statements in order. Every statement
 * but the last must succeed, and only the last one is judged as allowed or refused. initTestCase
 * opens one admin connection that stays open for the whole run. It supplies the passwords of the
 * non-server accounts and the true count of password settings, which
 * settingPasswordsOnlyForTheServer compares with what each account sees. A last test checks that a
 * wrong password opens nothing.
 */
#include "KR_DbTestUtil.h"

#include <QSqlError>
#include <QTest>

// The accounts that scripts/db.sh accounts makes: each may run what its
// programs run, and nothing else (no tables behind the views, no
// identification data, no DDL, no other schema).
class tst_KR_DbAccounts : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Admin;

    // The server account's password comes from an environment variable, with a built-in fallback.
    // Every other account's password is read through the admin connection. An unknown account
    // yields an empty string, and its open then fails the row.
    QString password(const QString& pAccount)
    {
        if (pAccount == QLatin1String("krserver"))
            return KR_TestDb::env("KR_DB_SERVER_PASSWORD", QStringLiteral("GrevTask!Mo_Depot&7153x"));
        return KR_DbTest::scalar(var_Admin, QStringLiteral("SELECT pwd FROM mysql_accounts WHERE mysql_user = ?"),
                                 {pAccount}).toString();
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        // Uses its own connection name, so the per-row connections of rights and
        // settingPasswordsOnlyForTheServer never replace it.
        var_Admin = KR_TestDb::open(QStringLiteral("tst_accounts_admin"), KR_TestDb::schema(), &error);
        QVERIFY2(var_Admin.isOpen(), qPrintable(error));
    }

    void rights_data()
    {
        QTest::addColumn<QString>("account");
        // Every statement but the last must succeed, so each row can first set up what the last
        // one needs, such as a transaction or a temporary table.
        QTest::addColumn<QStringList>("statements");  // run in order; the last one is judged
        QTest::addColumn<bool>("allowed");

        // Turns the account name into a QString, so each row reads as name, account, statements,
        // verdict.
        auto row = [](const char* pName, const char* pAccount, const QStringList& pStatements, bool pAllowed) {
            QTest::newRow(pName) << QString::fromLatin1(pAccount) << pStatements << pAllowed;
        };
        const QString s = KR_TestDb::schema();
        // One DDL probe, shared by every account that must be refused schema changes.
        const QString denyDdl = QStringLiteral("CREATE TABLE %1.kr_probe (id INT)").arg(s);

        row("server: identification", "krserver", {QStringLiteral("CALL %1.proc_get_user_by_name('office')").arg(s)}, true);
        row("server: settings", "krserver", {QStringLiteral("SELECT * FROM %1.view_server_settings").arg(s)}, true);
        // Reading the stock table directly is allowed for the server, while the write on the next
        // row is refused.
        row("server: stock table", "krserver", {QStringLiteral("SELECT sku FROM %1.slabs WHERE id = 0").arg(s)}, true);
        // The stock import writes through its procedure only.
        row("server: stock table write", "krserver", {QStringLiteral("UPDATE %1.slabs SET stock = stock WHERE id = 0").arg(s)},
            false);
        row("server: journal", "krserver",
            {QStringLiteral("CALL %1.proc_ManifestActivity_RemoveUser('nobody')").arg(s)}, true);
        // The procedure fills a temporary table, and the judged statement reads it. The account
        // therefore needs rights on the temporary table as well as on the procedure.
        row("server: feeder info", "krserver",
            {QStringLiteral("CALL %1.proc_Feeder_ProgramInfo('QZWHT20_0002')").arg(s),
             QStringLiteral("SELECT * FROM %1.`tmp_Table_Summary`").arg(s)}, true);
        // The rework import as the manifest worker runs it (left uncommitted),
        // and the summary reset with its temporary tables.
        row("server: rework import", "krserver",
            {QStringLiteral("START TRANSACTION"), QStringLiteral("CALL %1.proc_Manifest_ReworksImportBegin()").arg(s),
             QStringLiteral("INSERT INTO %1.tmp_Reworks_Import (line, manifest, `order`, part) SELECT c0, c1, c2, c3 "
                            "FROM JSON_TABLE('[[0,\"2026-01-01\",\"100240\",\"A\"]]', '$[*]' COLUMNS (c0 LONGTEXT PATH '$[0]', "
                            "c1 LONGTEXT PATH '$[1]', c2 LONGTEXT PATH '$[2]', c3 LONGTEXT PATH '$[3]')) AS staged")
                 .arg(s),
             QStringLiteral("CALL %1.proc_Manifest_ReworksImportApply()").arg(s)},
            true);
        // The reset procedure works with temporary tables, so the row checks that the server may
        // run it as a whole.
        row("server: summary reset", "krserver", {QStringLiteral("CALL %1.proc_Manifest_Reset()").arg(s)}, true);
        // A feeder move names the line, and reads where a program is (a
        // program sent twice, the repair of an interrupted move).
        row("server: feeder line", "krserver",
            {QStringLiteral("START TRANSACTION"), QStringLiteral("CALL %1.proc_Feeder_ChangeLine('QZWHT20_0002', 2)").arg(s)}, true);
        // Reads through the place view, not the tables behind it.
        row("server: program place", "krserver",
            {QStringLiteral("SELECT `location`, `line_id`, `cancelled` FROM %1.`view_nestedslabs_place` WHERE `reference` = "
                            "'QZWHT20_0002'")
                 .arg(s)},
            true);
        // A file named as a manifest whose lines could be rework lines: the
        // orders they name are looked up.
        row("server: known orders", "krserver",
            {QStringLiteral("SELECT DISTINCT `order` FROM %1.view_orders WHERE `order` IN ('100240', 'A')").arg(s)}, true);
        // The server may not read the users table, may not create or drop tables and may not reach
        // another schema.
        row("server: users table", "krserver", {QStringLiteral("SELECT * FROM %1.users").arg(s)}, false);
        row("server: ddl", "krserver", {denyDdl}, false);
        row("server: drop", "krserver", {QStringLiteral("DROP TABLE IF EXISTS %1.kr_probe").arg(s)}, false);
        row("server: other schema", "krserver", {QStringLiteral("SELECT * FROM mysql.user")}, false);

        // The temporary table is named without a schema, so it resolves in the schema the
        // connection opened on.
        row("office: holidays", "kr_office",
            {QStringLiteral("CALL %1.proc_Holiday_BankHolidays('2026-01-01','2026-12-31')").arg(s),
             QStringLiteral("SELECT * FROM tmpTable_BankHolidays")}, true);
        row("office: slab catalogue", "kr_office", {QStringLiteral("SELECT id, name FROM %1.materials").arg(s)}, true);
        row("office: feeder", "kr_office",
            {QStringLiteral("CALL %1.proc_Feeder_ChangeStatus('QZWHT20_0002', 'RELEASED')").arg(s)}, true);
        row("office: feeder view", "kr_office", {QStringLiteral("SELECT * FROM %1.view_nestedslabs_feeder").arg(s)}, true);
        // The same identification procedure that the server may call is refused to the office
        // account.
        row("office: identification", "kr_office",
            {QStringLiteral("CALL %1.proc_get_user_by_name('office')").arg(s)}, false);
        row("office: passwords", "kr_office", {QStringLiteral("SELECT * FROM %1.mysql_accounts").arg(s)}, false);
        row("office: journal table", "kr_office", {QStringLiteral("DELETE FROM %1.manifest_activity").arg(s)}, false);
        row("office: ddl", "kr_office", {denyDdl}, false);

        row("line: slab stock", "kr_line", {QStringLiteral("SELECT * FROM %1.view_slabs_stock").arg(s)}, true);
        row("line: program info", "kr_line",
            {QStringLiteral("CALL %1.proc_Statistic_ProgramInfo('QZWHT20_0002')").arg(s),
             QStringLiteral("SELECT * FROM %1.`tmpTable_SlabsInfo`").arg(s)}, true);
        // The line account reads stock through view_slabs_stock but not through the base table.
        row("line: slabs table", "kr_line", {QStringLiteral("SELECT * FROM %1.slabs").arg(s)}, false);
        // The date lies ahead, and the check in rights makes sure the refusal comes from missing
        // rights, not from the procedure rejecting its arguments.
        row("line: holidays", "kr_line",
            {QStringLiteral("CALL %1.proc_Holiday_SetHoliday_Approved('1001', '2030-01-02')").arg(s)}, false);
        row("cnc: layers", "kr_cnc", {QStringLiteral("SELECT * FROM %1.view_machining_layers").arg(s)}, true);
        row("cnc: scanner", "kr_cnc",
            {QStringLiteral("CALL %1.proc_Scanner_OrderInfo('100240', 'A', 'Chloe Machine')").arg(s),
             QStringLiteral("SELECT * FROM tmpTable_OrderInfoData")}, true);
        row("office: order info", "kr_office",
            {QStringLiteral("CALL %1.proc_OrderInfo(CURDATE(), '100240', NULL)").arg(s),
             QStringLiteral("SELECT * FROM tmpTable_Orders")}, true);
        // Stored functions inside a SELECT need their own execute right, which these two rows
        // check.
        row("office: slab check", "kr_office", {QStringLiteral("SELECT %1.func_CheckSlabID('X_1')").arg(s)}, true);
        row("office: standing slab of a part", "kr_office",
            {QStringLiteral("SELECT %1.func_PartStandingSlab(CURDATE(), '100240', 'A')").arg(s)}, true);
        // The nesting save writes a slab's program as an upsert, which reads the
        // row it updates (left uncommitted: the connection closes after it).
        row("office: slab program upsert", "kr_office",
            {QStringLiteral("START TRANSACTION"),
             QStringLiteral("INSERT INTO %1.cutting_programs(`reference`, `manifests`, `priority`, `content`, "
                            "`latest_manifest`) VALUES ('KR_PROBE_0001', '', 0, '', NULL) ON DUPLICATE KEY UPDATE "
                            "`manifests` = '', `priority` = 0, `content` = '', `latest_manifest` = NULL")
                 .arg(s)},
            true);
        // The cnc account may read layers and order info but not the manifest summary.
        row("cnc: manifests", "kr_cnc", {QStringLiteral("SELECT * FROM %1.view_manifest_summary").arg(s)}, false);
        row("info: tap holes", "kr_info", {QStringLiteral("SELECT * FROM %1.view_tapholediameters").arg(s)}, true);
    }

    // Each row opens the account afresh, runs the setup statements, then compares the outcome of
    // the last statement with the expected verdict.
    void rights()
    {
        QFETCH(QString, account);
        QFETCH(QStringList, statements);
        QFETCH(bool, allowed);

        QString error;
        QSqlDatabase db = KR_DbTest::openAs(QStringLiteral("tst_accounts"), account, password(account), &error);
        QVERIFY2(db.isOpen(), qPrintable(error));
        {
            // The query lives in its own block so that it is gone before the connection is closed.
            QSqlQuery query(db);
            // A failing setup statement stops the row and reports the server's message.
            for (int i = 0; i < statements.size() - 1; ++i)
                QVERIFY2(query.exec(statements.at(i)), qPrintable(query.lastError().text()));
            const bool done = query.exec(statements.last());
            QVERIFY2(done == allowed, qPrintable(query.lastError().text()));
            // Error 1644 is what MySQL reports when a procedure raises its own error. Excluding it
            // means a refused row failed for lack of rights, not because a procedure turned down
            // its arguments.
            if (!allowed)
                QVERIFY2(query.lastError().nativeErrorCode() != QLatin1String("1644"), "refused by a procedure, not by rights");
        }
        // Closing the connection ends any transaction the row left open without a commit, so probe
        // writes are rolled back.
        db.close();
    }

    // Storage passwords among the module settings reach the server only.
    void settingPasswordsOnlyForTheServer_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("seen");
        QTest::newRow("server") << "krserver" << true;
        QTest::newRow("office") << "kr_office" << false;
        QTest::newRow("line") << "kr_line" << false;
        QTest::newRow("cnc") << "kr_cnc" << false;
    }
    void settingPasswordsOnlyForTheServer()
    {
        QFETCH(QString, account);
        QFETCH(bool, seen);
        // The first arg() fills %1 with the schema. '%/Password' contains no numbered marker, so
        // it survives, and %2 is left for LIKE or NOT LIKE.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1.view_module_settings WHERE `KEY` %2 '%/Password'")
                                .arg(KR_TestDb::schema());
        const int secrets = KR_DbTest::scalar(var_Admin, sql.arg(QStringLiteral("LIKE"))).toInt();
        // The admin count must be above zero, or a zero seen by the other accounts would prove
        // nothing.
        QVERIFY(secrets > 0);
        QString error;
        QSqlDatabase db = KR_DbTest::openAs(QStringLiteral("tst_accounts_secret"), account, password(account), &error);
        QVERIFY2(db.isOpen(), qPrintable(error));
        // The server sees every password setting, and every other account sees none of them.
        QCOMPARE(KR_DbTest::scalar(db, sql.arg(QStringLiteral("LIKE"))).toInt(), seen ? secrets : 0);
        // The other settings stay visible, so a zero above comes from filtering, not from an empty
        // view.
        QVERIFY(KR_DbTest::scalar(db, sql.arg(QStringLiteral("NOT LIKE"))).toInt() > 100);
        db.close();
    }

    // Opening kr_office with a wrong password must leave the connection closed.
    void wrongPasswordRefused()
    {
        QString error;
        QSqlDatabase db = KR_DbTest::openAs(QStringLiteral("tst_accounts_wrong"), QStringLiteral("kr_office"),
                                            QStringLiteral("not the password"), &error);
        QVERIFY(!db.isOpen());
    }
};

// A plain QCoreApplication is enough, since these tests use no widgets.
QTEST_GUILESS_MAIN(tst_KR_DbAccounts)
#include "tst_KR_DbAccounts.moc"
