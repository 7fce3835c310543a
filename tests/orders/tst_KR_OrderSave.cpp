/*
 * Tests KR_OrderSave on order models filled with fixture parts. It covers func_CheckProject's
 * messages and the rows it selects, func_AddPartValues' 22-value argument lists, and
 * func_SaveOrderToDatabase against a test schema. Message boxes are recorded in var_Boxes rather
 * than shown, and var_Answer is the button they return; init resets both before every test.
 * Database tests begin with KR_REQUIRE_DB, open the connections once through useDatabase, and read
 * the stored rows back over the separate admin connection. cleanupTestCase deletes the test order
 * and its manifest, removes the connections and clears the registered fixtures.
 */
#include "KR_Item_Part_Errors.h"
#include "KR_OrderData.h"
#include "KR_OrderFixtures.h"
#include "KR_OrderSave.h"
#include "KR_OrderSaveFixtures.h"
#include "KR_ProxyModel_Order.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QSqlRecord>
#include <QTest>

using namespace KR_OrderSaveFixtures;

namespace
{
// kDate and kOrder match the manifest and order that the SQL statements below write as literals,
// so changing one means changing the other.
const QString kAdmin = QStringLiteral("tst_KR_OrderSave_admin");
const QDate kDate(2031, 2, 3);
const QString kOrder = QStringLiteral("T23SAVE");

// A 3000 × 600 White worktop of stock S20W. The name with the prefix added is the value stored in
// the p.ifs column.
Part worktop(const QString& pName, double pThick = 20)
{
    return {pName, QStringLiteral("IFS-") + pName, 3000, 600, pThick, QStringLiteral("White"), QStringLiteral("S20W"),
            QStringLiteral("Worktop")};
}
} // namespace

// The save's checks of the parts table and its one transaction.
class tst_KR_OrderSave : public QObject
{
    Q_OBJECT

    QList<Box> var_Boxes;
    // The button every recorded box returns. checks sets it per data row.
    QMessageBox::StandardButton var_Answer = QMessageBox::Ok;
    // Set once useDatabase has opened the connections, so later tests reuse them and cleanup
    // touches the database only if a test used it.
    bool var_DbReady = false;

    // Flattens each recorded box to title|text, so all boxes compare in one QCOMPARE.
    QStringList boxes() const
    {
        QStringList result;
        for (const Box& box : var_Boxes)
            result.append(box.title + QLatin1Char('|') + box.text);
        return result;
    }

    // Maps proxy selections back to source rows and sorts them, so the result does not depend on
    // the proxy's sorting or the selection's order.
    static QList<int> selectedSourceRows(const Order::KR_Model_Order& pModel, QItemSelectionModel& pSelection)
    {
        QList<int> rows;
        for (const QModelIndex& index : pSelection.selectedRows())
            rows.append(pModel.var_Proxy->mapToSource(index).row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    bool admin(const QString& pStatement)
    {
        // Runs one statement on the admin connection. On failure it logs the driver's error with
        // the statement and returns false, which the callers' QVERIFY turns into a test failure.
        QSqlQuery query(QSqlDatabase::database(kAdmin));
        if (query.exec(pStatement))
            return true;
        qWarning().noquote() << query.lastError().text() << "in" << pStatement;
        return false;
    }

    // The order's part rows as the database holds them.
    QStringList storedParts()
    {
        // Gives one string per part, ordered by name. The last column joins each error's kind and
        // id with no separator, for example FIXED_BY_US1, and reads NULL for a part without
        // errors.
        return rows(kAdmin, QStringLiteral("SELECT p.part, p.type, p.sku, p.lenght, p.width, p.thick, p.ab_polished, "
                                           "p.bc_polished, p.cd_polished, p.ad_polished, p.ab_details, p.bc_details, "
                                           "p.cd_details, p.ad_details, p.objects, p.zpl_objects, p.ifs, p.default_path, "
                                           "p.removed, (SELECT GROUP_CONCAT(e.kind, e.error_id ORDER BY e.kind, e.error_id) "
                                           "FROM part_errors e WHERE e.part_id = p.id) "
                                           "FROM order_parts p JOIN orders o ON o.id = p.order_id "
                                           "WHERE o.manifest = '2031-02-03' AND o.`order` = 'T23SAVE' ORDER BY p.part"));
    }

    // The order as an earlier save left it: parts A, C and OLD.
    void storeFixtureOrder()
    {
        // Deleting the order first and then adding A, C and OLD (each 1000 × 500, no polished
        // edges) gives every test that calls this the same starting rows, whatever an earlier test
        // left behind.
        QVERIFY(admin(QStringLiteral("DELETE FROM orders WHERE `order` = 'T23SAVE'")));
        for (const char* part : {"A", "C", "OLD"})
            QVERIFY(admin(QStringLiteral("CALL proc_Order_AddPart('2031-02-03','T23SAVE','%1','Worktop','S20W',1000,500,20,"
                                         "0,0,0,0,'','','','','','','IFS-%1','',NULL,NULL)")
                              .arg(QLatin1String(part))));
    }

    void useDatabase()
    {
        // The connections are opened only once per run.
        if (var_DbReady)
            return;
        KR_TestDb::open(kAdmin);
        connectModule();
        TQuenlow_NS::var_DatabaseName = KR_TestDb::schema();
        var_DbReady = true;
    }

    // The table of the fixture order: A (CNC, fixed-by-us error 1), U1 (an
    // upstand without route) and c (C in lower case).
    void fillTable(Order::KR_Model_Order& pModel, KR_OrderSave& pSave)
    {
        Part a = worktop(QStringLiteral("A"));
        a.ab = true;
        a.path = 2;
        addPart(pModel, a);
        // Gives A one error through the errors item at column 14. saveWritesEveryPart sees it
        // stored as FIXED_BY_US1.
        pModel.func_GetErrorsItem(0, 14)->func_SetError(1, 1, true);
        Part upstand {QStringLiteral("U1"), QStringLiteral("IFS-U1"), 3000, 150, 20, QStringLiteral("White"),
                      QStringLiteral("S20W"), QStringLiteral("Upstand")};
        upstand.ab = true;
        upstand.cd = true;
        addPart(pModel, upstand);
        // A lower-case c against the stored C. The save is expected to keep C's row and give it
        // the table's values, including IFS-c.
        addPart(pModel, worktop(QStringLiteral("c")));
        // These texts become A's objects and zpl_objects columns. U1 and c get none.
        pSave.var_Drawings.insert(QStringLiteral("A"), {QStringLiteral("SINK,HOB"), QStringLiteral("TAP")});
    }

private slots:
    void initTestCase()
    {
        KR_Static::var_AppType = KR_Static_NS::AppType(2);
        // From here on, every message box is recorded in var_Boxes and answered with var_Answer.
        recordBoxes(&var_Boxes, &var_Answer);
        KR_OrderFixtures::registerPartTypes();
        // Only error ids 1 to 3 are registered. failureRollsBack uses 999 to make one part fail.
        KR_OrderFixtures::registerErrors(TQuenlow_NS::MODEL_PARTS_ERRORS, {1, 2, 3});
        // Two stock entries: S20W White 20 and S30B Black 30. checks tests each part's SKU, colour
        // and thickness against them.
        registerStock({{QStringLiteral("S20W"), QStringLiteral("White"), 20, QStringLiteral("Q1")},
                       {QStringLiteral("S30B"), QStringLiteral("Black"), 30, QString()}});
        KR_OrderFixtures::fillRoutes();
        TQuenlow_NS::var_UnitsDisplay = TQuenlow_NS::METRIC_MM;
        // With precision 1, checks_data expects 19.6 to pass against a 20 slab and 19.4 to fail.
        TQuenlow_NS::var_PrecisionOrder = 1;
    }

    void init()
    {
        var_Boxes.clear();
        var_Answer = QMessageBox::Ok;
    }

    void cleanupTestCase()
    {
        KR_MessageBox::func_SetHandler({});
        if (var_DbReady) {
            admin(QStringLiteral("DELETE FROM orders WHERE `order` = 'T23SAVE'"));
            // The manifest is deleted only when no order still uses it.
            admin(QStringLiteral("DELETE FROM manifests WHERE manifest = '2031-02-03' AND NOT EXISTS "
                                 "(SELECT 1 FROM orders WHERE manifest = '2031-02-03')"));
        }
        removeConnection(QStringLiteral("MySQL_TovikQuenlow_Order"));
        removeConnection(QStringLiteral("MySQL_TovikQuenlow"));
        removeConnection(kAdmin);
        KR_OrderFixtures::clearRegistry();
    }

    // Row 0 is A, row 1 is B with the fetched changes.
    void checks_data()
    {
        QTest::addColumn<QString>("ifsB");
        QTest::addColumn<double>("thickB");
        QTest::addColumn<QString>("colourB");
        QTest::addColumn<QString>("skuB");
        QTest::addColumn<QString>("typeB");
        QTest::addColumn<QStringList>("minix");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QStringList>("expectedBoxes");
        QTest::addColumn<QList<int>>("selected");

        // Every expected box is this title followed by its text. Part-list messages end with the
        // failing names after a newline. A failing row selects source row 1, which is B.
        const QString check = QStringLiteral("Project Saving (Check)|");
        const QStringList white {QStringLiteral("White")};
        const int ok = QMessageBox::Ok;
        QTest::newRow("all fine") << "IFS-B" << 20.0 << "White" << "S20W" << "Worktop" << white << ok << true
                                  << QStringList() << QList<int>();
        // A single space counts as an empty field.
        QTest::newRow("an empty field") << " " << 20.0 << "White" << "S20W" << "Worktop" << white << ok << false
                                        << QStringList({check + "Some fields are empty."}) << QList<int>({1});
        // A thickness of 0 is reported as an empty field too.
        QTest::newRow("thickness 0") << "IFS-B" << 0.0 << "White" << "S20W" << "Worktop" << white << ok << false
                                     << QStringList({check + "Some fields are empty."}) << QList<int>({1});
        QTest::newRow("19.6 against 20") << "IFS-B" << 19.6 << "White" << "S20W" << "Worktop" << white << ok << true
                                         << QStringList() << QList<int>();
        QTest::newRow("19.4 against 20")
            << "IFS-B" << 19.4 << "White" << "S20W" << "Worktop" << white << ok << false
            << QStringList({check + "SKU, Colour, Thickness not match. Part's list:\nB"}) << QList<int>({1});
        QTest::newRow("colour not the slab's")
            << "IFS-B" << 20.0 << "Black" << "S20W" << "Worktop" << white << ok << false
            << QStringList({check + "SKU, Colour, Thickness not match. Part's list:\nB"}) << QList<int>({1});
        QTest::newRow("SKU not in stock")
            << "IFS-B" << 20.0 << "White" << "S99" << "Worktop" << white << ok << false
            << QStringList({check + "SKU, Colour, Thickness not match. Part's list:\nB"}) << QList<int>({1});
        QTest::newRow("an unknown type")
            << "IFS-B" << 20.0 << "White" << "S20W" << "Bench" << white << ok << false
            << QStringList({check + "Non Existing Types. Part's list:\nB"}) << QList<int>({1});
        QTest::newRow("a type with blanks") << "IFS-B" << 20.0 << "White" << "S20W" << "Splashback" << white << ok
                                            << true << QStringList() << QList<int>();
        // When the parts' colours differ from var_OrderColours, a box asks the user: Cancel fails
        // the check and Save passes it. Either way no row is selected.
        QTest::newRow("colours other than MINIX's, cancelled")
            << "IFS-B" << 30.0 << "Black" << "S30B" << "Worktop" << white << int(QMessageBox::Cancel) << false
            << QStringList({check + "Minix and order colours not match."}) << QList<int>();
        QTest::newRow("colours other than MINIX's, saved")
            << "IFS-B" << 30.0 << "Black" << "S30B" << "Worktop" << white << int(QMessageBox::Save) << true
            << QStringList({check + "Minix and order colours not match."}) << QList<int>();
        // Repeats and order in var_OrderColours do not matter, since Black and White cover parts A
        // (White) and B (Black).
        QTest::newRow("same colours in another order, repeated")
            << "IFS-B" << 30.0 << "Black" << "S30B" << "Worktop"
            << QStringList({"Black", "White", "Black"}) << ok << true << QStringList() << QList<int>();
    }

    void checks()
    {
        QFETCH(QString, ifsB);
        QFETCH(double, thickB);
        QFETCH(QString, colourB);
        QFETCH(QString, skuB);
        QFETCH(QString, typeB);
        QFETCH(QStringList, minix);
        QFETCH(int, answer);
        QFETCH(bool, passes);
        QFETCH(QStringList, expectedBoxes);
        QFETCH(QList<int>, selected);

        Order::KR_Model_Order model;
        addPart(model, worktop(QStringLiteral("A")));
        addPart(model, {QStringLiteral("B"), ifsB, 2000, 600, thickB, colourB, skuB, typeB});
        KR_OrderData data;
        data.var_OrderColours = minix;
        QItemSelectionModel selection(model.var_Proxy);
        // An earlier selection is cleared first.
        selection.select(model.var_Proxy->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Every box in this row answers with the data row's button.
        var_Answer = QMessageBox::StandardButton(answer);
        KR_OrderSave save(&model, &data, nullptr);
        // The expected boxes and selected rows are compared after the check, so both are part of
        // its result.
        QCOMPARE(save.func_CheckProject(&selection), passes);
        QCOMPARE(boxes(), expectedBoxes);
        QCOMPARE(selectedSourceRows(model, selection), selected);
    }

    // The failing row is selected where the sorted table shows it.
    void checkSelectsInSortedTable()
    {
        Order::KR_Model_Order model;
        // Only A fails, through its thickness of 0.
        addPart(model, worktop(QStringLiteral("A"), 0));
        addPart(model, worktop(QStringLiteral("B")));
        addPart(model, worktop(QStringLiteral("C")));
        // Sorting column 1, the name, in descending order shows C, B, A, so A is at proxy row 2.
        // The check must map the failing source row 0 through the proxy to select it there.
        model.var_Proxy->sort(1, Qt::DescendingOrder);
        KR_OrderData data;
        data.var_OrderColours = {QStringLiteral("White")};
        QItemSelectionModel selection(model.var_Proxy);
        KR_OrderSave save(&model, &data, nullptr);
        QVERIFY(!save.func_CheckProject(&selection));
        const QModelIndexList rows = selection.selectedRows(1);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().row(), 2);
        QCOMPARE(rows.first().data(Order::ROLE_VALUE).toString(), QStringLiteral("A"));
    }

    void addPartValues()
    {
        Order::KR_Model_Order model;
        KR_OrderData data;
        data.var_ManifestDate = kDate;
        data.var_OrderName = kOrder;
        KR_OrderSave save(&model, &data, nullptr);
        fillTable(model, save);
        // Each row is read from the model with func_ReadPart and turned into the arguments of
        // proc_Order_AddPart, whose 22 values storeFixtureOrder also passes: indexes 12–15 are the
        // edge details, 16–17 the drawing texts, and 19 the route name.
        const QList<QVariant> a = save.func_AddPartValues(KR_OrderSave::func_ReadPart(&model, 0));
        const QList<QVariant> upstand = save.func_AddPartValues(KR_OrderSave::func_ReadPart(&model, 1));
        QCOMPARE(a.size(), 22);
        // A worktop's details are empty strings, not NULL.
        QCOMPARE(a.at(12).toString(), QString());
        QVERIFY(!a.at(12).isNull());
        QCOMPARE(a.at(16).toString(), QStringLiteral("SINK,HOB"));
        QCOMPARE(a.at(17).toString(), QStringLiteral("TAP"));
        QCOMPARE(a.at(19).toString(), QStringLiteral("CNC"));
        QCOMPARE(a.at(20).toString(), QStringLiteral("1"));
        QVERIFY(a.at(21).isNull());
        // An upstand: its edges and sizes in the details; no route, no drawing: NULL and empty.
        QCOMPARE(upstand.mid(12, 4), QList<QVariant>({"Polish 150", "Raw 3000", "Polish 150", "Raw 3000"}));
        QVERIFY(upstand.at(19).isNull());
        QCOMPARE(upstand.at(16).toString(), QString());
        QVERIFY(upstand.at(20).isNull());
    }

    // Every part written; C is kept although the table writes it in lower
    // case; OLD, whose drawing was deleted, is marked removed.
    void saveWritesEveryPart()
    {
        KR_REQUIRE_DB();
        useDatabase();
        storeFixtureOrder();
        Order::KR_Model_Order model;
        KR_OrderData data;
        data.var_ManifestDate = kDate;
        data.var_OrderName = kOrder;
        KR_OrderSave save(&model, &data, nullptr);
        fillTable(model, save);
        // A successful save shows no box.
        QVERIFY(save.func_SaveOrderToDatabase());
        QCOMPARE(boxes(), QStringList());
        // Columns follow storedParts: name, type, SKU, sizes, four polished flags, four details,
        // objects, zpl_objects, ifs, route, removed and errors. C takes the table's sizes and
        // IFS-c but keeps its name. OLD keeps its old values with removed set to 1.
        QCOMPARE(storedParts(),
                 QStringList({"A|Worktop|S20W|3000|600|20|1|0|0|0|||||SINK,HOB|TAP|IFS-A|CNC|0|FIXED_BY_US1",
                              "C|Worktop|S20W|3000|600|20|0|0|0|0|||||||IFS-c||0|NULL",
                              "OLD|Worktop|S20W|1000|500|20|0|0|0|0|||||||IFS-OLD||1|NULL",
                              "U1|Upstand|S20W|3000|150|20|1|0|1|0|Polish 150|Raw 3000|Polish 150|Raw 3000|||IFS-U1||0|NULL"}));
        // After the save, the save's own connection must be closed.
        QVERIFY(!QSqlDatabase::database(KR_OrderSave::var_Connection, false).isOpen());
    }

    // Part P saved twice, typed "before" in the first save (none: P is new
    // to the order) and "after" in the second, the nesting save having
    // written P's edge details in between or not. The nesting save's details
    // of a part that is not an upstand are kept; those of an upstand are the
    // order save's own, and go when it is saved as another type.
    void saveKeepsNestingDetails_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("nested");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("details");

        const QString none = QStringLiteral("|||");
        const QString nesting = QStringLiteral("Polish 620|Raw 3000|Raw 620|Polish 3000");
        const QString upstand = QStringLiteral("Polish 620|Raw 3000|Polish 620|Raw 3000");
        QTest::newRow("a part new to the order") << QString() << false << "Worktop" << none;
        QTest::newRow("a worktop not nested") << "Worktop" << false << "Worktop" << none;
        QTest::newRow("a nested worktop") << "Worktop" << true << "Worktop" << nesting;
        QTest::newRow("a nested worktop made a plinth") << "Worktop" << true << "Plinth" << nesting;
        QTest::newRow("a nested worktop made an upstand") << "Worktop" << true << "Upstand" << upstand;
        QTest::newRow("a nested upstand") << "Upstand" << true << "Upstand" << upstand;
        QTest::newRow("an upstand made a worktop") << "Upstand" << false << "Worktop" << none;
    }

    void saveKeepsNestingDetails()
    {
        KR_REQUIRE_DB();
        QFETCH(QString, before);
        QFETCH(bool, nested);
        QFETCH(QString, after);
        QFETCH(QString, details);
        useDatabase();
        // Deleting the order means the first save, or the only one, starts with no part P.
        QVERIFY(admin(QStringLiteral("DELETE FROM orders WHERE `order` = 'T23SAVE'")));
        KR_OrderData data;
        data.var_ManifestDate = kDate;
        data.var_OrderName = kOrder;
        // Each save builds a fresh model holding only P, 3000 × 620 with ab and cd polished. As an
        // upstand, P's own details would read Polish 620|Raw 3000|Polish 620|Raw 3000.
        const auto save = [&](const QString& pType) {
            Order::KR_Model_Order model;
            Part part {QStringLiteral("P"), QStringLiteral("IFS-P"), 3000, 620, 20, QStringLiteral("White"),
                       QStringLiteral("S20W"), pType};
            part.ab = true;
            part.cd = true;
            addPart(model, part);
            KR_OrderSave orderSave(&model, &data, nullptr);
            return orderSave.func_SaveOrderToDatabase();
        };
        if (!before.isEmpty())
            QVERIFY(save(before));
        if (nested)
            QVERIFY(admin(QStringLiteral("CALL proc_Nesting_AddPartDetails('2031-02-03','T23SAVE','P','Polish 620',"
                                         "'Raw 3000','Raw 620','Polish 3000')")));
        QVERIFY(save(after));
        QCOMPARE(boxes(), QStringList());
        QCOMPARE(rows(kAdmin, QStringLiteral("SELECT p.type, p.ab_details, p.bc_details, p.cd_details, p.ad_details "
                                             "FROM order_parts p JOIN orders o ON o.id = p.order_id "
                                             "WHERE o.`order` = 'T23SAVE'")),
                 QStringList({after + QLatin1Char('|') + details}));
    }

    // A part the database refuses, or a connection lost in the middle: the
    // database is as before, and a box says so.
    void failureRollsBack_data()
    {
        QTest::addColumn<bool>("killConnection");
        QTest::newRow("an error id the table lacks") << false;
        QTest::newRow("the connection lost after the first part") << true;
    }

    void failureRollsBack()
    {
        KR_REQUIRE_DB();
        QFETCH(bool, killConnection);
        useDatabase();
        storeFixtureOrder();
        const QStringList before = storedParts();
        Order::KR_Model_Order model;
        KR_OrderData data;
        data.var_ManifestDate = kDate;
        data.var_OrderName = kOrder;
        KR_OrderSave save(&model, &data, nullptr);
        fillTable(model, save);
        if (killConnection) {
            // Once row 0 has been saved, the save's own connection id is read and the connection
            // is killed from the admin connection, so a later part fails inside the transaction.
            connect(&save, &KR_OrderSave::signal_PartSaved, this, [this](int pRow) {
                if (pRow != 0)
                    return;
                QSqlQuery own(QSqlDatabase::database(KR_OrderSave::var_Connection, false));
                QVERIFY(own.exec(QStringLiteral("SELECT CONNECTION_ID()")) && own.next());
                QVERIFY(admin(QStringLiteral("KILL %1").arg(own.value(0).toULongLong())));
            });
        } else {
            // Error id 999 is neither registered nor present in the errors table, so saving row 1
            // fails.
            model.func_GetErrorsItem(1, 14)->var_Errors[0].insert(999, true);
        }
        QVERIFY(!save.func_SaveOrderToDatabase());
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Save Order"));
        QVERIFY2(var_Boxes.first().text.startsWith(QStringLiteral("Saving Order In Database failed. Detail: ")),
                 qPrintable(var_Boxes.first().text));
        // The stored rows must equal those read before the save, so nothing written before the
        // failure remains.
        QCOMPARE(storedParts(), before);
        // Reconnects the module so that the following tests have a working connection again.
        connectModule();
    }

    void connectionDoesNotOpen()
    {
        KR_REQUIRE_DB();
        useDatabase();
        storeFixtureOrder();
        const QStringList before = storedParts();
        // From here the save's connection cannot be opened. The save must fail with a single Save
        // Order box and leave the stored rows as they were.
        unreachableModule();
        Order::KR_Model_Order model;
        KR_OrderData data;
        data.var_ManifestDate = kDate;
        data.var_OrderName = kOrder;
        KR_OrderSave save(&model, &data, nullptr);
        fillTable(model, save);
        QVERIFY(!save.func_SaveOrderToDatabase());
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Save Order"));
        QCOMPARE(storedParts(), before);
        connectModule();
    }
};

QTEST_MAIN(tst_KR_OrderSave)
#include "tst_KR_OrderSave.moc"
