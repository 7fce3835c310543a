/*
 * A data-driven Qt test that checks stored procedures refuse bad calls. refusal_data() builds one
 * row per case: setup statements, a CALL whose "%1" stands for the schema, the values to bind, and
 * the exact error text expected. refusal() runs each row on the single connection opened in
 * initTestCase(). The rows rely on rows the test schema already holds, such as orders 100240,
 * 100250 and slab QZWHT20_0002, so each row's expected message follows from that data and from its
 * own setup.
 */
#include "KR_DbTestUtil.h"

#include <QSqlError>
#include <QTest>

// Every refusal of a procedure reaches the client as native error 1644 with
// its exact "MyError_<n>" text. Each row runs in a rolled-back transaction.
class tst_KR_DbRefusals : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Db;

    // pSql is taken by value, so replace() edits a copy and every "%1" becomes the schema name.
    // For example, "CALL %1.proc_x(?)" on schema s becomes "CALL s.proc_x(?)". Setup statements
    // are never passed through here, so they run unqualified on the connection's schema.
    QString qualified(QString pSql) const { return pSql.replace(QStringLiteral("%1"), KR_TestDb::schema()); }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        // The connection is named, so it stays apart from other connections in the process. On
        // failure, error carries the reason shown by QVERIFY2.
        var_Db = KR_TestDb::open(QStringLiteral("tst_refusals"), KR_TestDb::schema(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
    }

    void refusal_data()
    {
        // Each setup statement must succeed, or the row fails before the call is tried.
        QTest::addColumn<QStringList>("setup");   // statements run first, in the same transaction
        QTest::addColumn<QString>("call");
        QTest::addColumn<QVariantList>("binds");
        QTest::addColumn<QString>("text");

        // These are client-side dates, while setup inserts use the server's CURDATE(). Rows such
        // as "project already mine" expect the two to fall on the same day.
        const QDate today = QDate::currentDate();
        const QDate yesterday = today.addDays(-1);
        const QDate tomorrow = today.addDays(1);
        const QString userModules = QStringLiteral("CALL %1.proc_get_user_modules(?,?,?)");
        const QString rework = QStringLiteral("CALL %1.proc_Manifest_SetAsRework(:date,:order,:part)");
        const QString project = QStringLiteral("CALL %1.proc_ManifestActivity_Add_Project(:manifest,:order,:user,:status);");
        const QString nesting =
            QStringLiteral("CALL %1.proc_ManifestActivity_Add_Nesting(:manifest,:order,:part,:user,:status);");
        const QString cancel = QStringLiteral("CALL %1.proc_Nesting_CancelSlab(:slab_id);");
        const QString location = QStringLiteral("CALL %1.proc_Feeder_ChangeLocation(:program,:new_location,:old_location);");
        const QString me = QStringLiteral("Olivia Office");
        const QString other = QStringLiteral("Tom Other");
        // A PROJECT reservation by another user on today's manifest. It is reused by rows of two
        // procedures, each with its own expected code.
        const QString otherProject = QStringLiteral(
            "INSERT INTO manifest_activity (job, manifest, `order`, part, user) VALUES ('PROJECT', CURDATE(), '100240', '', 'Tom Other')");
        // Builds one row. The expected text is plain ASCII, so fromLatin1 gives the exact string
        // compared with databaseText().
        auto row = [](const char* pName, const QStringList& pSetup, const QString& pCall, const QVariantList& pBinds,
                      const char* pText) { QTest::newRow(pName) << pSetup << pCall << pBinds << QString::fromLatin1(pText); };

        // identification
        row("user unknown", {}, userModules, {"demo", "nobody", "127.0.0.1"}, "MyError_1");
        // Setup changes are undone by the rollback in refusal(), so later rows still see the
        // original data.
        row("user refused", {"UPDATE users SET accepted = 0 WHERE user_name = 'line1'"}, userModules,
            {"demo", "line1", "127.0.0.1"}, "MyError_1");
        row("instance unknown", {}, userModules, {"nowhere", "office", "127.0.0.1"}, "MyError_2");
        row("user not in instance", {"INSERT INTO instances (name) VALUES ('other')"}, userModules,
            {"other", "office", "127.0.0.1"}, "MyError_3");
        row("user without modules", {"DELETE FROM user_modules WHERE user_name = 'line1'"}, userModules,
            {"demo", "line1", "127.0.0.1"}, "MyError_4");

        // manifests and reworks
        row("add order without order", {}, QStringLiteral("CALL %1.proc_Manifest_AddOrder(:date,:order,:type,:colours,:status)"),
            {today, "  ", "KITCHEN", "", "PLANNED"}, "MyError_1");
        // tomorrow's manifest does not hold order 100231, while yesterday's does; row 64 needs
        // that to get past the first check.
        row("rework order not in manifest", {}, rework, {tomorrow, "100231", "A"}, "MyError_1");
        row("rework part not in order", {}, rework, {yesterday, "100231", "Z9"}, "MyError_2");
        row("rework part not nested", {}, rework, {tomorrow, "100250", "A"}, "MyError_3");
        row("rework part removed",
            {"UPDATE order_parts p JOIN orders o ON o.id = p.order_id SET p.removed = 1 WHERE o.`order` = '100231' AND p.part = 'A'"},
            rework, {yesterday, "100231", "a"}, "MyError_4");

        // order reservations
        row("project already mine",
            {"INSERT INTO manifest_activity (job, manifest, `order`, part, user) VALUES ('PROJECT', CURDATE(), '100240', '', 'Olivia Office')"},
            project, {today, "100240", me, true}, "MyError_1");
        row("project in use", {otherProject}, project, {today, "100240", me, true}, "MyError_2");
        row("project in nesting by another",
            {"INSERT INTO manifest_activity (job, manifest, `order`, part, user) VALUES ('NESTING', CURDATE(), '100240', 'A', 'Tom Other')"},
            project, {today, "100240", me, true}, "MyError_2");
        // A release (status false) of an order nobody reserved.
        row("project release not reserved", {}, project, {tomorrow, "100250", me, false}, "MyError_3");
        row("project release of another", {otherProject}, project, {today, "100240", me, false}, "MyError_2");
        row("project unknown status", {"UPDATE orders SET status = 'ON_HOLD' WHERE `order` = '100250'"}, project,
            {tomorrow, "100250", me, true}, "MyError_4");
        row("project removed", {}, project, {today, "100243", me, true}, "MyError_5");
        row("project dispatched", {}, project, {yesterday, "100232", me, true}, "MyError_6");
        row("project produced", {}, project, {yesterday, "100233", me, true}, "MyError_7");

        // nesting reservations
        row("nesting already mine",
            {"INSERT INTO manifest_activity (job, manifest, `order`, part, user) VALUES ('NESTING', CURDATE(), '100240', 'A', 'Olivia Office')"},
            nesting, {today, "100240", "A", me, true}, "MyError_0");
        // Same order as the other nesting rows, but on tomorrow's manifest, so only the manifest
        // check fails.
        row("nesting order not in manifest", {}, nesting, {tomorrow, "100240", "A", me, true}, "MyError_1");
        row("nesting part not in order", {}, nesting, {today, "100240", "Z9", me, true}, "MyError_2");
        row("nesting part by another",
            {"INSERT INTO manifest_activity (job, manifest, `order`, part, user) VALUES ('NESTING', CURDATE(), '100240', 'A', 'Tom Other')"},
            nesting, {today, "100240", "A", me, true}, "MyError_3");
        row("nesting order edited by another", {otherProject}, nesting, {today, "100240", "B", me, true}, "MyError_4");
        row("nesting order removed", {}, nesting, {today, "100243", "A", me, true}, "MyError_5");
        row("nesting order dispatched", {}, nesting, {yesterday, "100232", "A", me, true}, "MyError_6");
        row("nesting order produced", {}, nesting, {yesterday, "100233", "A", me, true}, "MyError_7");
        row("nesting part removed",
            {"UPDATE order_parts p JOIN orders o ON o.id = p.order_id SET p.removed = 1 WHERE o.`order` = '100250' AND p.part = 'A'"},
            nesting, {tomorrow, "100250", "A", me, true}, "MyError_8");
        // No setup: the refusal comes from the part's slab state in the existing data. It shares
        // code MyError_8 with a removed part.
        row("nesting part on a standing slab", {}, nesting, {today, "100240", "A", me, true}, "MyError_8");
        row("nesting upstand on a standing slab", {}, nesting, {today, "100241", "U1", me, true}, "MyError_8");

        // slab cancelling and the feeder
        row("cancel unknown slab", {}, cancel, {"QZWHT20_9999"}, "MyError_1");
        row("cancel not nested pseudo slab", {}, cancel, {"NOT NESTED"}, "MyError_1");
        // The setup cancels the slab once, unqualified, so the second cancel hits the "already
        // cancelled" refusal.
        row("cancel twice", {"CALL proc_Nesting_CancelSlab('QZCAL30_0001')"}, cancel, {"QZCAL30_0001"}, "MyError_2");
        row("cancel feeder slab", {}, cancel, {"QZWHT20_0002"}, "MyError_3");
        row("cancel line slab", {}, cancel, {"QZWHT20_0001"}, "MyError_3");
        row("location unknown program", {}, location, {"QZWHT20_9999", 2, 1}, "MyError_1");
        row("location not at old", {}, location, {"QZWHT20_0002", 2, 0}, "MyError_2");
        row("location unknown", {}, location, {"QZWHT20_0002", 5, 1}, "MyError_3");
        row("status unknown program", {}, QStringLiteral("CALL %1.proc_Feeder_ChangeStatus(:program,:new_status);"),
            {"QZWHT20_9999", "RELEASED"}, "MyError_1");
        row("status unknown", {}, QStringLiteral("CALL %1.proc_Feeder_ChangeStatus(:program,:new_status);"),
            {"QZWHT20_0002", "PAUSED"}, "MyError_2");
        row("line unknown program", {}, QStringLiteral("CALL %1.proc_Feeder_ChangeLine(:program,:new_lineid);"),
            {"QZWHT20_9999", 2}, "MyError_1");

        // orders
        const QString addPart = QStringLiteral(
            "CALL %1.proc_Order_AddPart(:date,:order,:part,:type,:slab,:lenght,:width,:thick,:ab_polished,:bc_polished,"
            ":cd_polished,:ad_polished,:ab_details,:bc_details,:cd_details,:ad_details,:objects,:zpl_objects,:ifs,"
            ":def_path,:fixed_by_us,:sent_to_fix);");
        // A null QString variant, so the value is bound as SQL NULL rather than as an empty
        // string.
        const QVariant noText(QMetaType(QMetaType::QString));
        // Returns 22 values, one per placeholder of addPart and in the same order. Only the part
        // name and fixed_by_us change between rows.
        auto part = [&](const QVariant& pPart, const QVariant& pFixed) {
            return QVariantList{today, "100240", pPart, "WORKTOP", "QZWHT20", 100.0, 50.0, 20.0, true, false, false, false,
                                "", "", "", "", "", "", "IFS1", noText, pFixed, noText};
        };
        row("add part without part", {}, addPart, part(" ", noText), "MyError_1");
        // "1,x" is given as fixed_by_us, against "1" in row 134. The non-number entry is what
        // draws MyError_2.
        row("add part error list", {}, addPart, part("C", "1,x"), "MyError_2");
        const QString saveErrors = QStringLiteral("CALL %1.proc_Order_SaveErrors(:date,:order,:fixed_by_us,:sent_to_fix);");
        row("order errors unknown order", {}, saveErrors, {today, "999999", "1", noText}, "MyError_1");
        row("order errors list", {}, saveErrors, {today, "100240", "1;2", noText}, "MyError_2");
        const QString suspend = QStringLiteral("CALL %1.proc_Order_Suspend(:date,:order,:status,:user,:details);");
        row("suspend unknown order", {}, suspend, {today, "999999", "SUSPENDED", me, "x"}, "MyError_1");
        row("suspend unknown status", {}, suspend, {today, "100240", "PAUSED", me, "x"}, "MyError_2");

        // nesting
        const QString assign =
            QStringLiteral("CALL %1.proc_Nesting_AssignSlab(:date,:order,:part,:slab,:set,:path,:fullpath,:positions);");
        // positions such as "1,2,0" are passed as text. The call is refused on the manifest before
        // they matter.
        row("assign order not in manifest", {}, assign, {tomorrow, "100240", "A", "QZWHT20_0009", -1, "JET", "POLISH", "1,2,0"},
            "MyError_1");
        row("assign part unknown", {}, assign, {today, "100240", "Z9", "NOT NESTED", -1, noText, noText, noText}, "MyError_2");
        const QString details = QStringLiteral("CALL %1.proc_Nesting_AddPartDetails(:date,:order,:part,:ab,:bc,:cd,:ad);");
        row("details order not in manifest", {}, details, {tomorrow, "100240", "A", "Raw", "Raw", "Raw", "Raw"}, "MyError_1");
        row("details part unknown", {}, details, {today, "100240", "Z9", "Raw", "Raw", "Raw", "Raw"}, "MyError_2");
        row("details part type unknown",
            {"UPDATE order_parts p JOIN orders o ON o.id = p.order_id SET p.type = 'SHELF' WHERE o.`order` = '100240' AND p.part = 'A'"},
            details, {today, "100240", "A", "Raw", "Raw", "Raw", "Raw"}, "MyError_3");
        const QString stock =
            QStringLiteral("CALL %1.proc_Nesting_AssignSlab_Stock(:group,:part,:slab,:sku,:path,:fullpath,:positions);");
        // Each stock row changes one value from a working set: group, then part, then sku, then a
        // slab whose IFS is missing.
        row("stock group unknown", {}, stock, {"SHELVES", "SB600", "QZWHT20_0009", "QZWHT20", "", "", "1,1,0"}, "MyError_1");
        row("stock part unknown", {}, stock, {"SPLASHBACKS", "SB700", "QZWHT20_0009", "QZWHT20", "", "", "1,1,0"}, "MyError_2");
        row("stock sku unknown", {}, stock, {"SPLASHBACKS", "SB600", "QZWHT20_0009", "QZPNK20", "", "", "1,1,0"}, "MyError_3");
        row("stock ifs missing", {}, stock, {"SPLASHBACKS", "SB600", "QZCAL20_0009", "QZCAL20", "", "", "1,1,0"}, "MyError_4");
        const QString stockDetails =
            QStringLiteral("CALL %1.proc_Nesting_AddPartDetails_Stock(:group,:part,:ab,:bc,:cd,:ad);");
        row("stock details group unknown", {}, stockDetails, {"SHELVES", "SB600", "Raw", "Raw", "Raw", "Raw"}, "MyError_1");
        row("stock details part unknown", {}, stockDetails, {"SPLASHBACKS", "SB700", "Raw", "Raw", "Raw", "Raw"},
            "MyError_2");

        // holidays: this test's account does not hold the approval right
        const QString approvedDay = QStringLiteral(
            "INSERT INTO holiday_days (payrole, `date`, status) VALUES ('1003', '2030-06-04', 'APPROVED')");
        row("holiday approval without the right", {}, QStringLiteral("CALL %1.proc_Holiday_SetHoliday_Approved(:payrole,:date);"),
            {"1003", QDate(2030, 6, 3)}, "MyError_1");
        // The setup first marks the day approved, so the planning and working calls meet an
        // approved day they may not change.
        row("approved holiday planned without the right", {approvedDay},
            QStringLiteral("CALL %1.proc_Holiday_SetHoliday_Planning(:payrole,:date);"), {"1003", QDate(2030, 6, 4)}, "MyError_1");
        row("approved holiday made a workday without the right", {approvedDay},
            QStringLiteral("CALL %1.proc_Holiday_SetHoliday_Working(:payrole,:date);"), {"1003", QDate(2030, 6, 4)}, "MyError_1");
    }

    void refusal()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, call);
        QFETCH(QVariantList, binds);
        QFETCH(QString, text);

        // The transaction opens before the setup, so setup and call are rolled back together.
        QVERIFY(var_Db.transaction());
        for (const QString& statement : setup) {
            QSqlQuery query(var_Db);
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        }
        QSqlQuery query(var_Db);
        // done is expected to be false.
        const bool done = KR_DbTest::exec(query, qualified(call), binds);
        // The error is copied before finish() and the rollback, so the checks below see the call's
        // own error.
        const QSqlError error = query.lastError();
        query.finish();
        // The rollback comes before any check. A failing QVERIFY or QCOMPARE returns from the
        // function, and would otherwise leave the transaction open for the next row.
        QVERIFY(var_Db.rollback());
        QVERIFY2(!done, "the call was accepted");
        // 1644 is MySQL's code for an unhandled SIGNAL with a user-defined condition. It tells a
        // deliberate refusal apart from syntax or constraint errors.
        QCOMPARE(error.nativeErrorCode(), QStringLiteral("1644"));
        // The exact text is compared, so refusals that share code 1644 are still told apart by
        // their "MyError_<n>" message.
        QCOMPARE(error.databaseText(), text);
    }
};

// Runs the test with a QCoreApplication, since no GUI is needed.
QTEST_GUILESS_MAIN(tst_KR_DbRefusals)
#include "tst_KR_DbRefusals.moc"
