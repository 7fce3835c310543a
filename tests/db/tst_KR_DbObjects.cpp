/*
 * Runs data-driven Qt Test checks against a live database opened once in initTestCase and held in
 * var_Db for every test function. columns may run a bound CALL, then runs a plain SELECT and
 * compares the first row's described fields with an expected name:kind list. functions checks one
 * value from each stored function, and slabStockViewRows compares the current slab stock view with
 * the SELECT text taken from its migration file. Each SQL string marks the schema with %1, which
 * qualified fills in before execution. Tests that change data open a transaction first and roll it
 * back after reading; userType and serverSettingKeys only read.
 */
#include "KR_DbTestUtil.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QTest>

// Every object the programs call exists and gives the columns, with the
// kinds, that its callers read. Each row runs in a transaction that is
// rolled back.
class tst_KR_DbObjects : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Db;

    // Works on its own copy of pSql and replaces every %1 with the test schema: if schema() gave
    // kr, "SELECT * FROM %1.view_orders" would become "SELECT * FROM kr.view_orders". A LIKE
    // pattern such as '%QZ%' is left alone, because only the two characters %1 are matched.
    QString qualified(QString pSql) const { return pSql.replace(QStringLiteral("%1"), KR_TestDb::schema()); }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        // The connection is registered under the name tst_objects and kept in var_Db. On failure,
        // open writes the reason into error, and the check below reports that reason.
        var_Db = KR_TestDb::open(QStringLiteral("tst_objects"), KR_TestDb::schema(), &error);
        // A failure in initTestCase stops Qt Test from running any of the test functions, so no
        // later test touches a closed connection.
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
    }

    // Each row supplies an optional CALL with its bind values, the SELECT that reads the result,
    // the expected name:kind fields and whether their order matters.
    void columns_data()
    {
        QTest::addColumn<QString>("call");        // CALL filling temporary tables, or empty
        QTest::addColumn<QVariantList>("binds");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QStringList>("fields");  // "name:kind"
        QTest::addColumn<bool>("positional");     // the callers read by position

        // Rows without a CALL use this empty list, since columns uses binds only for the CALL.
        const QVariantList none;
        // Shared by the Feeder and Statistic ProgramInfo rows, so both procedures must fill
        // tmp_Table_Summary with this same set of columns.
        const QString summaryProgram = QStringLiteral(
            "manifest:date order:text part:text ifs:text sku:text type:text lenght:double width:double thick:double "
            "is_upstand:int strip_set:int rework:int removed_qty:int ab_details:text bc_details:text cd_details:text "
            "ad_details:text zone:text labels:text zpl_objects:text path_full:text");
        // The expected tmpTable_SlabsInfo columns, checked for both ProgramInfo procedures.
        const QString slabsInfo = QStringLiteral("lenght:double width:double thick:double labels:text");
        // Splits pFields on single spaces, so "ip:text port:int" becomes two entries. Two spaces
        // in a row would produce an empty entry that no described field can match. pPositional
        // defaults to false.
        auto row = [](const char* pName, const QString& pCall, const QVariantList& pBinds, const QString& pSelect,
                      const QString& pFields, bool pPositional = false) {
            QTest::newRow(pName) << pCall << pBinds << pSelect << pFields.split(QLatin1Char(' ')) << pPositional;
        };

        // server start-up and identification (rows straight from the CALL)
        row("proc_get_instance_interface", QString(), none, QStringLiteral("CALL %1.proc_get_instance_interface('demo')"),
            QStringLiteral("ip:text port:int"));
        // Rows without a CALL put the procedure call in the select itself, so columns runs it as a
        // plain statement and reads its rows directly.
        row("proc_get_instance_modules", QString(), none, QStringLiteral("CALL %1.proc_get_instance_modules('demo')"),
            QStringLiteral("name:text database:text"));
        row("proc_get_user_modules", QString(), none,
            QStringLiteral("CALL %1.proc_get_user_modules('demo','office','127.0.0.1')"),
            QStringLiteral("module:text database:text"));
        row("proc_get_user_by_name", QString(), none, QStringLiteral("CALL %1.proc_get_user_by_name('office')"),
            QStringLiteral("person_name:text mysql_ip:text mysql_user:text pwd:text user_name:text profile:text"));
        // serverSettingKeys reads this same view for the timeout keys.
        row("view_server_settings", QString(), none, QStringLiteral("SELECT * FROM %1.view_server_settings"),
            QStringLiteral("KEY:text VALUE:text"));

        // lookup views
        row("view_module_settings", QString(), none, QStringLiteral("SELECT * FROM %1.view_module_settings"),
            QStringLiteral("KEY:text VALUE:text"));
        row("view_slabs_stock", QString(), none, QStringLiteral("SELECT * FROM %1.view_slabs_stock"),
            QStringLiteral("sku:text material:text colour:text code:text template:text lenght:double width:double "
                           "thickness:double stock_1_qty:int stock_2_qty:int reserved_qty:int total_qty:int sorting:int"));
        // Positional: the first four described columns must appear in exactly this order, not just
        // somewhere in the row.
        row("view_part_types", QString(), none, QStringLiteral("SELECT * FROM %1.view_part_types"),
            QStringLiteral("NAME:text IS_UPSTAND:int IS_STANDARD_UPSTAND:int S_MINI_MAXI_UPSTAND:int"), true);
        // Positional with fifteen names, so the leading fifteen columns must line up one for one.
        row("view_machining_layers", QString(), none, QStringLiteral("SELECT * FROM %1.view_machining_layers"),
            QStringLiteral("NAME:text SAW:int POLISH:int WATER:int CNC:int GROOVES:int SINK_POLISH:int SINK_INSET:int "
                           "SINK_BELFAST:int HOB:int TAPHOLE:int POWER_SOCKET:int RECESS:int ZPL_CUTTS:int UPS_PLISH:int"),
            true);
        row("view_tapholediameters", QString(), none, QStringLiteral("SELECT * FROM %1.view_tapholediameters"),
            QStringLiteral("DIAMETER:double"), true);
        row("view_orders_errors", QString(), none, QStringLiteral("SELECT * FROM %1.view_orders_errors"),
            QStringLiteral("ID:int NAME:text DESCRIPTION:text"), true);
        row("view_parts_errors", QString(), none, QStringLiteral("SELECT * FROM %1.view_parts_errors"),
            QStringLiteral("ID:int NAME:text DESCRIPTION:text"), true);
        row("view_holiday_staff", QString(), none, QStringLiteral("SELECT * FROM %1.view_holiday_staff"),
            QStringLiteral("name:text surname:text payrole:text max_holidays:int"));
        // The filter keeps only today's manifest, so the demo data must hold an order dated today,
        // because columns requires at least one row.
        row("view_orders", QString(), none, QStringLiteral("SELECT `order` FROM %1.view_orders WHERE `manifest`=CURDATE()"),
            QStringLiteral("order:text"));
        row("view_stockproduction", QString(), none, QStringLiteral("SELECT * FROM %1.`view_stockproduction`;"),
            QStringLiteral("group:text part:text ifs:text part_number:text sku:text lenght:double width:double thick:double"));

        // programs, feeder and lines
        row("view_nestedslabs_feeder", QString(), none, QStringLiteral("SELECT * FROM %1.view_nestedslabs_feeder"),
            QStringLiteral("reference:text line_id:text status:text priority:int reworks:int manifests:text"));
        row("view_nestedslabs_standing", QString(), none,
            QStringLiteral("SELECT `reference` FROM %1.view_nestedslabs_standing;"), QStringLiteral("reference:text"));
        // The IN filter needs reference QZWHT20_0001 in the demo data, or the row check in columns
        // fails.
        row("view_nestedslabs_backup", QString(), none,
            QStringLiteral("SELECT `reference` FROM %1.`view_nestedslabs_backup` WHERE `reference` IN ('QZWHT20_0001');"),
            QStringLiteral("reference:text"));
        // The content column is expected as bytes, not text. QZWHT20_0002 is also the program
        // passed to the ProgramInfo procedures below.
        row("view_nestedslabs_feeder_pgm", QString(), none,
            QStringLiteral("SELECT * FROM %1.`view_nestedslabs_feeder_pgm` WHERE `reference` IN ('QZWHT20_0002');"),
            QStringLiteral("reference:text content:bytes reworks:int"));
        // The LIKE pattern starts with %Q, not %1, so qualified leaves it unchanged.
        row("view_nestedslabs", QString(), none,
            QStringLiteral("SELECT `reference` FROM %1.`view_nestedslabs` WHERE `reference` LIKE '%QZ%';"),
            QStringLiteral("reference:text"));
        // Only the three named columns are selected, so the described record holds exactly these
        // fields.
        row("view_nestedslabs_place", QString(), none,
            QStringLiteral("SELECT `location`, `line_id`, `cancelled` FROM %1.`view_nestedslabs_place` WHERE `reference` = "
                           "'QZWHT20_0002';"),
            QStringLiteral("location:int line_id:text cancelled:int"));

        // manifests and the journal
        row("view_manifest_summary", QString(), none, QStringLiteral("SELECT * FROM %1.view_manifest_summary;"),
            QStringLiteral("manifest:date order:text part:text sku:text type:text is_order:int lenght:double width:double "
                           "thick:double minix_colours:text slab:text order_status:text part_status:text "
                           "suspend_status:text suspend_user:text suspend_details:text suspend_time:datetime"));
        // The CALL records an activity for order 100250 by Tester on today's date before the view
        // is read. The transaction rollback in columns removes that entry afterwards.
        row("view_manifest_activity",
            QStringLiteral("CALL %1.proc_ManifestActivity_Add_Project(:manifest,:order,:user,:status);"),
            {QDate::currentDate(), QStringLiteral("100250"), QStringLiteral("Tester"), true},
            QStringLiteral("SELECT * FROM %1.view_manifest_activity;"),
            QStringLiteral("manifest:date order:text part:text user:text job:text time:datetime"));

        // procedures filling temporary tables
        const QVariantList year = {QDate(2026, 1, 1), QDate(2026, 12, 31)};
        // Binds the whole of 2026 as the range. The SELECT names the temporary table without the
        // schema.
        row("proc_Holiday_BankHolidays", QStringLiteral("CALL %1.proc_Holiday_BankHolidays(:start,:end);"), year,
            QStringLiteral("SELECT * FROM tmpTable_BankHolidays;"), QStringLiteral("date:date name:text"));
        const QVariantList staff = {QStringLiteral("1001"), QDate(2025, 10, 1), QDate(2027, 9, 30)};
        // Both StaffData rows make the same CALL. Each row has its own transaction, so the
        // procedure runs again before each temporary table is read.
        row("proc_Holiday_StaffData/tmpTable_Staff", QStringLiteral("CALL %1.proc_Holiday_StaffData(:payrole,:start,:end);"),
            staff, QStringLiteral("SELECT * FROM %1.tmpTable_Staff;"), QStringLiteral("max_hdays:int extra_hdays:int"));
        row("proc_Holiday_StaffData/tmpTable_Data", QStringLiteral("CALL %1.proc_Holiday_StaffData(:payrole,:start,:end);"),
            staff, QStringLiteral("SELECT * FROM %1.tmpTable_Data;"), QStringLiteral("date:date status:text"));
        const QVariantList program = {QStringLiteral("QZWHT20_0002")};
        // Runs the procedure for program QZWHT20_0002 and checks the slab table it fills. The next
        // row checks the summary table from the same CALL.
        row("proc_Feeder_ProgramInfo/tmpTable_SlabsInfo", QStringLiteral("CALL %1.proc_Feeder_ProgramInfo(:program_id);"),
            program, QStringLiteral("SELECT * FROM %1.`tmpTable_SlabsInfo`;"), slabsInfo);
        row("proc_Feeder_ProgramInfo/tmp_Table_Summary", QStringLiteral("CALL %1.proc_Feeder_ProgramInfo(:program_id);"),
            program, QStringLiteral("SELECT * FROM %1.`tmp_Table_Summary`;"), summaryProgram);
        row("proc_Statistic_ProgramInfo/tmpTable_SlabsInfo",
            QStringLiteral("CALL %1.proc_Statistic_ProgramInfo(:program_id);"), program,
            QStringLiteral("SELECT * FROM %1.`tmpTable_SlabsInfo`;"), slabsInfo);
        row("proc_Statistic_ProgramInfo/tmp_Table_Summary",
            QStringLiteral("CALL %1.proc_Statistic_ProgramInfo(:program_id);"), program,
            QStringLiteral("SELECT * FROM %1.`tmp_Table_Summary`;"), summaryProgram);
        // QZCAL30_0001 is also the slab that the "slab id cancelled" function row cancels before
        // checking it.
        row("proc_Feeder_Standing_ProgramInfo", QStringLiteral("CALL %1.proc_Feeder_Standing_ProgramInfo(:prg_name);"),
            {QStringLiteral("QZCAL30_0001")}, QStringLiteral("SELECT * FROM %1.`tmp_Table_Summary`;"),
            QStringLiteral("manifest:date order:text reworks:int"));
        // The cancellation is rolled back at the end of the row, so later rows still see the slab
        // uncancelled.
        row("proc_Nesting_CancelSlab", QStringLiteral("CALL %1.proc_Nesting_CancelSlab(:slab_id);"),
            {QStringLiteral("QZCAL30_0001")}, QStringLiteral("SELECT * FROM %1.`tmp_CancelledSlabParts`;"),
            QStringLiteral("date:date order:text part:text"));

        // orders, manifests and their statistics
        const QVariantList order = {QDate::currentDate(), QStringLiteral("100240"), QVariant(QMetaType(QMetaType::QString))};
        // Shared by the next two rows. The binds give today's date, order 100240 and a null value
        // typed as QString for :part.
        const QString orderInfo = QStringLiteral("CALL %1.proc_OrderInfo(:date,:order,:part);");
        row("proc_OrderInfo/tmpTable_OrderInfoData", orderInfo, order, QStringLiteral("SELECT * FROM tmpTable_OrderInfoData;"),
            QStringLiteral("manifest:date order:text part:text ifs:text type:text is_upstand:int sku:text lenght:double "
                           "width:double thick:double ab_polished:int bc_polished:int cd_polished:int ad_polished:int "
                           "ab_details:text bc_details:text cd_details:text ad_details:text objects:text zpl_objects:text "
                           "default_path:text full_path:text zone:text fixed_by_us:text sent_to_fix:text"));
        row("proc_OrderInfo/tmpTable_Orders", orderInfo, order, QStringLiteral("SELECT * FROM tmpTable_Orders;"),
            QStringLiteral("fixed_by_us:text sent_to_fix:text suspend_status:text suspend_user:text suspend_details:text "
                           "suspend_time:datetime"));
        // Reads the same temporary table as proc_OrderInfo but expects only a subset of its
        // columns.
        row("proc_Scanner_OrderInfo", QStringLiteral("CALL %1.proc_Scanner_OrderInfo(:order,:part,:user);"),
            {QStringLiteral("100240"), QStringLiteral("A"), QStringLiteral("Chloe Machine")},
            QStringLiteral("SELECT * FROM tmpTable_OrderInfoData;"),
            QStringLiteral("manifest:date order:text part:text type:text sku:text lenght:double width:double thick:double "
                           "objects:text full_path:text"));
        row("proc_Statistic_Order", QStringLiteral("CALL %1.proc_Statistic_Order(:date,:order);"),
            {QDate::currentDate(), QStringLiteral("100240")}, QStringLiteral("SELECT * FROM tmpTable_Summary;"),
            QStringLiteral("manifest:date order:text part:text is_rework:int nested_slab:text qty_nested:int"));
        // One CALL text serves two rows, each reading a different temporary table the procedure
        // fills.
        const QString manifestStatistic = QStringLiteral("CALL %1.proc_Statistic_Manifest(:manifest);");
        row("proc_Statistic_Manifest/tmpTable_SlabStatistic", manifestStatistic, {QDate::currentDate()},
            QStringLiteral("SELECT * FROM %1.`tmpTable_SlabStatistic`;"),
            QStringLiteral("date:date slabs_qty:int cnc_qty:int jet_qty:int parts_qty:int reworks_qty:int strip_sets:int"));
        row("proc_Statistic_Manifest/tmpTable_ManifestStatistic", manifestStatistic, {QDate::currentDate()},
            QStringLiteral("SELECT * FROM %1.`tmpTable_ManifestStatistic`;"),
            QStringLiteral("title:text orders:text parts:int worktops:int upstands:int"));
        // Covers the seven days before today up to today, so slab activity in that window is
        // needed for a row.
        const QVariantList range = {QDate::currentDate().addDays(-7), QDate::currentDate()};
        // Columns common to every SlabsArea grouping. Each row below appends the columns of its
        // own grouping, from total down to day and sku.
        const QString areas = QStringLiteral("qty:int total_area:double used_area:double machining_area:double "
                                             "scrap_area:double used_area_proc:double machining_area_proc:double "
                                             "scrap_area_proc:double");
        const QString slabsArea = QStringLiteral("CALL %1.proc_Statistic_SlabsArea(:from,:to);");
        row("proc_Statistic_SlabsArea/tmp_Total_Grp_Total", slabsArea, range,
            QStringLiteral("SELECT * FROM %1.`tmp_Total_Grp_Total`;"), areas);
        row("proc_Statistic_SlabsArea/tmp_Total_Grp_Thick", slabsArea, range,
            QStringLiteral("SELECT * FROM %1.`tmp_Total_Grp_Thick`;"), areas + QStringLiteral(" thick:double"));
        row("proc_Statistic_SlabsArea/tmp_Total_Grp_Sku", slabsArea, range,
            QStringLiteral("SELECT * FROM %1.`tmp_Total_Grp_Sku`;"), areas + QStringLiteral(" thick:double sku:text"));
        row("proc_Statistic_SlabsArea/tmp_Grp_Day_Sku", slabsArea, range,
            QStringLiteral("SELECT * FROM %1.`tmp_Grp_Day_Sku`;"), areas + QStringLiteral(" thick:double sku:text day:date"));
        // The :order bind is a null QString, matching how the order binds above leave :part empty.
        row("proc_UpstandStrips_FullList", QStringLiteral("CALL %1.proc_UpstandStrips_FullList(:manifest,:order);"),
            {QDate::currentDate(), QVariant(QMetaType(QMetaType::QString))}, QStringLiteral("SELECT * FROM %1.`tmpTable_Summary`;"),
            QStringLiteral("sku:text order:text height:int nested_parts_qty:int nested_parts:text nested_lenghts:text "
                           "cancelled_parts_qty:int cancelled_parts:text cancelled_lenghts:text hold_parts_qty:int "
                           "hold_parts:text hold_lenghts:text is_standard:int"));
    }

    // Stored functions: one value each.
    void functions_data()
    {
        // An invalid QVariant in expected stands for SQL NULL. A bool is compared as truth, any
        // other value as text.
        QTest::addColumn<QString>("select");
        QTest::addColumn<QVariantList>("binds");
        QTest::addColumn<QVariant>("expected");
        // Order 100240 on today's manifest must yield the two colours joined by |, in this order.
        QTest::newRow("minix colours") << "SELECT %1.func_GetOrderData_MinixColour(:manifest, :order)"
                                       << QVariantList{QDate::currentDate(), "100240"}
                                       << QVariant(QStringLiteral("ARCTIC WHITE|CONCRETE GREY"));
        // An order that does not exist gives NULL, not an empty string.
        QTest::newRow("minix colours of an unknown order") << "SELECT %1.func_GetOrderData_MinixColour(:manifest, :order)"
                                                           << QVariantList{QDate::currentDate(), "999999"} << QVariant();
        // For an existing slab the function returns false; only the unused QZWHT20_0099 below
        // gives true.
        QTest::newRow("slab id known") << "SELECT %1.func_CheckSlabID(:slab_id);" << QVariantList{"QZWHT20_0001"}
                                       << QVariant(false);
        // Expects false only because functions cancels this slab inside the row's transaction
        // before calling the function.
        QTest::newRow("slab id cancelled") << "SELECT %1.func_CheckSlabID(:slab_id);" << QVariantList{"QZCAL30_0001"}
                                           << QVariant(false);
        QTest::newRow("slab id new") << "SELECT %1.func_CheckSlabID(:slab_id);" << QVariantList{"QZWHT20_0099"}
                                     << QVariant(true);
        QTest::newRow("slab id not nested") << "SELECT %1.func_CheckSlabID(:slab_id);" << QVariantList{"NOT NESTED"}
                                            << QVariant(false);
    }

    // Runs one stored function per row inside a transaction and compares the single value it
    // returns.
    void functions()
    {
        QFETCH(QString, select);
        QFETCH(QVariantList, binds);
        QFETCH(QVariant, expected);
        QVERIFY(var_Db.transaction());
        // Only for this data tag, the slab is cancelled in the same transaction before the
        // function runs, so the function sees the cancellation and the rollback undoes it.
        if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("slab id cancelled"))
            QVERIFY(QSqlQuery(var_Db).exec(QStringLiteral("CALL proc_Nesting_CancelSlab('QZCAL30_0001')")));
        QSqlQuery query(var_Db);
        QVERIFY2(KR_DbTest::exec(query, qualified(select), binds), qPrintable(query.lastError().text()));
        QVERIFY(query.next());
        // The value is copied out before finish and rollback release the query and end the
        // transaction, and only then compared.
        const QVariant value = query.value(0);
        query.finish();
        QVERIFY(var_Db.rollback());
        // NULL must be returned exactly when expected is invalid; a non-null result for an unknown
        // order fails here.
        QCOMPARE(value.isNull(), !expected.isValid());
        // Comparing bools through toBool lets a numeric 0 or 1 from the server match false or
        // true.
        if (expected.typeId() == QMetaType::Bool)
            QCOMPARE(value.toBool(), expected.toBool());
        else if (expected.isValid())
            QCOMPARE(value.toString(), expected.toString());
    }

    // Runs an optional bound CALL, then the SELECT, and checks the first row's fields; everything
    // runs in one transaction that is rolled back at the end.
    void columns()
    {
        QFETCH(QString, call);
        QFETCH(QVariantList, binds);
        QFETCH(QString, select);
        QFETCH(QStringList, fields);
        QFETCH(bool, positional);

        QVERIFY(var_Db.transaction());
        QSqlQuery query(var_Db);
        if (!call.isEmpty()) {
            // The CALL runs with the row's binds and must succeed before any temporary table it
            // fills can be read.
            QVERIFY2(KR_DbTest::exec(query, qualified(call), binds), qPrintable(query.lastError().text()));
            // A result set here would mean the procedure returns rows instead of filling tables,
            // which the row's SELECT would then miss.
            QVERIFY2(!query.isSelect(), "a CALLed procedure must not return a result set");
        }
        // Plain statements as the callers run them: QMYSQL returns no rows
        // from a prepared CALL.
        QSqlQuery result(var_Db);
        QVERIFY2(result.exec(qualified(select)), qPrintable(result.lastError().text()));
        // Fields are described from an actual row, so an empty view or table fails the row even
        // when its columns are right.
        QVERIFY2(result.next(), "the demo data gives at least one row");
        // describe yields entries comparable with fields, so a column present with another kind
        // counts as missing.
        const QStringList actual = KR_DbTest::describe(result.record());
        // Takes only as many leading columns as are expected: with four expected names,
        // actual.mid(0, 4) must equal them in order, and any extra columns after them are allowed.
        if (positional)
            QCOMPARE(actual.mid(0, fields.size()), fields);
        // Every expected field must appear somewhere. The failure message lists all described
        // fields to show what came back instead.
        for (const QString& field : fields)
            QVERIFY2(actual.contains(field), qPrintable(field + QStringLiteral(" not in ") + actual.join(' ')));
        // A CALL's rows come with a status result; take it before the next statement.
        while (result.nextResult()) {
        }
        // Both queries are finished before the rollback so that no open result keeps the
        // connection busy.
        result.finish();
        query.finish();
        QVERIFY(var_Db.rollback());
    }

    // The slab stock view gives, row for row and cell for cell (values and
    // kinds), what its first definition gave, also for a slab with
    // fractional sizes and for reservations on every location.
    void slabStockViewRows()
    {
        // The migration file is located under the directory named by the KR_SOURCE_DIR environment
        // variable.
        QFile file(KR_TestDb::env("KR_SOURCE_DIR") + QStringLiteral("/db/migrations/0003_views.sql"));
        QVERIFY2(file.open(QIODevice::ReadOnly), "KR_SOURCE_DIR names the source tree");
        // Non-greedy, with . matching newlines, so the capture spans several lines and ends at the
        // first semicolon after AS.
        const QRegularExpression definition(QStringLiteral("CREATE VIEW view_slabs_stock AS(.*?);"),
                                            QRegularExpression::DotMatchesEverythingOption);
        // With no match, captured(1) is empty and the contains check below fails instead of
        // comparing against nothing.
        const QString first = definition.match(QString::fromUtf8(file.readAll())).captured(1);
        QVERIFY(first.contains(QLatin1String("FROM slabs s")));

        QVERIFY(var_Db.transaction());
        QSqlQuery change(var_Db);
        // Adds slab AAFRACT with fractional sizes and a negative stock_2, copying material and
        // colour from the slab with the highest sku. It then points location 2 programs at it and
        // cancels the location 0 programs, all before either query reads the view.
        for (const char* sql :
             {"INSERT INTO slabs (sku, material_id, colour_id, lenght, width, thickness, stock_1, stock_2) "
              "SELECT 'AAFRACT', material_id, colour_id, 3050.04, 0.1 + 0.2, 19.999999999999996, 2, -1 FROM slabs "
              "ORDER BY sku DESC LIMIT 1",
              "UPDATE cutting_programs SET sku = 'AAFRACT' WHERE location = 2",
              "UPDATE cutting_programs SET cancelled_at = NOW() WHERE location = 0"})
            QVERIFY2(change.exec(QLatin1String(sql)), qPrintable(change.lastError().text()));
        // Builds a header from the described fields, then one entry per row with each cell written
        // as its type name and value joined by |. A failed query returns just its error text, so
        // the comparison shows the error.
        const auto rows = [this](const QString& pSelect) {
            QStringList rows;
            QSqlQuery result(var_Db);
            if (!result.exec(pSelect))
                return QStringList{result.lastError().text()};
            rows << KR_DbTest::describe(result.record()).join(' ');
            while (result.next()) {
                QStringList cells;
                for (int field = 0; field < result.record().count(); ++field) {
                    const QVariant cell = result.value(field);
                    // Doubles are written with 17 significant digits, so two values differing only
                    // in their last bits produce different text.
                    cells << QStringLiteral("%1:%2").arg(QString::fromLatin1(cell.metaType().name()),
                                                         cell.typeId() == QMetaType::Double
                                                             ? QString::number(cell.toDouble(), 'g', 17)
                                                             : cell.toString());
                }
                rows << cells.join('|');
            }
            return rows;
        };
        // Both queries run inside the same transaction, after the changes and before the rollback,
        // so they see identical data.
        const QStringList now = rows(QStringLiteral("SELECT * FROM view_slabs_stock"));
        const QStringList before = rows(first);
        QVERIFY(var_Db.rollback());
        // More than ten entries means the header plus at least ten rows, which guards against two
        // empty results comparing equal.
        QVERIFY2(now.size() > 10, qPrintable(now.join('\n')));
        // The inserted slab must show up as a QString cell followed by at least one more cell.
        QVERIFY(now.join('\n').contains(QLatin1String("QString:AAFRACT|")));
        // The comparison is list to list, so row order, cell order, kinds and values must all
        // match between the two definitions.
        QCOMPARE(now, before);
    }

    // The user type comes as the exact key text of the enum, NULL when unknown.
    void userType_data()
    {
        // An invalid QVariant for type means the function must return NULL for that user.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QVariant>("type");
        QTest::newRow("client") << "office" << QVariant(QStringLiteral("CLIENT"));
        QTest::newRow("terminal") << "cnc1" << QVariant(QStringLiteral("TERMINAL"));
        QTest::newRow("plc") << "plc1" << QVariant(QStringLiteral("PLC"));
        QTest::newRow("unknown") << "nobody" << QVariant();
    }

    void userType()
    {
        QFETCH(QString, user);
        QFETCH(QVariant, type);
        QSqlQuery query(var_Db);
        // Uses a single ? placeholder bound from user. No transaction is opened, since the
        // function only reads.
        QVERIFY(KR_DbTest::exec(query, qualified(QStringLiteral("SELECT %1.func_GetUserType_By_Name(?)")), {user}));
        QVERIFY(query.next());
        // NULL is accepted only for the unknown user; otherwise the text must match the expected
        // type exactly.
        QCOMPARE(query.value(0).isNull(), !type.isValid());
        if (type.isValid())
            QCOMPARE(query.value(0).toString(), type.toString());
    }

    // Every key the server reads is seeded.
    void serverSettingKeys()
    {
        // Each role has its own socket and ping timeout keys; DEFAULT has a socket timeout only.
        const QStringList keys = {"DEFAULT/SocketTimeOut", "CLIENT/SocketTimeOut", "TERMINAL/SocketTimeOut",
                                  "PLC/SocketTimeOut",     "CLIENT/PingTimeOut",   "TERMINAL/PingTimeOut",
                                  "PLC/PingTimeOut"};
        for (const QString& key : keys) {
            const QVariant value = KR_DbTest::scalar(
                var_Db, qualified(QStringLiteral("SELECT `VALUE` FROM %1.view_server_settings WHERE `KEY` = ?")), {key});
            // toUInt returns 0 for a missing row, NULL, non-numeric text or zero, so each of these
            // fails and names the key.
            QVERIFY2(value.toUInt() > 0, qPrintable(key));
        }
    }
};

// Provides main with a QCoreApplication instead of a GUI application, then runs every private slot
// of tst_KR_DbObjects.
QTEST_GUILESS_MAIN(tst_KR_DbObjects)
#include "tst_KR_DbObjects.moc"
