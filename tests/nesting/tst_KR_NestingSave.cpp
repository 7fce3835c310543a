// Save DBase against MariaDB: parts, stock parts and slabs with their saw
// programs in one transaction, in key order; every failure (a procedure's
// MyError, a slab recorded before, a program that left the standing programs,
// a lost commit, a connection that does not open) rolls everything back and
// leaves the page's lists and slab data as they were.

#include "KR_DbProxy.h"
#include "KR_NestingFixture.h"
#include "KR_ServerTestKit.h"
#include "KR_TestDb.h"

#include "KR_MessageBox.h"
#include "Mode_Nesting.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSizeF>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace KR_NestingFixture;

namespace
{
// Drives Mode_Nesting's save action against a database schema made for this run, then checks both
// the stored rows and what is left on the page. initTestCase creates the schema and opens the
// page's office connection plus a separate "Check" connection used only to read results back. It
// also inserts fixture orders, a stock group and a program on the feeder, and replaces message
// boxes with a handler that records each one in var_Boxes. Each test fills the page's models with
// addPart and addStock and var_SlabData with slabRecord, calls slot_TriggeredAction_SaveDatabase,
// then compares the recorded boxes, signal spies, pageState snapshots and SQL results. Every slab
// reference carries var_Run, so cleanupTestCase can delete the run's rows by prefix.
const QDate kDay1(2031, 7, 1);
const QDate kDay2(2031, 7, 2);
// Matches the stock_groups row inserted by initTestCase; failures swaps in an unknown name for the
// "group" case.
const QString kGroup = QStringLiteral("S30 GROUP");
} // namespace

class tst_KR_NestingSave : public QObject
{
    Q_OBJECT

    // A schema of its own: the fixture adds stock groups and orders that the
    // tests counting the demo plant's rows must not see.
    KR_ServerTestKit::TestSchema var_Schema;
    QString var_Run; // keeps this run's slab ids apart from earlier runs
    // One "title|text" string for each message box the page tried to show, cleared before every
    // test by init.
    QStringList var_Boxes;

    // The prefix and run id are the same ones that cleanupTestCase's LIKE pattern uses, so every
    // slab named here is deleted at the end.
    QString slab(const QString& pName) const { return QStringLiteral("QZWHT20_S30%1%2").arg(var_Run, pName); }

    // Reads through the "Check" connection; each row's columns are joined with '|', and a failed
    // query returns a single "error: ..." row, so a comparison fails showing the server's text.
    static QStringList column(const QString& pSql)
    {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("Check")));
        QStringList rows;
        if (!query.exec(pSql))
            return {QStringLiteral("error: ") + query.lastError().text()};
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Builds a quoted SQL list, e.g. {"a", "b"} gives ('a','b').
    QString inList(const QStringList& pSlabs) const { return QStringLiteral("('%1')").arg(pSlabs.join("','")); }

    // A nested production row: one label per slab, the given counted quantity.
    static int addPart(Mode_Nesting& pPage, const QDate& pDate, const QString& pOrder, const QString& pPart, int pQty,
                       int pCounted, const QStringList& pSlabs, int pZpl = 2, const QStringList& pEdges = {},
                       int pStripSet = -1)
    {
        // Sets the item roles the save reads: COL_PATH carries the route, COL_QTY at UserRole+5
        // the counted quantity, COL_METADATA the edge details, and COL_STATUS the slab flag, strip
        // set, positions and label flag.
        KR_Model_Nesting& model = *pPage.var_Model_Nesting;
        const int row = func_AddPart(model, pDate, pOrder, pPart, "WORKTOP", "QZWHT20", pQty, QString(), {}, false);
        model.item(row, KR_Model_Nesting::COL_PATH)->setData(4, Qt::UserRole);
        // The padding is stripped on save: full_path is stored as JET,CNC,FINISH and path as
        // JET,CNC, as the expected rows in save show.
        model.item(row, KR_Model_Nesting::COL_PATH)->setData(" JET,CNC,FINISH ", Qt::UserRole + 9);
        model.item(row, KR_Model_Nesting::COL_QTY)->setData(pCounted, Qt::UserRole + 5);
        // Edges {" e1 ", "e2"} are stored trimmed as ab_details e1 and bc_details e2, with
        // cd_details left NULL.
        model.item(row, KR_Model_Nesting::COL_METADATA)->setData(pEdges, Qt::UserRole + 9);
        QStandardItem* status = model.item(row, KR_Model_Nesting::COL_STATUS);
        QVariantMap map;
        // Positions follow the slab's index: {s2, s1} gives s2 "100,310,0" and s1 "200,310,0",
        // which is the 200 seen on part B's slab-1 row.
        for (int i = 0; i < pSlabs.size(); ++i)
            map.insert(pSlabs.at(i), QStringLiteral("%1,310,0").arg(100 * (i + 1)));
        status->setData(pSlabs.isEmpty() ? 1 : 2, Qt::UserRole + 7);
        status->setData(pStripSet, Qt::UserRole + 8);
        status->setData(map, Qt::UserRole + 9);
        // failures passes 1 here for its "label" case, which makes the save refuse with the ZPL
        // message; save also uses 3 for one row.
        status->setData(pZpl, Qt::UserRole + 6);
        return row;
    }

    static int addStock(Mode_Nesting& pPage, const QString& pGroup, const QString& pPart, const QString& pSku, int pQty,
                        const QString& pSlab)
    {
        KR_Model_StockProducts& model = *pPage.var_Model_StockProducts;
        const int row = func_AddStock(model, pGroup, pPart, pSku, pQty, QString(), {}, false);
        model.item(row, KR_Model_StockProducts::COL_PATH)->setData(1, Qt::UserRole);
        model.item(row, KR_Model_StockProducts::COL_PATH)->setData("JET,FINISH", Qt::UserRole + 9);
        // The counted 3, not pQty, is stored as stock_nested.qty; of the four metadata values, s1
        // and s4 are stored as ab_details and ad_details.
        model.item(row, KR_Model_StockProducts::COL_QTY)->setData(3, Qt::UserRole + 5);
        model.item(row, KR_Model_StockProducts::COL_METADATA)->setData(QStringList{"s1", "s2", "s3", "s4"},
                                                                       Qt::UserRole + 9);
        QStandardItem* status = model.item(row, KR_Model_StockProducts::COL_STATUS);
        status->setData(2, Qt::UserRole + 7);
        status->setData(QVariantMap{{pSlab, "1,1,0|2,2,0|3,3,0"}}, Qt::UserRole + 9);
        status->setData(1, Qt::UserRole + 6); // a failed label does not stop stock parts
        return row;
    }

    static QVariantList slabRecord(const QStringList& pDates, const QByteArray& pProgram)
    {
        // The dates become the program's manifests, sorted, without duplicates and in ISO form:
        // {"05-03-2025", "01-03-2025", "05-03-2025"} gives "2025-03-01,2025-03-05" with latest
        // "2025-03-05"; an empty list gives an empty manifests field and a NULL latest.
        return {QStringLiteral("QZWHT20"), QSizeF(3050, 1440), 20.0, 4392000.0, 1200000.0, 295400.0, 2896600.0, 0,
                1, 2, 1, QStringLiteral("2900,1380,0"), pDates, 0, pProgram};
    }

    // What a test compares before and after a save that must change nothing.
    static QString pageState(Mode_Nesting& pPage)
    {
        // One "qty:counted:status:slab keys" token for each nesting and stock row, then the number
        // of hand-added upstand strips, then the slab data keys, all joined with spaces.
        QStringList state;
        const auto rows = [&state](QStandardItemModel* pModel, int pQty, int pStatus) {
            for (int row = 0; row < pModel->rowCount(); ++row) {
                state << QStringLiteral("%1:%2:%3:%4")
                             .arg(pModel->item(row, pQty)->data(Qt::UserRole).toInt())
                             .arg(pModel->item(row, pQty)->data(Qt::UserRole + 5).toInt())
                             .arg(pModel->item(row, pStatus)->data(Qt::UserRole + 7).toInt())
                             .arg(pModel->item(row, pStatus)->data(Qt::UserRole + 9).toMap().keys().join(','));
            }
        };
        rows(pPage.var_Model_Nesting, KR_Model_Nesting::COL_QTY, KR_Model_Nesting::COL_STATUS);
        rows(pPage.var_Model_StockProducts, KR_Model_StockProducts::COL_QTY, KR_Model_StockProducts::COL_STATUS);
        // Extra upstand strips added by hand (the list offers the others again).
        int added = 0;
        // The flag in column 5 marks a strip added by hand; a save that clears those strips
        // changes this count.
        for (int row = 0; row < pPage.var_Model_ExtraUpstands->rowCount(); ++row)
            added += pPage.var_Model_ExtraUpstands->index(row, 5).data(Qt::UserRole).toBool() ? 1 : 0;
        state << QString::number(added) << pPage.var_SlabData.keys();
        return state.join(' ');
    }

    // A committed save sends one MANIFEST_RELOAD_ALL message; a failed save sends none.
    static int reloads(const QSignalSpy& pSpy)
    {
        return int(std::count_if(pSpy.cbegin(), pSpy.cend(), [](const QList<QVariant>& pArgs) {
            return pArgs.at(0).toInt() == TQuenlow_NS::MANIFEST_RELOAD_ALL;
        }));
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        // A fresh schema for each run, so the fixture rows never mix with the demo plant that
        // other tests count.
        QVERIFY2(var_Schema.create(KR_ServerTestKit::uniqueName(QStringLiteral("krnestsave_")), &error), qPrintable(error));
        QVERIFY2(var_Schema.applyDemo(&error), qPrintable(error));
        // The page's connection is the office client's, under its account.
        QVERIFY2(KR_TestDb::openAsOffice(QStringLiteral("MySQL_TovikQuenlow"), var_Schema.name(), &error).isOpen(),
                 qPrintable(error));
        // A separate session sees only committed rows, so reading through "Check" shows whether a
        // save was rolled back.
        QVERIFY2(KR_TestDb::open(QStringLiteral("Check"), var_Schema.name(), &error).isOpen(), qPrintable(error));
        TQuenlow_NS::var_DatabaseName = var_Schema.name();
        func_FillNestingRoutes();
        // A value of at most eight digits, placed in every slab reference of this run.
        var_Run = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);

        // Orders of manifest days of their own, a stock group, a program on the feeder.
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("Check")));
        // The rows give each failure case something to miss: X has the unknown type ODDTYPE, P2
        // has an empty IFS code, and the FEED program sits at location 1, the feeder, with content
        // "N10 G90", which is checked unchanged at the end of failures.
        const QStringList fixture{
            "INSERT IGNORE INTO manifests (manifest) VALUES ('2031-07-01'), ('2031-07-02')",
            "INSERT IGNORE INTO orders (manifest, `order`) VALUES ('2031-07-01', 'S30A'), ('2031-07-01', 'S30B'), "
            "('2031-07-02', 'S30A')",
            "INSERT IGNORE INTO order_parts (order_id, part, type, sku) SELECT o.id, p.part, p.type, 'QZWHT20' "
            "FROM orders o JOIN (SELECT 'A' AS part, 'WORKTOP' AS type UNION ALL SELECT 'B', 'WORKTOP' "
            "UNION ALL SELECT 'X', 'ODDTYPE') p WHERE o.`order` IN ('S30A', 'S30B')",
            "INSERT IGNORE INTO stock_groups (name) VALUES ('S30 GROUP')",
            "INSERT IGNORE INTO stock_parts (group_name, part) VALUES ('S30 GROUP', 'P1'), ('S30 GROUP', 'P2')",
            "INSERT IGNORE INTO stock_part_variants (group_name, part, sku, ifs) VALUES "
            "('S30 GROUP', 'P1', 'QZWHT20', 'IFS-S30-P1'), ('S30 GROUP', 'P2', 'QZWHT20', '')",
            QStringLiteral("INSERT INTO cutting_programs (reference, location, line_id, content) VALUES ('%1', 1, 1, "
                           "'N10 G90')")
                .arg(slab("FEED"))};
        for (const QString& sql : fixture)
            QVERIFY2(query.exec(sql), qPrintable(sql + ": " + query.lastError().text()));

        // Each box is recorded and answered with Ok at once, so no dialog blocks a test.
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes << pTitle + '|' + pText;
            return QMessageBox::Ok;
        });
    }

    void init() { var_Boxes.clear(); }

    // database() with open set to false does not reopen a closed connection; each table string
    // carries its own WHERE column, so one format builds every DELETE … LIKE statement.
    void cleanupTestCase()
    {
        KR_MessageBox::func_SetHandler(nullptr);
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("Check"), false));
        const QString like = QStringLiteral("'QZWHT20_S30%1%'").arg(var_Run);
        for (const char* table : {"nested_parts WHERE slab_ref", "stock_nested WHERE slab_ref",
                                     "nested_slabs WHERE reference", "cutting_programs WHERE reference"})
            query.exec(QStringLiteral("DELETE FROM %1 LIKE %2").arg(QLatin1String(table), like));
    }

    // A committed save: calls in key order, the figures and programs stored,
    // the page cleared of what was saved; the same slab saved again is refused.
    void save()
    {
        const QString s1 = slab("1"), s2 = slab("2");
        Mode_Nesting page(nullptr);
        QSignalSpy sent(&page, &Mode_Nesting::signal_SendSocketData);
        QSignalSpy saved(&page, &Mode_Nesting::signal_ActionActive_SAVE);
        // Rows in the reverse of their key order.
        addPart(page, kDay2, "S30A", "A", 1, 1, {s2});
        // The only row with strip set 0; all the others are stored with -1.
        addPart(page, kDay1, "S30B", "A", 2, 1, {s1}, 2, {}, 0); // came with strip set 0
        addPart(page, kDay1, "S30A", "B", 1, 2, {s2, s1}, 2, {" e1 ", "e2"});
        addPart(page, kDay1, "S30A", "A", 1, 1, {s1}, 3);
        // Without slabs the row gets status flag 1 and stays on the page as "1:0:1:".
        addPart(page, kDay1, "S30A", "X", 1, 0, {}, 1); // not nested: not written, kept
        addStock(page, kGroup, "P1", "QZWHT20", 5, s1);
        // A hand-added strip; after the save the count in pageState is 0.
        func_AddExtra(*page.var_Model_ExtraUpstands, "QZWHT20", 3050, 100, 20, true);
        const QByteArray program("N10 G90\r\nN20 ; program\r\nN30 M30\r\n");
        page.var_SlabData.insert(s2, slabRecord({}, program));
        page.var_SlabData.insert(s1, slabRecord({"05-03-2025", "01-03-2025", "05-03-2025"}, program));

        page.slot_TriggeredAction_SaveDatabase();
        // No boxes at all means the save went through.
        QCOMPARE(var_Boxes, QStringList());
        QCOMPARE(saved.count(), 1);
        QCOMPARE(reloads(sent), 1);
        QVERIFY(page.isEnabled());
        // The parts saved in full give their nesting reservation back.
        const auto releases = std::count_if(sent.cbegin(), sent.cend(), [](const QList<QVariant>& pArgs) {
            return pArgs.at(0).toInt() == TQuenlow_NS::MANIFEST_JOB_NESTING && pArgs.at(1).toByteArray().endsWith("|0");
        });
        QCOMPARE(int(releases), 1);

        const QString slabs = inList({s1, s2});
        // ORDER BY n.id shows the insert order: sorted by manifest, order, part and slab, the
        // reverse of how the rows were added; part B is written once for each of its two slabs.
        QCOMPARE(column("SELECT o.manifest, o.`order`, p.part, RIGHT(n.slab_ref, 1), n.strip_set, n.path, n.full_path, "
                        "n.positions FROM nested_parts n JOIN order_parts p ON p.id = n.part_id JOIN orders o ON "
                        "o.id = p.order_id WHERE n.slab_ref IN " + slabs + " ORDER BY n.id"),
                 (QStringList{"2031-07-01|S30A|A|1|-1|JET,CNC|JET,CNC,FINISH|100,310,0",
                              "2031-07-01|S30A|B|1|-1|JET,CNC|JET,CNC,FINISH|200,310,0",
                              "2031-07-01|S30A|B|2|-1|JET,CNC|JET,CNC,FINISH|100,310,0",
                              "2031-07-01|S30B|A|1|0|JET,CNC|JET,CNC,FINISH|100,310,0",
                              "2031-07-02|S30A|A|2|-1|JET,CNC|JET,CNC,FINISH|100,310,0"}));
        QCOMPARE(column("SELECT ab_details, bc_details, COALESCE(cd_details, '-') FROM order_parts p JOIN orders o ON "
                        "o.id = p.order_id WHERE o.manifest = '2031-07-01' AND o.`order` = 'S30A' AND p.part = 'B'"),
                 QStringList{"e1|e2|-"});
        QCOMPARE(column("SELECT sku, qty, full_path, positions FROM stock_nested WHERE slab_ref = '" + s1 + "'"),
                 QStringList{"QZWHT20|3|JET,FINISH|1,1,0|2,2,0|3,3,0"});
        QCOMPARE(column("SELECT ab_details, ad_details FROM stock_parts WHERE group_name = 'S30 GROUP' AND part = 'P1'"),
                 QStringList{"s1|s4"});
        QCOMPARE(column("SELECT RIGHT(reference, 1), lenght, width, thick, total, used, mach, scrap, upsqty, stripqty, "
                        "labels FROM nested_slabs WHERE reference IN " + slabs + " ORDER BY reference"),
                 (QStringList{"1|3050|1440|20|4392000|1200000|295400|2896600|1|2|2900,1380,0",
                              "2|3050|1440|20|4392000|1200000|295400|2896600|1|2|2900,1380,0"}));
        // The HEX comparison shows the program was stored byte for byte, CR LF included; both
        // programs get location 0 and priority 0.
        QCOMPARE(column("SELECT RIGHT(reference, 1), location, COALESCE(manifests, '-'), "
                        "COALESCE(latest_manifest, '-'), priority, HEX(content) = '" + program.toHex().toUpper()
                        + "' FROM cutting_programs WHERE reference IN " + slabs + " ORDER BY reference"),
                 (QStringList{"1|0|2025-03-01,2025-03-05|2025-03-05|0|1", "2|0||-|0|1"}));
        // Both new programs are among the standing programs and none is on the feeder.
        QCOMPARE(column("SELECT RIGHT(reference, 1) FROM view_nestedslabs_standing WHERE reference IN " + slabs
                        + " ORDER BY reference"),
                 (QStringList{"1", "2"}));
        QCOMPARE(column("SELECT COUNT(*) FROM view_nestedslabs_feeder WHERE reference IN " + slabs), QStringList{"0"});

        // Saved parts left, the partly nested keep their rest with all flags 3.
        QCOMPARE(pageState(page), QString("1:-1:3: 1:0:1: 2:-1:3: 0"));
        QCOMPARE(page.var_Model_Nesting->item(0, KR_Model_Nesting::COL_ORDER)->data(Qt::UserRole).toString(),
                 QString("S30B"));

        // The same slab again: the schema refuses it and nothing changes.
        addPart(page, kDay1, "S30A", "B", 1, 1, {s1});
        page.var_SlabData.insert(s1, slabRecord({}, program));
        const QString before = pageState(page);
        page.slot_TriggeredAction_SaveDatabase();
        QCOMPARE(var_Boxes.size(), 1);
        QVERIFY2(var_Boxes.at(0).startsWith("Save Nesting (Slab Data)|Saving Nested Slab Data In Database failed. "
                                            "Detail: ")
                     && var_Boxes.at(0).contains("Duplicate"),
                 qPrintable(var_Boxes.at(0)));
        QCOMPARE(pageState(page), before);
        // The count stays at 1, so the refused save sent no reload.
        QCOMPARE(reloads(sent), 1);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("fault");
        // Text before a '*' must start the box and text after it must appear in it; a box without
        // '*' must match exactly (639).
        QTest::addColumn<QString>("box");

        const QString parts = QStringLiteral("Save Nested Parts|Saving Nested Parts In Database failed. Detail: ");
        const QString stock
            = QStringLiteral("Save Nested Stock Production|Saving Nested Stock Production In Database failed. Detail: ");
        QTest::newRow("unknown order") << "order" << parts + "Can't find the order in the manifest";
        QTest::newRow("unknown part") << "part" << parts + "Can't find the part";
        QTest::newRow("unknown part type") << "type" << parts + "Can't find the part type";
        QTest::newRow("unknown stock group") << "group" << stock + "Can't find the stock group";
        QTest::newRow("part not in the group") << "stockpart" << stock + "Can't find the part in the stock group";
        QTest::newRow("unknown SKU") << "sku" << stock + "Can't find the slab's SKU code";
        QTest::newRow("no IFS code") << "ifs" << stock + "Can't find the part's IFS code";
        // A slab reference that is already recorded, so the server reports a duplicate key.
        QTest::newRow("slab recorded before")
            << "recorded" << "Save Nesting (Slab Data)|Saving Nested Slab Data In Database failed. Detail: *Duplicate";
        QTest::newRow("program left the standing programs")
            << "feeder"
            << "Save Nesting (Slab Data - Content)|Saving Nested Slab Data In Database failed. Detail: *The program is "
               "no longer among the standing programs";
        // A statement the server refuses to prepare (a missing right does the
        // same) shows the server's text, not an empty detail.
        QTest::newRow("statement refused")
            << "prepare"
            << "Save Nesting (Slab Data - Content)|Saving Nested Slab Data In Database failed. Detail: *latest_manifest";
        QTest::newRow("label not read") << "label"
                                        << "Save Database|You have parts with assigned slab, but without analized ZPL "
                                           "file";
        // The detail comes from the server and is not fixed, so only the prefix is checked.
        QTest::newRow("commit lost") << "commit" << "Save Database|Saving Nesting Data In Database failed. Detail: *";
        QTest::newRow("connection does not open")
            << "closed" << "Save Database|Saving Nesting Data In Database failed. Detail: *";
    }

    // One good part, stock part and slab, and one fault: nothing is stored
    // and the page keeps its lists and slab data for another try.
    void failures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, box);
        // Each data row uses its own slab, so rows from earlier cases cannot collide.
        const QString good = slab("G" + fault);
        Mode_Nesting page(nullptr);
        QSignalSpy sent(&page, &Mode_Nesting::signal_SendSocketData);
        QSignalSpy saved(&page, &Mode_Nesting::signal_ActionActive_SAVE);
        addPart(page, kDay1, "S30A", "A", 1, 1, {good});
        // Exactly one input is bad for the stock cases: an unknown group, a part not in the group,
        // P2 without an IFS code, or an unknown SKU.
        addStock(page, fault == "group" ? "S30 NONE" : kGroup,
                 fault == "stockpart" ? "P9"
                 : fault == "ifs"     ? "P2"
                                      : "P1",
                 fault == "sku" ? "QZNONE" : "QZWHT20", 1, good);
        page.var_SlabData.insert(good, slabRecord({"01-07-2031"}, "N10"));
        // A second part whose order, part name or part type has no match in the fixture.
        if (fault == "order" || fault == "part" || fault == "type")
            addPart(page, kDay1, fault == "order" ? "S30Z" : "S30A", fault == "part" ? "Q" : "X", 1, 1, {good});
        if (fault == "label")
            addPart(page, kDay1, "S30A", "B", 1, 1, {good}, 1);
        if (fault == "recorded")
            page.var_SlabData.insert("QZWHT20_0001", slabRecord({}, "N10"));
        // New content for the FEED program, which sits on the feeder and so is no longer among the
        // standing programs.
        if (fault == "feeder")
            page.var_SlabData.insert(slab("FEED"), slabRecord({}, "N10 replaced"));

        std::unique_ptr<KR_DbProxy> proxy;
        // The page's connection is sent through a local proxy: for "commit" the proxy cuts the
        // link when it sees the COMMIT query, and for "closed" it is stopped, so the connection
        // cannot open.
        if (fault == "commit" || fault == "closed") {
            proxy = std::make_unique<KR_DbProxy>(KR_TestDb::host(), KR_TestDb::port());
            QVERIFY(proxy->listen());
            QSqlDatabase db = QSqlDatabase::database(Mode_Nesting::func_ConnectionName(), false);
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(proxy->port());
            if (fault == "commit")
                proxy->cutOn(QByteArray("\x03" "commit")); // the COMMIT query, not "SET autocommit"
            else
                proxy->stop();
        }
        // The guard renames the column back even when a QVERIFY below returns early, so later rows
        // and tests see the normal schema.
        auto restore = qScopeGuard([this, fault] {
            if (fault == "prepare")
                var_Schema.exec(QStringLiteral("ALTER TABLE cutting_programs RENAME COLUMN latest_manifest_gone TO latest_manifest"));
        });
        // With the column renamed the server refuses to prepare the program statement, and its
        // message names latest_manifest.
        if (fault == "prepare")
            QVERIFY(var_Schema.exec(QStringLiteral("ALTER TABLE cutting_programs RENAME COLUMN latest_manifest TO latest_manifest_gone")));
        const QString before = pageState(page);
        page.slot_TriggeredAction_SaveDatabase();

        QCOMPARE(var_Boxes.size(), 1);
        const QStringList expected = box.split('*');
        QVERIFY2(var_Boxes.at(0).startsWith(expected.at(0)) && var_Boxes.at(0).contains(expected.value(1)),
                 qPrintable(var_Boxes.at(0)));
        QVERIFY2(expected.size() == 2 || var_Boxes.at(0) == box, qPrintable(var_Boxes.at(0)));
        QCOMPARE(pageState(page), before);
        QCOMPARE(reloads(sent), 0);
        // Only when the connection does not open is signal_ActionActive_SAVE never sent.
        QCOMPARE(saved.count(), fault == "closed" ? 0 : 1);
        QVERIFY(page.isEnabled());
        const QString ref = QStringLiteral("'%1'").arg(good);
        // The four counts are summed, so one "0" shows that no table kept a row for the good slab
        // after the rollback.
        QCOMPARE(column("SELECT (SELECT COUNT(*) FROM nested_parts WHERE slab_ref = " + ref
                        + ") + (SELECT COUNT(*) FROM stock_nested WHERE slab_ref = " + ref
                        + ") + (SELECT COUNT(*) FROM nested_slabs WHERE reference = " + ref
                        + ") + (SELECT COUNT(*) FROM cutting_programs WHERE reference = " + ref + ")"),
                 QStringList{"0"});
        QCOMPARE(column("SELECT content FROM cutting_programs WHERE reference = '" + slab("FEED") + "'"),
                 QStringList{"N10 G90"});
    }
};

// The page is a widget (isEnabled is checked), so a full application object is needed.
QTEST_MAIN(tst_KR_NestingSave)
#include "tst_KR_NestingSave.moc"
