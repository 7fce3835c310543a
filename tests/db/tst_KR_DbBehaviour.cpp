/*
 * Runs the test schema's stored procedures, functions and views against a live database and checks
 * their effects row by row. initTestCase opens one connection that every test shares. init opens a
 * transaction before each test and cleanup rolls it back, so each test sees the seed data its
 * expectations name (orders such as 100240, programs such as QZCAL30_0001). Statements use %1 for
 * the schema; qualified fills it in before run, fails, value, rows or callRows executes them.
 * fetchRows turns a result into strings with fields joined by "|", so whole rows can be compared
 * with QCOMPARE.
 */
#include "KR_SqlBound.h"
#include "KR_DbTestUtil.h"

#include <QSqlError>
#include <QTest>

// What the procedures do: temporary tables replaced on every call, work
// inside the caller's transaction, identification, reservations, imports,
// slab cancelling and the feeder. Every test rolls its changes back.
class tst_KR_DbBehaviour : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Db;

    // Replaces every %1 in the statement with the test schema's name. pSql is taken by value, so
    // the caller's text is left as written. Statements with no %1 pass through unchanged.
    QString qualified(QString pSql) const { return pSql.replace(QStringLiteral("%1"), KR_TestDb::schema()); }

    // Executes the statement with its positional or named values on the shared connection. It
    // returns true on success. On failure it logs the unqualified statement and the database's
    // error, so a failing QVERIFY shows the reason in the test output.
    bool run(const QString& pSql, const QVariantList& pBinds = {})
    {
        QSqlQuery query(var_Db);
        if (KR_DbTest::exec(query, qualified(pSql), pBinds))
            return true;
        qWarning("%s: %s", qPrintable(pSql), qPrintable(query.lastError().text()));
        return false;
    }

    // Binds by name, as the nesting save does (each name appears twice).
    bool saveProgram(const QString& pSlab, const QString& pManifests, const QByteArray& pContent, const QVariant& pLatest)
    {
        QSqlQuery query(var_Db);
        // An upsert on the slab reference: a new reference inserts a row, and an existing one has
        // its manifests, priority, content and latest manifest overwritten. Priority is always 1
        // here. Because :manifests, :priority, :content and :l_manifest each occur twice, the save
        // relies on the driver giving one named value to every occurrence.
        query.prepare(qualified(QStringLiteral(
            "INSERT INTO %1.cutting_programs(`reference`, `manifests`, `priority`, `content`, `latest_manifest`) VALUES "
            "(:slabid, :manifests, :priority, :content, :l_manifest) ON DUPLICATE KEY UPDATE `manifests` = :manifests, "
            "`priority` = :priority, `content` = :content, `latest_manifest` = :l_manifest;")));
        query.bindValue(QStringLiteral(":slabid"), pSlab);
        query.bindValue(QStringLiteral(":manifests"), pManifests);
        query.bindValue(QStringLiteral(":priority"), 1);
        query.bindValue(QStringLiteral(":content"), pContent);
        query.bindValue(QStringLiteral(":l_manifest"), pLatest);
        // Returns the raw exec result with no warning, so a test can also expect the save to be
        // refused, as nestingSave does once the program has left the standing ones.
        return query.exec();
    }

    // Runs a statement that is expected to fail, quietly.
    bool fails(const QString& pSql, const QVariantList& pBinds = {})
    {
        QSqlQuery query(var_Db);
        // Inverts KR_DbTest::exec: a refused statement gives true, and a statement that runs gives
        // false, so the caller's QVERIFY fails. No warning is logged, because refusal is the
        // expected outcome.
        return !KR_DbTest::exec(query, qualified(pSql), pBinds);
    }

    QVariant value(const QString& pSql, const QVariantList& pBinds = {})
    {
        // Returns whatever KR_DbTest::scalar reads for the filled-in statement. Callers convert it
        // with toInt, toString, toBool or toDateTime as each check needs.
        return KR_DbTest::scalar(var_Db, qualified(pSql), pBinds);
    }

    // The rows of the query's current result, each its fields joined by "|".
    static QStringList fetchRows(QSqlQuery& pQuery)
    {
        // An empty result gives an empty list, which lets callers compare against QStringList()
        // for "no rows".
        QStringList result;
        while (pQuery.next()) {
            QStringList values;
            // The column count is read from the current record and each value goes through
            // toString. NULL and empty text therefore both show as an empty field: a row holding
            // 28 and 0 becomes "28|0", and a NULL middle field gives "a||b".
            for (int i = 0; i < pQuery.record().count(); ++i)
                values << pQuery.value(i).toString();
            result << values.join(QLatin1Char('|'));
        }
        return result;
    }

    // The rows of a statement, each row's values joined by "|".
    QStringList rows(const QString& pSql, const QVariantList& pBinds = {})
    {
        QSqlQuery query(var_Db);
        // On failure the result is the single marker row "<failed>" rather than an empty list. A
        // compare against expected rows then fails visibly, and a !isEmpty() check cannot pass by
        // accident.
        if (!KR_DbTest::exec(query, qualified(pSql), pBinds)) {
            qWarning("%s: %s", qPrintable(pSql), qPrintable(query.lastError().text()));
            return {QStringLiteral("<failed>")};
        }
        return fetchRows(query);
    }

    // Rows of a CALL that returns them (run as plain text, as the server does).
    QStringList callRows(const QString& pSql)
    {
        QSqlQuery query(var_Db);
        // Executed as plain text, with no prepare and no bound values, so rows returned by a CALL
        // are read the way the server sends them. On failure the database's own message becomes
        // the only row and appears in the compare output.
        if (!query.exec(qualified(pSql)))
            return {query.lastError().databaseText()};
        const QStringList result = fetchRows(query);
        // Further results of the statement are read and dropped, so nothing is left pending when
        // the next statement runs on the same connection.
        while (query.nextResult()) {
        }
        return result;
    }

private slots:
    void initTestCase()
    {
        // KR_REQUIRE_DB guards the rest of the run before any connection is attempted.
        KR_REQUIRE_DB();
        QString error;
        // One named connection to the test schema, held in var_Db and shared by every test. If it
        // cannot be opened, the open error is reported and the run stops.
        var_Db = KR_TestDb::open(QStringLiteral("tst_behaviour"), KR_TestDb::schema(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
    }

    // Each test runs inside a transaction that cleanup rolls back, so one test's changes never
    // reach the next. A test that rolls back by itself must open a new transaction before it
    // returns, or cleanup's QVERIFY fails.
    void init() { QVERIFY(var_Db.transaction()); }
    void cleanup() { QVERIFY(var_Db.rollback()); }

    // A second call on the same connection replaces the table with its own rows,
    // also when another procedure made a table of that name with other columns.
    void temporaryTablesReplaced_data()
    {
        // Each row calls a procedure twice with different values, then reads a temporary table
        // with select. The first read must be non-empty and the second must equal expected
        // exactly, which shows the second call replaced the first call's rows instead of adding to
        // them.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QVariantList>("firstBinds");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QVariantList>("secondBinds");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QStringList>("expected");

        // Dates are built around the current year. The first range spans three years; the second
        // covers only this year's December, whose two holidays are the whole expected list.
        const int year = QDate::currentDate().year();
        QTest::newRow("bank holidays") << "CALL %1.proc_Holiday_BankHolidays(:start,:end);"
                                       << QVariantList{QDate(year - 1, 1, 1), QDate(year + 1, 12, 31)}
                                       << "CALL %1.proc_Holiday_BankHolidays(:start,:end);"
                                       << QVariantList{QDate(year, 12, 1), QDate(year, 12, 31)}
                                       << "SELECT name FROM tmpTable_BankHolidays;"
                                       << QStringList{"Christmas Day", "Boxing Day"};
        // Two staff members with the same wide range. Only the second member's single row, with
        // its allowance figures, may remain.
        QTest::newRow("staff data") << "CALL %1.proc_Holiday_StaffData(:payrole,:start,:end);"
                                    << QVariantList{"1002", QDate(year - 1, 10, 1), QDate(year + 1, 9, 30)}
                                    << "CALL %1.proc_Holiday_StaffData(:payrole,:start,:end);"
                                    << QVariantList{"1003", QDate(year - 1, 10, 1), QDate(year + 1, 9, 30)}
                                    << "SELECT max_hdays, extra_hdays FROM %1.tmpTable_Staff;" << QStringList{"28|0"};
        // Two different procedures fill tmp_Table_Summary here. Only the second program's one row
        // may remain.
        QTest::newRow("program info") << "CALL %1.proc_Feeder_ProgramInfo(:program_id);" << QVariantList{"QZWHT20_0002"}
                                      << "CALL %1.proc_Statistic_ProgramInfo(:program_id);" << QVariantList{"QZGRY20_0001"}
                                      << "SELECT `order`, part, path_full FROM %1.`tmp_Table_Summary`;"
                                      << QStringList{"100240|B|POLISH,CNC,JET,FINISH"};
        // The second procedure makes tmp_Table_Summary with other columns, so SELECT * returns its
        // three fields (today's date, an order and a number) and none of the first call's columns.
        QTest::newRow("summary of another shape")
            << "CALL %1.proc_Feeder_ProgramInfo(:program_id);" << QVariantList{"QZWHT20_0002"}
            << "CALL %1.proc_Feeder_Standing_ProgramInfo(:prg_name);" << QVariantList{"QZCAL30_0001"}
            << "SELECT * FROM %1.`tmp_Table_Summary`;"
            << QStringList{QDate::currentDate().toString(Qt::ISODate) + "|100241|0"};
        // Two slabs are cancelled in turn, and only the second slab's parts remain. This second
        // slab is the one the test moves back before the calls.
        QTest::newRow("cancelled parts") << "CALL %1.proc_Nesting_CancelSlab(:slab_id);" << QVariantList{"QZCAL30_0001"}
                                         << "CALL %1.proc_Nesting_CancelSlab(:slab_id);" << QVariantList{"QZCAL20_0001"}
                                         << "SELECT `order`, part FROM %1.`tmp_CancelledSlabParts`;"
                                         << QStringList{"100241|S1", "100241|U1"};
    }

    void temporaryTablesReplaced()
    {
        QFETCH(QString, first);
        QFETCH(QVariantList, firstBinds);
        QFETCH(QString, second);
        QFETCH(QVariantList, secondBinds);
        QFETCH(QString, select);
        QFETCH(QStringList, expected);
        // The slab of the second cancel is on the feeder: put it back first.
        QVERIFY(run("UPDATE cutting_programs SET location = 0 WHERE reference = 'QZCAL20_0001'"));
        QVERIFY(run(first, firstBinds));
        // A non-empty first read shows the table exists and was filled before the second call has
        // to replace it.
        QVERIFY(!rows(select).isEmpty());
        QVERIFY(run(second, secondBinds));
        QCOMPARE(rows(select), expected);
    }

    // The peer address must match one of the user's patterns.
    void identificationByAddress_data()
    {
        // pattern is stored as the office user's address pattern. modules is how many rows the
        // module lookup must return for the given peer address.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("modules");
        QTest::newRow("any") << "%" << "10.1.2.3" << 1;
        QTest::newRow("network") << "192.168.1.%" << "192.168.1.17" << 1;
        // Addresses outside the pattern give no rows at all, so a mismatch is seen as an empty
        // result rather than an error.
        QTest::newRow("other network") << "192.168.1.%" << "192.168.2.17" << 0;
        QTest::newRow("no address") << "192.168.1.%" << "0.0.0.0" << 0;
    }

    void identificationByAddress()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, address);
        QFETCH(int, modules);
        QVERIFY(run("UPDATE user_allowed_ips SET ip_pattern = ? WHERE user_name = 'office'", {pattern}));
        const QStringList found =
            callRows(QStringLiteral("CALL %1.proc_get_user_modules('demo','office','%2')").arg("%1", address));
        QCOMPARE(found.size(), modules);
        // When a row is expected, it must carry a fixed module name and the test schema's name.
        if (modules)
            QCOMPARE(found.first(), QStringLiteral("TovikQuenlow|") + KR_TestDb::schema());
    }

    // The server may bind its values through session variables and still read the rows.
    void identificationWithBoundValues()
    {
        // A quoting attempt is stored as plain text in the session variable. The procedure must
        // treat it as a user name that does not exist and return no rows.
        QVERIFY(run("SET @kr_user = ?", {QStringLiteral("office' OR '1'='1")}));
        QCOMPARE(callRows("CALL %1.proc_get_user_by_name(@kr_user)"), QStringList());
        QVERIFY(run("SET @kr_user = ?", {QStringLiteral("office")}));
        // The fields are the user's details in the procedure's column order; fetchRows joins them
        // with "|".
        QCOMPARE(callRows("CALL %1.proc_get_user_by_name(@kr_user)"),
                 QStringList{"Olivia Office|127.0.0.1|kr_office|Office!Demo_2024|office|OFFICE"});
        // A literal argument works too. The empty fields show columns that are NULL or empty for
        // this account.
        QCOMPARE(callRows("CALL %1.proc_get_user_by_name('plc1')"), QStringList{"Saw PLC 1||||plc1|"});
    }

    // The library's bound helper: a CALL gets its values through session
    // variables and still returns its rows; a value never becomes SQL.
    void boundHelper_data()
    {
        // values go to KR_SqlBound::func_ExecBound in order, one per ?. rows is the expected
        // content of the first result only.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("rows");
        const QString call = QStringLiteral("CALL %1.proc_get_user_by_name(?)");
        QTest::newRow("call") << call << QStringList{"office"}
                              << QStringList{"Olivia Office|127.0.0.1|kr_office|Office!Demo_2024|office|OFFICE"};
        // A value holding quotes must find nothing, which shows it was compared as text and not
        // joined into the SQL.
        QTest::newRow("call with quotes") << call << QStringList{"office' OR '1'='1"} << QStringList();
        QTest::newRow("call, two values") << QStringLiteral("CALL %1.proc_get_user_modules(?,?,?)")
                                          << QStringList{"demo", "office", "127.0.0.1"}
                                          << QStringList{QStringLiteral("TovikQuenlow|") + KR_TestDb::schema()};
        // The demo PLC has the module a PLC needs to be accepted.
        QTest::newRow("demo PLC's module") << QStringLiteral("CALL %1.proc_get_user_modules(?,?,?)")
                                           << QStringList{"demo", "plc1", "127.0.0.1"}
                                           << QStringList{QStringLiteral("TovikQuenlow|") + KR_TestDb::schema()};
        // A plain SELECT goes through the same helper and must return its row just as a CALL does.
        QTest::newRow("select") << QStringLiteral("SELECT person_name FROM %1.users WHERE user_name = ?")
                                << QStringList{"line1"} << QStringList{"Liam Line"};
    }
    void boundHelper()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, values);
        QFETCH(QStringList, rows);
        QSqlQuery query(var_Db);
        // func_ExecBound leaves the query on its first result. fetchRows reads it, and the loop
        // below drains any further results before the query goes out of scope.
        QVERIFY2(KR_SqlBound::func_ExecBound(query, qualified(statement), values), qPrintable(query.lastError().text()));
        const QStringList found = fetchRows(query);
        while (query.nextResult()) {
        }
        QCOMPARE(found, rows);
    }

    // Several statements in one batch, their values bound once: values
    // arrive as they are, each statement's rows come back in turn, and a
    // failed statement is reported with the database's error and ends the
    // batch.
    void boundBatch_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("values");
        // Each statement's rows, joined by "/".
        QTest::addColumn<QStringList>("results");
        // The failed statement: its place, native code and database text.
        QTest::addColumn<QString>("failure");
        // The value mixes quotes, backslashes, a semicolon, a ?, %1, a comment marker and
        // characters outside the basic plane. It must come back unchanged; its %1 stays literal
        // because qualified rewrites only the statements, never the values.
        const QString awkward = QString::fromUtf8("O'Brien \"x\" \\n C:\\tmp\\ ; ? %1 -- Zo\u00eb \u6771\u4eac \U0001F600");
        // Values are taken in order across statements: two for the first, three for the second.
        // CHAR_LENGTH counts characters, so the expected length is the UCS-4 count, in which the
        // emoji counts once though it takes two UTF-16 units. A null QString must bind as NULL
        // (1), and an empty one as empty text (0).
        QTest::newRow("values intact, NULL and empty")
            << QStringList{"SELECT ?, CHAR_LENGTH(?)", "SELECT ? IS NULL, ? IS NULL, ?"}
            << QStringList{awkward, awkward, QString(), QString(""), "second"}
            << QStringList{awkward + "|" + QString::number(awkward.toUcs4().size()), "1|0|second"} << QString();
        // The three statements take three, one and one values, five in all.
        const QStringList identification{"CALL %1.proc_get_user_modules(?,?,?)", "CALL %1.proc_get_user_by_name(?)",
                                          "SELECT %1.func_GetUserType_By_Name(?)"};
        QTest::newRow("procedures' rows in turn")
            << identification << QStringList{"demo", "office", "127.0.0.1", "office", "office"}
            << QStringList{QStringLiteral("TovikQuenlow|") + KR_TestDb::schema(),
                           "Olivia Office|127.0.0.1|kr_office|Office!Demo_2024|office|OFFICE", "CLIENT"}
            << QString();
        // failure reads "<entries collected>:<native code>:<database text>". Here the first
        // statement fails before any rows are read, so the place is 0 and results stays empty.
        QTest::newRow("a quote stays a value")
            << identification << QStringList{"demo", "x' OR '1'='1", "127.0.0.1", "x' OR '1'='1", "x' OR '1'='1"}
            << QStringList() << QStringLiteral("0:1644:MyError_1");
        // The first SELECT's row is read before the CALL with an unknown user fails. found
        // therefore holds one entry, the failure's place is 1, and the third statement never runs.
        QTest::newRow("a later statement fails")
            << QStringList{"SELECT ?", "CALL %1.proc_get_user_modules(?,?,?)", "SELECT 'not run'"}
            << QStringList{"first", "demo", "nobody", "127.0.0.1"} << QStringList{"first"}
            << QStringLiteral("1:1644:MyError_1");
        // A NULL name makes the procedure return no rows. That result is still an entry, an empty
        // string, and the batch goes on to the next statement.
        QTest::newRow("no rows, NULL to a procedure")
            << QStringList{"CALL %1.proc_get_user_by_name(?)", "SELECT ?"} << QStringList{QString(), "after"}
            << QStringList{"", "after"} << QString();
    }
    void boundBatch()
    {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, values);
        QFETCH(QStringList, results);
        QFETCH(QString, failure);
        for (QString& statement : statements)
            statement = qualified(statement);
        QSqlQuery query(var_Db);
        QStringList found;
        QString failed;
        // Each statement's rows are joined by "/" into one entry. The loop asks for the next
        // result only while statements remain without an entry, and it stops early when
        // func_NextBatchResult returns false.
        if (KR_SqlBound::func_ExecBatch(query, statements, values)) {
            found << fetchRows(query).join(QLatin1Char('/'));
            while (found.size() < statements.size() && KR_SqlBound::func_NextBatchResult(query))
                found << fetchRows(query).join(QLatin1Char('/'));
        }
        // An error left on the query, whether from the first execution or a later step, is
        // recorded. Its place is found.size(): the number of statements whose rows were read
        // before it.
        if (query.lastError().isValid()) {
            failed = QStringLiteral("%1:%2:%3")
                         .arg(found.size())
                         .arg(query.lastError().nativeErrorCode(), query.lastError().databaseText());
        }
        QCOMPARE(found, results);
        QCOMPARE(failed, failure);
        // Nothing of the batch is left behind on the connection.
        query.clear();
        QCOMPARE(callRows(QStringLiteral("SELECT 'next'")), QStringList{"next"});
    }

    // A failed step rolls back everything the caller's transaction did, also
    // what procedures with transactions of their own did inside it.
    void failedStepLeavesNothing()
    {
        // Restarts the transaction opened by init, so every step below belongs to one fresh
        // transaction.
        QVERIFY(var_Db.rollback());
        QVERIFY(var_Db.transaction());
        // A fixed day used for this test's own orders, so the counts below only see what these
        // steps created.
        const QDate day(2031, 3, 3);
        QVERIFY(run("CALL %1.proc_ManifestAutoUpdate_Reset(:reset_manifest,:reset_reworks,:manifest,:timestamp)",
                    {true, false, day, QDateTime::currentDateTimeUtc()}));
        QVERIFY(run("CALL %1.proc_Manifest_AddOrder(:date,:order,:type,:colours,:status)",
                    {day, "700001", "KITCHEN", "ARCTIC WHITE", "PLANNED"}));
        QVERIFY(run("CALL %1.proc_Nesting_CancelSlab(:slab_id);", {"QZCAL30_0001"}));
        // Procedures that run transactions of their own are called inside the caller's
        // transaction. Their work must still disappear with the rollback below.
        QVERIFY(run("CALL %1.proc_ManifestAutoUpdate(:manifests,:reworks);", {true, true}));
        // 100241/A stood on the slab just cancelled: free for nesting again.
        QVERIFY(run("CALL %1.proc_ManifestActivity_Add_Nesting(:manifest,:order,:part,:user,:status);",
                    {QDate::currentDate(), "100241", "A", "Olivia Office", true}));
        // A value too long for its column: not a refusal, the caller rolls back.
        QVERIFY(fails("CALL %1.proc_Manifest_AddOrder(:date,:order,:type,:colours,:status)",
                     {day, QString(100, QLatin1Char('9')), "KITCHEN", "", "PLANNED"}));
        // The rollback happens here rather than in cleanup, so the checks below can see what is
        // left. The new transaction is the one cleanup then rolls back.
        QVERIFY(var_Db.rollback());
        QVERIFY(var_Db.transaction());
        // Nothing may survive: no order or manifest for the day and no reservation. The cancelled
        // slab is standing again, still holding its one nested part.
        QCOMPARE(value("SELECT COUNT(*) FROM orders WHERE manifest = ?", {day}).toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM manifests WHERE manifest = ?", {day}).toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM manifest_activity").toInt(), 0);
        QCOMPARE(rows("SELECT reference FROM %1.view_nestedslabs_standing;"), QStringList{"QZCAL30_0001"});
        QCOMPARE(value("SELECT COUNT(*) FROM nested_parts WHERE slab_ref = 'QZCAL30_0001'").toInt(), 1);
    }

    // A CSV manifest: orders the file lists are added or updated, the others
    // removed; the summary shows them REMOVED.
    void manifestImport()
    {
        const QDate today = QDate::currentDate();
        // The manifest reset runs first, with today's date and the current UTC time, before the
        // file's orders are added.
        QVERIFY(run("CALL %1.proc_ManifestAutoUpdate_Reset(:reset_manifest,:reset_reworks,:manifest,:timestamp)",
                    {true, false, today, QDateTime::currentDateTimeUtc()}));
        QStringList stored = rows("SELECT `order` FROM %1.view_orders WHERE `manifest`=:date", {today});
        QCOMPARE(stored, (QStringList{"100240", "100241", "100242"}));
        // Each order the file lists is added or updated (100240 already exists, 100244 is new) and
        // taken off the stored list. What remains, 100241 and 100242, is then removed.
        for (const QString& order : {QStringLiteral("100240"), QStringLiteral("100244")}) {
            QVERIFY(run("CALL %1.proc_Manifest_AddOrder(:date,:order,:type,:colours,:status)",
                        {today, order, "KITCHEN", "NERO BLACK", "released"}));
            stored.removeAll(order);
        }
        for (const QString& order : stored)
            QVERIFY(run("CALL %1.proc_Manifest_RemoveOrder(:date,:order)", {today, order}));
        QCOMPARE(rows("SELECT `order` FROM %1.view_orders WHERE `manifest`=:date", {today}),
                 (QStringList{"100240", "100244"}));
        // The summary gives the colours by the stock's names.
        QCOMPARE(rows("SELECT DISTINCT `order`, order_status, minix_colours FROM %1.view_manifest_summary "
                      "WHERE manifest = ? ORDER BY `order`",
                      {today}),
                 (QStringList{"100240|RELEASED|Nero Black", "100241|REMOVED|Calacatta Gold",
                              "100242|REMOVED|Sahara Beige", "100243|REMOVED|Nero Black", "100244|RELEASED|Nero Black"}));
        // A removed order comes back when a later file lists it again.
        QVERIFY(run("CALL %1.proc_Manifest_AddOrder(:date,:order,:type,:colours,:status)",
                    {today, "100243", "KITCHEN", "NERO BLACK", ""}));
        QCOMPARE(value("SELECT order_status FROM view_manifest_summary WHERE `order` = '100243'").toString(),
                 QStringLiteral("PLANNED"));
    }

    // An order line too short for its colours (or its type) stores them as
    // empty text, never NULL.
    void orderColoursNeverNull_data()
    {
        // colours is bound exactly as given: a null QString for a missing field, or text with
        // spaces around it.
        QTest::addColumn<QVariant>("colours");
        QTest::addColumn<QString>("stored");
        // A QVariant of QString type holding no value binds as NULL, the case a short order line
        // produces.
        QTest::newRow("missing") << QVariant(QMetaType::fromType<QString>()) << QString();
        QTest::newRow("spaces around") << QVariant(QStringLiteral("  NERO BLACK ")) << QStringLiteral("NERO BLACK");
    }
    void orderColoursNeverNull()
    {
        QFETCH(QVariant, colours);
        QFETCH(QString, stored);
        const QDate day(2031, 4, 4);
        // type is always bound as NULL here. The stored row must still hold empty text for it, and
        // both IS NULL columns must read 0.
        QVERIFY(run("CALL %1.proc_Manifest_AddOrder(:date,:order,:type,:colours,:status)",
                    {day, "700002", QVariant(QMetaType::fromType<QString>()), colours, "PLANNED"}));
        QCOMPARE(rows("SELECT minix_colours IS NULL, minix_colours, type IS NULL, type FROM %1.orders "
                      "WHERE manifest = ? AND `order` = '700002'",
                      {day}),
                 QStringList{QStringLiteral("0|%1|0|").arg(stored)});
    }

    // Every rework file replaces all marks; refused lines change nothing.
    void reworkImport()
    {
        // Clears every mark first, so only this test's marks count in the read below.
        QVERIFY(run("CALL %1.proc_Manifest_ResetAllReworks()"));
        // The part is given as lower-case u1 and reads back as U1.
        QVERIFY(run("CALL %1.proc_Manifest_SetAsRework(:date,:order,:part)",
                    {QDate::currentDate(), "100240", "u1"}));
        // Marking part B of 100241 is refused. The refusal leaves the mark just made untouched.
        QVERIFY(fails("CALL %1.proc_Manifest_SetAsRework(:date,:order,:part)", {QDate::currentDate(), "100241", "B"}));
        QCOMPARE(rows("SELECT `order`, part FROM view_manifest_summary WHERE part_status = 'REWORK'"),
                 QStringList{"100240|U1"});
        // The reset cleared every earlier mark, so part B of 100231 reads ACTIVE.
        QCOMPARE(rows("SELECT part_status FROM view_manifest_summary WHERE `order` = '100231' AND part = 'B'"),
                 QStringList{"ACTIVE"});
    }

    // The order system's staging rows are applied once, when newer than the last import.
    void automaticUpdate()
    {
        const QDate tomorrow = QDate::currentDate().addDays(1);
        // Applying both kinds of staging rows puts tomorrow's orders 100250 and 100251 in place.
        QVERIFY(run("CALL %1.proc_ManifestAutoUpdate(:manifests,:reworks);", {true, true}));
        QCOMPARE(rows("SELECT `order` FROM view_orders WHERE manifest = ?", {tomorrow}),
                 (QStringList{"100250", "100251"}));

        // The staging changes below are stamped one second ahead of now, so they count as newer
        // than the import just applied.
        QVERIFY(run("DELETE FROM minix_orders WHERE `order` = '100251'"));
        QVERIFY(run("INSERT INTO minix_orders (manifest, `order`, type, colours, status, updated_at) "
                    "VALUES (?, '100252', 'KITCHEN', 'NERO BLACK', 'Not in IFS', UTC_TIMESTAMP() + INTERVAL 1 SECOND)",
                    {tomorrow}));
        QVERIFY(run("INSERT INTO minix_reworks (manifest, `order`, part, updated_at) "
                    "VALUES (CURDATE(), '100240', 'A', UTC_TIMESTAMP() + INTERVAL 1 SECOND)"));
        // Only the manifest side is applied. 100251, gone from staging, turns REMOVED; 100252 is
        // added with its staging status; and the rework marks stay as they were, with 100231/B
        // alone.
        QVERIFY(run("CALL %1.proc_ManifestAutoUpdate(:manifests,:reworks);", {true, false}));
        QCOMPARE(rows("SELECT DISTINCT `order`, order_status FROM view_manifest_summary WHERE manifest = ? ORDER BY `order`",
                      {tomorrow}),
                 (QStringList{"100250|PLANNED", "100251|REMOVED", "100252|NOT_IN_IFS"}));
        QCOMPARE(rows("SELECT `order`, part FROM view_manifest_summary WHERE part_status = 'REWORK'"),
                 QStringList{"100231|B"});

        // Applying the reworks now replaces every mark with the single staged one, 100240/A.
        QVERIFY(run("CALL %1.proc_ManifestAutoUpdate(:manifests,:reworks);", {false, true}));
        QCOMPARE(rows("SELECT `order`, part FROM view_manifest_summary WHERE part_status = 'REWORK'"),
                 QStringList{"100240|A"});
        // A later CSV import makes older staging rows stale.
        QVERIFY(run("CALL %1.proc_ManifestAutoUpdate_Reset(:reset_manifest,:reset_reworks,:manifest,:timestamp)",
                    {false, true, QVariant(), QDateTime::currentDateTimeUtc().addSecs(60)}));
        QVERIFY(run("CALL %1.proc_Manifest_ResetAllReworks()"));
        QVERIFY(run("CALL %1.proc_ManifestAutoUpdate(:manifests,:reworks);", {true, true}));
        QCOMPARE(value("SELECT COUNT(*) FROM reworks").toInt(), 0);
    }

    // Reserve, refuse another user, release; a closed connection releases all.
    void reservations()
    {
        const QDate today = QDate::currentDate();
        const QString project = QStringLiteral("CALL %1.proc_ManifestActivity_Add_Project(:manifest,:order,:user,:status);");
        const QString nesting =
            QStringLiteral("CALL %1.proc_ManifestActivity_Add_Nesting(:manifest,:order,:part,:user,:status);");
        const QDate tomorrow = today.addDays(1);
        // A project reservation takes the whole order for one user. The other user's attempt on
        // the same order is refused.
        QVERIFY(run(project, {today, "100240", "Anna", true}));
        QVERIFY(fails(project, {today, "100240", "Tom", true}));
        // Nesting reservations are per part. s1 is stored as S1, and two parts of one order can be
        // held by the same user.
        QVERIFY(run(nesting, {tomorrow, "100251", "s1", "Tom", true}));
        QVERIFY(run(nesting, {tomorrow, "100251", "A", "Tom", true}));
        // Nesting a part of 100240, an order the first user holds as a project, is refused.
        QVERIFY(fails(nesting, {today, "100240", "A", "Tom", true}));
        QCOMPARE(rows("SELECT `order`, part, user, job FROM %1.view_manifest_activity;"),
                 (QStringList{"100240||Anna|PROJECT", "100251|S1|Tom|NESTING", "100251|A|Tom|NESTING"}));
        // Status false releases a reservation. After both releases, only S1 is left.
        QVERIFY(run(nesting, {tomorrow, "100251", "A", "Tom", false}));
        QVERIFY(run(project, {today, "100240", "Anna", false}));
        QCOMPARE(rows("SELECT `order`, part, user FROM %1.view_manifest_activity;"), QStringList{"100251|S1|Tom"});
        // Removing the user, as a closed connection does, drops every reservation the user still
        // holds.
        QVERIFY(run("CALL %1.proc_ManifestActivity_RemoveUser(:user);", {"Tom"}));
        QCOMPARE(value("SELECT COUNT(*) FROM manifest_activity").toInt(), 0);
        // An order the database does not know yet can be reserved (a new order).
        QVERIFY(run(project, {QVariant(QMetaType(QMetaType::QDate)), "NEW-1", "Anna", true}));
        QCOMPARE(rows("SELECT manifest IS NULL, `order` FROM manifest_activity"), QStringList{"1|NEW-1"});
    }

    // Cancelling frees the parts, drops the program from the standing list and
    // from the reserved stock, and keeps its name taken.
    void slabCancelling()
    {
        // Before cancelling, the standing program QZCAL30_0001 reserves one slab of QZCAL30.
        QCOMPARE(value("SELECT reserved_qty FROM view_slabs_stock WHERE sku = 'QZCAL30'").toInt(), 1);
        // The reference is given with spaces around it and is still found.
        QVERIFY(run("CALL %1.proc_Nesting_CancelSlab(:slab_id);", {" QZCAL30_0001 "}));
        // tmp_CancelledSlabParts lists the one part freed, 100241/A, with today's date.
        QCOMPARE(rows("SELECT `date`, `order`, part FROM %1.`tmp_CancelledSlabParts`;"),
                 QStringList{QDate::currentDate().toString(Qt::ISODate) + "|100241|A"});
        QCOMPARE(rows("SELECT reference FROM %1.view_nestedslabs_standing;"), QStringList());
        QCOMPARE(value("SELECT reserved_qty FROM view_slabs_stock WHERE sku = 'QZCAL30'").toInt(), 0);
        // The freed part no longer shows a slab in the summary, so it can be nested again.
        QCOMPARE(value("SELECT slab FROM view_manifest_summary WHERE `order` = '100241' AND part = 'A'").toString(),
                 QString());
        // The cancelled part stays on record for that slab. Inserting a program with the same
        // reference is refused, so the name stays taken.
        QCOMPARE(value("SELECT COUNT(*) FROM cancelled_slab_parts WHERE slab_ref = 'QZCAL30_0001'").toInt(), 1);
        QVERIFY(fails("INSERT INTO cutting_programs (reference) VALUES ('QZCAL30_0001')"));
    }

    // Moves between standing, feeder and line, and the views that list them.
    void feederMoves()
    {
        // The values are the program, the new location and the location it is expected to be in
        // now. After a move to 1 the program shows in the feeder view, and after a move to 2 in
        // the backup view.
        const QString move = QStringLiteral("CALL %1.proc_Feeder_ChangeLocation(:program,:new_location,:old_location);");
        QVERIFY(run(move, {"QZCAL30_0001", 1, 0}));
        QVERIFY(run("CALL %1.proc_Feeder_ChangeLine(:program,:new_lineid);", {"QZCAL30_0001", 3}));
        QVERIFY(run("CALL %1.proc_Feeder_ChangeStatus(:program,:new_status);", {"QZCAL30_0001", "RELEASED"}));
        QCOMPARE(rows("SELECT line_id, status FROM %1.view_nestedslabs_feeder WHERE reference = 'QZCAL30_0001'"),
                 QStringList{"3|RELEASED"});
        QVERIFY(run(move, {"QZCAL30_0001", 2, 1}));
        QCOMPARE(rows("SELECT reference, line_id FROM view_nestedslabs_backup ORDER BY reference"),
                 (QStringList{"QZCAL30_0001|3", "QZWHT20_0001|1"}));
        // In the backup view the program no longer counts against QZCAL30's reserved stock.
        QCOMPARE(value("SELECT reserved_qty FROM view_slabs_stock WHERE sku = 'QZCAL30'").toInt(), 0);
        // Going back through the feeder to 0 clears the line to 0. Each of the four moves is
        // logged in program_moves.
        QVERIFY(run(move, {"QZCAL30_0001", 1, 2}));
        QVERIFY(run(move, {"QZCAL30_0001", 0, 1}));
        QCOMPARE(rows("SELECT location, line_id FROM cutting_programs WHERE reference = 'QZCAL30_0001'"),
                 QStringList{"0|0"});
        QCOMPARE(value("SELECT COUNT(*) FROM program_moves WHERE reference = 'QZCAL30_0001'").toInt(), 4);

        // A program taken back from a line that the database no longer holds.
        QVERIFY(run("INSERT INTO %1.cutting_programs(`reference`,`location`,`line_id`,`priority`,`reworks`,"
                    "`removed_parts`,`manifests`,`latest_manifest`,`content`) VALUES (:reference, :location, :line_id, "
                    ":priority, :reworks, :removed_parts, :manifests, :l_manifest, :content);",
                    {"CSBLK12_0007", 1, "2", 2, 0, 0u, "2024-01-02", QDate(2024, 1, 2), QByteArray("N10 M30\n")}));
        QCOMPARE(rows("SELECT reference, line_id, status, manifests FROM view_nestedslabs_feeder WHERE reference LIKE 'CS%'"),
                 QStringList{"CSBLK12_0007|2|BLOCKED|2024-01-02"});
        QCOMPARE(value("SELECT reserved_qty FROM view_slabs_stock WHERE sku = 'CSBLK12'").toInt(), 1);
    }

    // The rework parts of a program: a marked part nested again after its first slab.
    void programReworks()
    {
        QCOMPARE(value("SELECT reworks FROM view_nestedslabs_feeder WHERE reference = 'QZWHT20_0002'").toInt(), 0);
        // Nesting part 100231/B again on QZWHT20_0002 with strip set -1 makes it a rework of that
        // program, and the feeder view's count goes from 0 to 1.
        QVERIFY(run("INSERT INTO nested_parts (part_id, slab_ref, strip_set, created_at) "
                    "SELECT p.id, 'QZWHT20_0002', -1, UTC_TIMESTAMP() FROM order_parts p JOIN orders o ON o.id = p.order_id "
                    "WHERE o.`order` = '100231' AND p.part = 'B'"));
        QCOMPARE(value("SELECT reworks FROM view_nestedslabs_feeder WHERE reference = 'QZWHT20_0002'").toInt(), 1);
        // Program info marks the part as a rework only for the program that nested it again. On
        // QZWHT20_0001, part B shows 0.
        QVERIFY(run("CALL %1.proc_Feeder_ProgramInfo(:program_id);", {"QZWHT20_0002"}));
        QCOMPARE(rows("SELECT part, rework FROM %1.`tmp_Table_Summary` WHERE `order` = '100231'"), QStringList{"B|1"});
        QVERIFY(run("CALL %1.proc_Feeder_ProgramInfo(:program_id);", {"QZWHT20_0001"}));
        QCOMPARE(rows("SELECT part, rework FROM %1.`tmp_Table_Summary` WHERE part = 'B'"), QStringList{"B|0"});
        // The summary reset brings the stored counters of waiting programs in line.
        QVERIFY(run("CALL %1.proc_Manifest_Reset();"));
        // The expected manifests are yesterday's and today's ISO dates joined by a comma, with
        // today as the latest manifest and one rework stored. QZWHT20_0001 keeps 0.
        QCOMPARE(rows("SELECT reworks, manifests, latest_manifest FROM cutting_programs WHERE reference = 'QZWHT20_0002'"),
                 QStringList{QStringLiteral("1|%1,%2|%2").arg(QDate::currentDate().addDays(-1).toString(Qt::ISODate),
                                                             QDate::currentDate().toString(Qt::ISODate))});
        QCOMPARE(value("SELECT reworks FROM cutting_programs WHERE reference = 'QZWHT20_0001'").toInt(), 0);
    }

    // An order saved from the order screen: parts added, changed and removed in one go.
    void orderSave()
    {
        const QDate today = QDate::currentDate();
        // A QVariant of QString type with no value, which binds as NULL text.
        const QVariant noText(QMetaType(QMetaType::QString));
        const QString addPart = QStringLiteral(
            "CALL %1.proc_Order_AddPart(:date,:order,:part,:type,:slab,:lenght,:width,:thick,:ab_polished,:bc_polished,"
            ":cd_polished,:ad_polished,:ab_details,:bc_details,:cd_details,:ad_details,:objects,:zpl_objects,:ifs,"
            ":def_path,:fixed_by_us,:sent_to_fix);");
        // With a NULL part, OrderInfo loads every part of the order into tmpTable_OrderInfoData.
        QVERIFY(run("CALL %1.proc_OrderInfo(:date,:order,:part);", {today, "100240", noText}));
        QCOMPARE(rows("SELECT part FROM tmpTable_OrderInfoData;"), (QStringList{"A", "B", "U1", "U2"}));
        // Lower-case a updates the existing part A. fixed_by_us is given as 2,1 and reads back as
        // 1,2.
        QVERIFY(run(addPart, {today, "100240", "a", "WORKTOP", "QZWHT20", 2950.0, 630.0, 20.0, true, true, false, false,
                              "", "", "", "", "HOB", "HOB", "IFS100240A", "JET", "2,1", "3"}));
        // The new part c becomes C, an UPSTAND with NULL path and error fields, which read back as
        // empty.
        QVERIFY(run(addPart, {today, "100240", "c", "UPSTAND", "QZWHT20", 1000.0, 100.0, 20.0, false, true, false, false,
                              "Raw 100", "Polish 1000", "Raw 100", "Raw 1000", "", "", "IFS100240C", noText, noText, noText}));
        // Removing u2 takes it off the order info, but the summary keeps it as REMOVED.
        QVERIFY(run("CALL %1.proc_Manifest_RemovePart(:date,:order,:part)", {today, "100240", "u2"}));
        QVERIFY(run("CALL %1.proc_OrderInfo(:date,:order,:part);", {today, "100240", noText}));
        QCOMPARE(rows("SELECT part, lenght, bc_polished, default_path, fixed_by_us, sent_to_fix FROM tmpTable_OrderInfoData;"),
                 (QStringList{"A|2950|1|JET|1,2|3", "B|2000|0|CNC,JET|1|", "C|1000|1|||", "U1|2900|1|||"}));
        QCOMPARE(value("SELECT part_status FROM view_manifest_summary WHERE `order` = '100240' AND part = 'U2'").toString(),
                 QStringLiteral("REMOVED"));
        // A part name limits the info to that part. The UPSTAND type shows as is_upstand 1, and
        // the edge details read back as given.
        QVERIFY(run("CALL %1.proc_OrderInfo(:date,:order,:part);", {today, "100240", "c"}));
        QCOMPARE(rows("SELECT part, is_upstand, bc_details FROM tmpTable_OrderInfoData;"), QStringList{"C|1|Polish 1000"});

        // An order that no manifest lists yet.
        QVERIFY(run(addPart, {QVariant(QMetaType(QMetaType::QDate)), "NEW-7", "P1", "WORKTOP", "QZWHT20", 900.0, 600.0, 20.0,
                              false, false, false, false, "", "", "", "", "", "", "IFS-NEW", noText, noText, noText}));
        QCOMPARE(rows("SELECT manifest IS NULL, part, order_status FROM view_manifest_summary WHERE `order` = 'NEW-7'"),
                 QStringList{"1|P1|PLANNED"});

        // Suspension and order errors, read back through tmpTable_Orders.
        const QString suspend = QStringLiteral("CALL %1.proc_Order_Suspend(:date,:order,:status,:user,:details);");
        // Suspending records status, user, details and time. The error list 3,1 reads back sorted
        // as 1,3.
        QVERIFY(run(suspend, {today, "100240", "SENT_TO_FIX", "Olivia Office", "Wrong sink"}));
        QVERIFY(run("CALL %1.proc_Order_SaveErrors(:date,:order,:fixed_by_us,:sent_to_fix);", {today, "100240", "3,1", noText}));
        QVERIFY(run("CALL %1.proc_OrderInfo(:date,:order,:part);", {today, "100240", noText}));
        QCOMPARE(rows("SELECT fixed_by_us, sent_to_fix, suspend_status, suspend_user, suspend_details FROM tmpTable_Orders;"),
                 QStringList{"1,3||SENT_TO_FIX|Olivia Office|Wrong sink"});
        QVERIFY(value("SELECT suspend_time FROM tmpTable_Orders").toDateTime().isValid());
        // Status NONE with NULL user and details clears the suspension fields and the time. Both
        // suspensions remain in order_suspensions, which is why two rows are counted.
        QVERIFY(run(suspend, {today, "100240", "NONE", noText, noText}));
        QVERIFY(run("CALL %1.proc_Order_SaveErrors(:date,:order,:fixed_by_us,:sent_to_fix);", {today, "100240", noText, noText}));
        QVERIFY(run("CALL %1.proc_OrderInfo(:date,:order,:part);", {today, "100240", noText}));
        QCOMPARE(rows("SELECT fixed_by_us, sent_to_fix, suspend_status, suspend_user, suspend_time FROM tmpTable_Orders;"),
                 QStringList{"||NONE||"});
        QCOMPARE(value("SELECT COUNT(*) FROM order_suspensions s JOIN orders o ON o.id = s.order_id WHERE o.`order` = '100240'")
                     .toInt(),
                 2);
    }

    // An order with many upstands: the strips report's lists come back whole,
    // and the session keeps its own list length.
    void upstandListsWhole()
    {
        const QDate today = QDate::currentDate();
        // The session limit for GROUP_CONCAT is set low. 150 names of 16 characters plus their
        // commas take about 2550 characters, so an unchanged limit would cut the lists.
        QVERIFY(run("SET SESSION group_concat_max_len = 1024"));
        // The recursive CTE yields 1 to 150. That gives parts LONG_UPSTAND_001 to LONG_UPSTAND_150
        // on order 100240, with lengths 1001 to 1150.
        QVERIFY(run("INSERT INTO %1.order_parts (order_id, part, type, sku, lenght, width, thick) "
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                    "SELECT o.id, CONCAT('LONG_UPSTAND_', LPAD(n.i, 3, '0')), 'UPSTAND', 'QZWHT20', 1000 + n.i, 100, 20 "
                    "FROM n JOIN %1.orders o ON o.`order` = '100240'"));
        QVERIFY(run("CALL %1.proc_UpstandStrips_FullList(:manifest,:order);", {today, "100240"}));
        const QStringList lists = rows("SELECT hold_parts, hold_lenghts, hold_parts_qty FROM tmpTable_Summary "
                                       "WHERE hold_parts LIKE '%LONG_UPSTAND_001%';");
        QCOMPARE(lists.size(), 1);
        // The fields are names, lengths and a count. The name list must have as many entries as
        // the count and as the length list, and must include the last part, so nothing was cut.
        // The session limit must still read 1024 afterwards.
        const QStringList fields = lists.first().split(QLatin1Char('|'));
        const QStringList names = fields.at(0).split(QLatin1Char(','));
        QCOMPARE(names.size(), fields.at(2).toInt());
        QCOMPARE(fields.at(1).split(QLatin1Char(',')).size(), names.size());
        QVERIFY(names.contains(QStringLiteral("LONG_UPSTAND_150")));
        QCOMPARE(value("SELECT @@session.group_concat_max_len").toInt(), 1024);
    }

    // A nesting save: parts on a new slab and on the not-nested slab, edge
    // data, stock pieces, the slab's figures and its program.
    void nestingSave()
    {
        const QDate tomorrow = QDate::currentDate().addDays(1);
        const QVariant noText(QMetaType(QMetaType::QString));
        const QString assign =
            QStringLiteral("CALL %1.proc_Nesting_AssignSlab(:date,:order,:part,:slab,:set,:path,:fullpath,:positions);");
        const QString slab = QStringLiteral("QZWHT30_0001");
        // func_CheckSlabID is true while the reference is unused and false once the slab has been
        // saved.
        QCOMPARE(value("SELECT %1.func_CheckSlabID(:slab_id);", {slab}).toBool(), true);

        // Part A gets strip set -1 and two label positions. Part u1, with strip set 0, is stored
        // as U1 and later reads as type UPSTANDMINI.
        QVERIFY(run(assign, {tomorrow, "100250", "A", slab, -1, "JET", "POLISH,JET,FINISH", "10,20,0|30,40,90"}));
        QVERIFY(run(assign, {tomorrow, "100250", "u1", slab, 0, "", "POLISH,FINISH", "5,5,0"}));
        // Assigning to NOT NESTED twice, first with NULLs and then with empty texts, succeeds both
        // times.
        QVERIFY(run(assign, {tomorrow, "100251", "A", "NOT NESTED", -1, noText, noText, noText}));
        QVERIFY(run(assign, {tomorrow, "100251", "A", "NOT NESTED", -1, "", "", ""}));
        // Empty and NULL edges read back as Raw, as the check of 100250/A below shows. NULLs for
        // 100251/A are accepted.
        QVERIFY(run("CALL %1.proc_Nesting_AddPartDetails(:date,:order,:part,:ab,:bc,:cd,:ad);",
                    {tomorrow, "100250", "A", "Polish", "Raw", "", noText}));
        QVERIFY(run("CALL %1.proc_Nesting_AddPartDetails(:date,:order,:part,:ab,:bc,:cd,:ad);",
                    {tomorrow, "100251", "A", noText, noText, noText, noText}));
        // A stock piece that belongs to no order, listed later under its group as type STOCK.
        QVERIFY(run("CALL %1.proc_Nesting_AssignSlab_Stock(:group,:part,:slab,:sku,:path,:fullpath,:positions);",
                    {"SPLASHBACKS", "SB600", slab, "QZWHT20", "", "POLISH,FINISH", "1,1,0|2,2,0"}));
        // The slab's figures. The labels text reads back unchanged from tmpTable_SlabsInfo.
        QVERIFY(run("CALL %1.proc_Nesting_AddSlabData(:slabid, :lenght, :width, :thick, :total, :used, :mach, :scrap, "
                    ":time, :upsqty, :stripqty, :labels);",
                    {slab, 3050.0, 1440.0, 30.0, 4392000.0, 2000000.0, 50000.0, 2342000.0, 0, 0, 1, "100,100,0"}));
        // The second save overwrites the first through the duplicate-key update, so content and
        // manifests hold the later values.
        QVERIFY(saveProgram(slab, "2026-01-01", "N10 OLD\n", QDate(2026, 1, 1)));
        QVERIFY(saveProgram(slab, tomorrow.toString(Qt::ISODate), "N10 G90\n", tomorrow));

        QCOMPARE(rows("SELECT reference, location, line_id, status, sku, manifests, content FROM cutting_programs "
                      "WHERE reference = ?", {slab}),
                 QStringList{slab + "|0|0|BLOCKED|QZWHT30|" + tomorrow.toString(Qt::ISODate) + "|N10 G90\n"});
        QVERIFY(rows("SELECT reference FROM view_nestedslabs_standing").contains(slab));
        QCOMPARE(value("SELECT reserved_qty FROM view_slabs_stock WHERE sku = 'QZWHT30'").toInt(), 1);
        QCOMPARE(value("SELECT %1.func_CheckSlabID(:slab_id);", {slab}).toBool(), false);
        QCOMPARE(rows("SELECT `order`, part, slab FROM view_manifest_summary WHERE manifest = ? ORDER BY `order`, part",
                      {tomorrow}),
                 (QStringList{"100250|A|" + slab, "100250|U1|" + slab, "100251|A|NOT NESTED", "100251|S1|"}));
        QCOMPARE(rows("SELECT ab_details, bc_details, cd_details, ad_details FROM order_parts p JOIN orders o ON o.id = p.order_id "
                      "WHERE o.`order` = '100250' AND p.part = 'A'"),
                 QStringList{"Polish|Raw|Raw|Raw"});

        QVERIFY(run("CALL %1.proc_Statistic_ProgramInfo(:program_id);", {slab}));
        QCOMPARE(rows("SELECT lenght, width, thick, labels FROM %1.`tmpTable_SlabsInfo`;"), QStringList{"3050|1440|30|100,100,0"});
        QCOMPARE(rows("SELECT `order`, part, type, strip_set, labels, path_full FROM %1.`tmp_Table_Summary`;"),
                 (QStringList{"100250|A|WORKTOP|-1|10,20,0|30,40,90|POLISH,JET,FINISH", "100250|U1|UPSTANDMINI|0|5,5,0|POLISH,FINISH",
                              "SPLASHBACKS|SB600|STOCK|-1|1,1,0|2,2,0|POLISH,FINISH"}));
        QCOMPARE(value("SELECT qty FROM stock_nested WHERE slab_ref = ?", {slab}).toInt(), 2);

        // A slab is recorded once; a program that left the standing ones keeps its saw program.
        QVERIFY(fails("CALL %1.proc_Nesting_AddSlabData(:slabid, :lenght, :width, :thick, :total, :used, :mach, :scrap, "
                      ":time, :upsqty, :stripqty, :labels);",
                      {slab, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0, 0, 0, ""}));
        // Once the program has moved to the feeder, saveProgram is refused and the stored program
        // stays as it was. Marking a nested part as a rework is still allowed.
        QVERIFY(run("CALL %1.proc_Feeder_ChangeLocation(:program,:new_location,:old_location);", {slab, 1, 0}));
        QVERIFY(!saveProgram(slab, "", "N10 NEW\n", QVariant(QMetaType(QMetaType::QDate))));
        QVERIFY(run("CALL %1.proc_Manifest_SetAsRework(:date,:order,:part)", {tomorrow, "100250", "A"}));
    }

    void holidays()
    {
        const QDate day(2030, 6, 3);
        // Approving needs the right of the account (rolled back with the rest).
        QVERIFY(run("INSERT INTO holiday_approvers (mysql_user) VALUES (?)", {KR_TestDb::user()}));
        // The first day is planned and the next approved. StaffData fills tmpTable_Data with one
        // row per holiday in the week.
        QVERIFY(run("CALL %1.proc_Holiday_SetHoliday_Planning(:payrole,:date);", {"1003", day}));
        QVERIFY(run("CALL %1.proc_Holiday_SetHoliday_Approved(:payrole,:date);", {"1003", day.addDays(1)}));
        QVERIFY(run("CALL %1.proc_Holiday_StaffData(:payrole,:start,:end);", {"1003", day, day.addDays(6)}));
        QCOMPARE(rows("SELECT * FROM %1.tmpTable_Data;"),
                 (QStringList{"2030-06-03|PLANNED", "2030-06-04|APPROVED"}));
        // Approving the planned day changes its status, and setting the second day to working
        // removes it from the list.
        QVERIFY(run("CALL %1.proc_Holiday_SetHoliday_Approved(:payrole,:date);", {"1003", day}));
        QVERIFY(run("CALL %1.proc_Holiday_SetHoliday_Working(:payrole,:date);", {"1003", day.addDays(1)}));
        QVERIFY(run("CALL %1.proc_Holiday_StaffData(:payrole,:start,:end);", {"1003", day, day.addDays(6)}));
        QCOMPARE(rows("SELECT * FROM %1.tmpTable_Data;"), QStringList{"2030-06-03|APPROVED"});
        // An unknown payrole is refused.
        QVERIFY(fails("CALL %1.proc_Holiday_SetHoliday_Planning(:payrole,:date);", {"9999", day}));
    }

    void stockResetAndOldPrograms()
    {
        // Every slab is zeroed first, so the reset has to compute stock and reservations afresh.
        // QZWHT20 comes back with 16 in stock and 1 reserved.
        QVERIFY(run("UPDATE slabs SET stock = 0, reserved = 0"));
        QVERIFY(run("CALL %1.proc_Reset_SlabsStock()"));
        QCOMPARE(rows("SELECT stock, reserved FROM slabs WHERE sku = 'QZWHT20'"), QStringList{"16|1"});
        // The last move of QZWHT20_0001 is set 40 days back, so removing old programs takes it. No
        // program is left at location 2, and five programs remain.
        QVERIFY(run("UPDATE cutting_programs SET moved_at = UTC_TIMESTAMP() - INTERVAL 40 DAY WHERE reference = 'QZWHT20_0001'"));
        QVERIFY(run("CALL %1.proc_Feeder_RemoveOldPrograms(:date);", {QDate::currentDate()}));
        QCOMPARE(value("SELECT COUNT(*) FROM cutting_programs WHERE location = 2").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM cutting_programs").toInt(), 5);
    }
};

// Runs without a GUI application. The moc include supplies the Q_OBJECT code for this class, which
// is defined in the .cpp file.
QTEST_GUILESS_MAIN(tst_KR_DbBehaviour)
#include "tst_KR_DbBehaviour.moc"
