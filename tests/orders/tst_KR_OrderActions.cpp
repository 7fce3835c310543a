/*
 * Drives KR_OrderActions, the whole-order actions of the order screen: error flags, suspension,
 * statistic, labels and saving. It runs against a real test database, which it reads through its
 * own kAdmin connection. Before each test, init rebuilds order T23ACT with parts A, U1 and B,
 * nests A and U1 in program PRG23, and makes fresh order data and an empty model. onModal answers
 * the modal dialogs the actions open by polling for the active modal widget. admin, orderRow and
 * rows read the results back in SQL. cleanupTestCase removes the rows, handlers, printer source
 * and connections set up here.
 */
#include "Dialog_Errors_Order.h"
#include "Dialog_Errors_Parts.h"
#include "Dialog_OrderInfo.h"
#include "Dialog_Suspend.h"
#include "Dialog_ZplPrintPreview.h"
#include "KR_Item_Part_Errors.h"
#include "KR_OrderActions.h"
#include "KR_OrderData.h"
#include "KR_OrderFixtures.h"
#include "KR_OrderSaveFixtures.h"
#include "KR_Static.h"
#include "KR_TestFiles.h"
#include "TQuenlow_NS.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace KR_OrderSaveFixtures;

namespace
{
// The name of this test's own connection, used to set up rows and read them back apart from the
// connections KR_OrderActions uses.
const QString kAdmin = QStringLiteral("tst_KR_OrderActions_admin");
const QString kPrefix = QStringLiteral("TovikQuenlow/");
// Selects the single order row this test creates. orderRow adds it to every query.
const QString kWhere = QStringLiteral("manifest = '2031-02-04' AND `order` = 'T23ACT'");
} // namespace

// What the order screen does with a whole order, against the test database:
// error flags, suspension, statistic, labels and the save with its MINIX folder.
class tst_KR_OrderActions : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    std::unique_ptr<QSettings> var_Settings;
    QList<Box> var_Boxes;
    QMessageBox::StandardButton var_Answer = QMessageBox::Ok;
    // Made anew in init; cleanup resets the model before the data.
    std::unique_ptr<KR_OrderData> var_Data;
    std::unique_ptr<Order::KR_Model_Order> var_Model;

    bool admin(const QString& pStatement)
    {
        // On failure the database's text and the statement go to the log and false is returned, so
        // a failing QVERIFY(admin(...)) shows its reason.
        QSqlQuery query(QSqlDatabase::database(kAdmin));
        if (query.exec(pStatement))
            return true;
        qWarning().noquote() << query.lastError().text() << "in" << pStatement;
        return false;
    }

    QStringList orderRow(const QString& pColumns)
    {
        // The values of the listed columns for T23ACT. The expected values show that rows() joins
        // a row's columns with | and writes SQL NULL as NULL.
        return rows(kAdmin, QStringLiteral("SELECT %1 FROM orders WHERE %2").arg(pColumns, kWhere));
    }

    // Acts on the next modal dialog of type T as soon as it shows.
    template <typename T>
    void onModal(std::function<void(T*)> pAction)
    {
        // The lambda keeps copies of the timer pointer and the action, so it outlives this call.
        // Every 5 ms, while the action under test blocks in its dialog's event loop, it checks the
        // active modal widget. At the first one of type T it stops, deletes itself and runs the
        // action. If no such dialog opens, the timer keeps running until its parent, this object,
        // is destroyed.
        auto* timer = new QTimer(this);
        timer->setInterval(5);
        connect(timer, &QTimer::timeout, this, [timer, pAction]() {
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
                timer->stop();
                // deleteLater rather than delete, because this runs inside the timer's own
                // timeout.
                timer->deleteLater();
                pAction(dialog);
            }
        });
        timer->start();
    }

    static QStringList signals_(const QSignalSpy& pSpy)
    {
        QStringList result;
        // Each emission becomes its first argument as a number, a colon, then the second argument
        // as UTF-8. An emission of 1006 with an empty payload therefore reads 1006:.
        for (const QList<QVariant>& call : pSpy)
            result.append(QStringLiteral("%1:%2").arg(call.at(0).toInt()).arg(QString::fromUtf8(call.at(1).toByteArray())));
        return result;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        KR_Static::var_AppType = KR_Static_NS::AppType(2);
        recordBoxes(&var_Boxes, &var_Answer);
        var_Settings = std::make_unique<QSettings>(var_Dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
        // The INI settings are registered by raw pointer; cleanupTestCase removes them before
        // var_Settings is destroyed.
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
        KR_OrderFixtures::registerErrors(TQuenlow_NS::MODEL_ORDERS_ERRORS, {1, 2, 3});
        KR_OrderFixtures::registerErrors(TQuenlow_NS::MODEL_PARTS_ERRORS, {1, 2, 3});
        KR_OrderFixtures::fillRoutes();
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_PART_TYPES,
                                      new KR_OrderFixtures::RowsModel({{QStringLiteral("WORKTOP"), 0, 0},
                                                                       {QStringLiteral("UPSTAND"), 1, 1}}));
        registerStock({{QStringLiteral("S20W"), QStringLiteral("White"), 20, QStringLiteral("Q1")}});
        KR_TestDb::open(kAdmin);
        connectModule();
        // The actions build their statements on this schema name, so orderReads can break a
        // statement by renaming it and then restore it.
        TQuenlow_NS::var_DatabaseName = KR_TestDb::schema();
    }

    // Order T23ACT: A and U1 cut by program PRG23 (A twice, from two labels),
    // B not nested yet.
    void init()
    {
        var_Boxes.clear();
        var_Answer = QMessageBox::Ok;
        // Deleting the order first gives every test the same starting rows.
        QVERIFY(admin(QStringLiteral("DELETE FROM orders WHERE `order` = 'T23ACT'")));
        QVERIFY(admin(QStringLiteral("DELETE FROM nested_slabs WHERE reference = 'PRG23'")));
        QVERIFY(admin(QStringLiteral("CALL proc_Order_AddPart('2031-02-04','T23ACT','A','WORKTOP','S20W',3000,600,20,"
                                     "0,1,0,1,'','','','','','HOB','IFS-A','CNC',NULL,NULL)")));
        QVERIFY(admin(QStringLiteral("CALL proc_Order_AddPart('2031-02-04','T23ACT','U1','UPSTAND','S20W',2000,150,20,"
                                     "1,0,0,0,'Polish 150','Raw 2000','Raw 150','Raw 2000','','','IFS-U1','',NULL,NULL)")));
        QVERIFY(admin(QStringLiteral("CALL proc_Order_AddPart('2031-02-04','T23ACT','B','WORKTOP','S20W',1000,600,20,"
                                     "0,0,0,0,'','','','','','','IFS-B','',NULL,NULL)")));
        QVERIFY(admin(QStringLiteral("INSERT INTO nested_slabs (reference, sku) VALUES ('PRG23', 'S20W')")));
        // A's positions hold two entries separated by |, so its statistic count is 2. U1 holds one
        // entry, and B gets no nested row at all.
        QVERIFY(admin(QStringLiteral("INSERT INTO nested_parts (part_id, slab_ref, full_path, positions) "
                                     "SELECT p.id, 'PRG23', 'SAW,CNC', IF(p.part = 'A', '1,1,0|2,2,0', '3,3,0') "
                                     "FROM order_parts p JOIN orders o ON o.id = p.order_id "
                                     "WHERE o.`order` = 'T23ACT' AND p.part IN ('A', 'U1')")));
        var_Data = std::make_unique<KR_OrderData>();
        var_Data->var_ManifestDate = QDate(2031, 2, 4);
        var_Data->var_OrderName = QStringLiteral("T23ACT");
        // The order data starts with no error flags set.
        var_Data->func_ResetErrors();
        var_Model = std::make_unique<Order::KR_Model_Order>();
    }

    void cleanup()
    {
        var_Model.reset();
        var_Data.reset();
    }

    void cleanupTestCase()
    {
        if (QSqlDatabase::contains(kAdmin)) {
            // The manifest row is deleted only when no order is left on it, so orders of other
            // tests on that manifest keep theirs.
            admin(QStringLiteral("DELETE FROM orders WHERE `order` = 'T23ACT'"));
            admin(QStringLiteral("DELETE FROM nested_slabs WHERE reference = 'PRG23'"));
            admin(QStringLiteral("DELETE FROM manifests WHERE manifest = '2031-02-04' AND NOT EXISTS "
                                 "(SELECT 1 FROM orders WHERE manifest = '2031-02-04')"));
        }
        KR_MessageBox::func_SetHandler({});
        func_SetLabelPrinterSource({});
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
        removeConnection(QStringLiteral("MySQL_TovikQuenlow_Order"));
        removeConnection(QStringLiteral("MySQL_TovikQuenlow"));
        removeConnection(kAdmin);
        KR_OrderFixtures::clearRegistry();
    }

    // The ids go in ascending, an empty kind as NULL, and come back the same.
    void orderErrorsRoundTrip()
    {
        // Kind 1 is stored as FIXED_BY_US and kind 0 as SENT_TO_FIX. Ids set as 3, then 1, read
        // back as 1 then 3. With no flags left, GROUP_CONCAT finds no rows and gives NULL.
        KR_OrderActions actions(var_Model.get(), var_Data.get(), nullptr);
        var_Data->func_SetError(1, 3, true);
        var_Data->func_SetError(1, 1, true);
        QVERIFY(actions.func_SaveOrderErrors());
        const QString ids = QStringLiteral("(SELECT GROUP_CONCAT(e.kind, e.error_id ORDER BY e.kind, e.error_id) "
                                           "FROM order_errors e WHERE e.order_id = orders.id)");
        QCOMPARE(orderRow(ids), QStringList({"FIXED_BY_US1,FIXED_BY_US3"}));
        QSqlQuery query(QSqlDatabase::database(kAdmin));
        // proc_OrderInfo fills tmpTable_Orders, which is read on the same admin connection right
        // after the call. There the ids of kind 1 read 1,3 and the ids of kind 0 read NULL.
        QVERIFY(query.exec(QStringLiteral("CALL proc_OrderInfo('2031-02-04','T23ACT',NULL)")));
        QCOMPARE(rows(kAdmin, QStringLiteral("SELECT fixed_by_us, sent_to_fix FROM tmpTable_Orders")),
                 QStringList({"1,3|NULL"}));

        var_Data->func_ResetErrors();
        var_Data->func_SetError(0, 2, true);
        QVERIFY(actions.func_SaveOrderErrors());
        QCOMPARE(orderRow(ids), QStringList({"SENT_TO_FIX2"}));
        var_Data->func_ResetErrors();
        QVERIFY(actions.func_SaveOrderErrors());
        QCOMPARE(orderRow(ids), QStringList({"NULL"}));
        QCOMPARE(var_Boxes.size(), 0);
    }

    // A read-only dialog cannot save; an editable one saves what Set wrote.
    void orderErrorsDialog_data()
    {
        // In read-only mode the Set button is disabled, so the dialog is rejected: nothing is
        // stored and var_Data keeps no flag.
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("stored");
        QTest::newRow("read-only") << false << "NULL";
        QTest::newRow("editable") << true << "FIXED_BY_US2";
    }

    void orderErrorsDialog()
    {
        QFETCH(bool, editable);
        QFETCH(QString, stored);
        KR_OrderActions actions(var_Model.get(), var_Data.get(), nullptr);
        bool seen = false;
        onModal<Dialog_Errors_Order>([&](Dialog_Errors_Order* pDialog) {
            seen = true;
            for (int row = 0; row < pDialog->var_Model_Fixed->rowCount(); ++row) {
                // The check goes on column 2 of the row whose first column reads error id 2.
                if (pDialog->var_Model_Fixed->item(row, 0)->data(Qt::DisplayRole).toUInt() == 2)
                    pDialog->var_Model_Fixed->item(row, 2)->setCheckState(Qt::Checked);
            }
            auto* set = pDialog->findChild<QPushButton*>(QStringLiteral("var_Button_Set"));
            QCOMPARE(set->isEnabled(), editable);
            if (set->isEnabled())
                set->click();
            else
                pDialog->reject();
        });
        actions.func_EditOrderErrors(editable);
        QVERIFY(seen);
        QCOMPARE(orderRow(QStringLiteral("(SELECT GROUP_CONCAT(e.kind, e.error_id) FROM order_errors e "
                                         "WHERE e.order_id = orders.id)")),
                 QStringList({stored}));
        // func_GetError(1, 2) follows what was stored: it is true only when Set saved it.
        QCOMPARE(var_Data->func_GetError(1, 2), editable);
    }

    void suspendAndLift()
    {
        KR_OrderActions actions(var_Model.get(), var_Data.get(), nullptr);
        QSignalSpy sent(&actions, &KR_OrderActions::signal_SendSocketData);
        QSignalSpy reload(&actions, &KR_OrderActions::signal_ReloadOrder);
        // suspend_time IS NULL reads 1 while the order is not suspended and 0 while it is.
        const QString columns = QStringLiteral("suspend_status, suspend_user, suspend_details, suspend_time IS NULL");

        // Not suspended: the dialog asks; cancelled, nothing happens.
        var_Data->var_SuspendStatus = QStringLiteral("NONE");
        // Each block starts from what the one before it left in the database, so the steps must
        // stay in this order.
        onModal<Dialog_Suspend>([](Dialog_Suspend* pDialog) { pDialog->reject(); });
        actions.func_Suspend(QStringLiteral("Ann Smith"));
        QCOMPARE(orderRow(columns), QStringList({"NONE|NULL|NULL|1"}));
        QCOMPARE(sent.count() + reload.count(), 0);

        // Accepted: suspended by the person logged in.
        onModal<Dialog_Suspend>([](Dialog_Suspend* pDialog) {
            QCOMPARE(pDialog->findChild<QLineEdit*>(QStringLiteral("var_LEdit_User"))->text(), QStringLiteral("Ann Smith"));
            pDialog->findChild<QComboBox*>(QStringLiteral("var_CBox_Status"))->setCurrentText(QStringLiteral("SUSPENDED"));
            pDialog->findChild<QLineEdit*>(QStringLiteral("var_LEdit_Details"))->setText(QStringLiteral("customer away"));
            pDialog->findChild<QPushButton*>(QStringLiteral("var_Button_Set"))->click();
        });
        actions.func_Suspend(QStringLiteral("Ann Smith"));
        QCOMPARE(orderRow(columns), QStringList({"SUSPENDED|Ann Smith|customer away|0"}));
        // A successful suspension sends 1006 once with an empty payload and asks once for the
        // order to reload. A cancelled dialog did neither.
        QCOMPARE(signals_(sent), QStringList({"1006:"}));
        QCOMPARE(reload.count(), 1);

        // Suspended, or an empty status: lifted without asking, user and details NULL.
        for (const QString& status : {QStringLiteral("SUSPENDED"), QString()}) {
            var_Data->var_SuspendStatus = status;
            var_Data->var_SuspendUser = QStringLiteral("Ann Smith");
            var_Data->var_SuspendDetails = QStringLiteral("customer away");
            actions.func_Suspend(QStringLiteral("Bob"));
            QCOMPARE(orderRow(columns), QStringList({"NONE|NULL|NULL|1"}));
        }
        // order_suspensions keeps one row per change in id order: the suspension, then the two
        // lifts, each with NULL user and details.
        QCOMPARE(rows(kAdmin, QStringLiteral("SELECT s.status, s.user, s.details FROM order_suspensions s "
                                             "JOIN orders o ON o.id = s.order_id WHERE o.`order` = 'T23ACT' "
                                             "ORDER BY s.id")),
                 QStringList({"SUSPENDED|Ann Smith|customer away", "NONE|NULL|NULL", "NONE|NULL|NULL"}));
        QCOMPARE(signals_(sent), QStringList({"1006:", "1006:", "1006:"}));
        QCOMPARE(reload.count(), 3);
        QCOMPARE(var_Boxes.size(), 0);
    }

    // A failed suspension is shown; after a failed statement the order and
    // manifests are reloaded all the same, without a connection nothing else happens.
    void suspendFailure_data()
    {
        QTest::addColumn<bool>("connects");
        QTest::newRow("statement fails") << true;
        QTest::newRow("no connection") << false;
    }
    void suspendFailure()
    {
        QFETCH(bool, connects);
        // T23NONE is not in the database, so the suspend statement itself fails.
        var_Data->var_OrderName = QStringLiteral("T23NONE");
        var_Data->var_SuspendStatus = QStringLiteral("SENT_TO_FIX");
        KR_OrderActions actions(var_Model.get(), var_Data.get(), nullptr);
        QSignalSpy sent(&actions, &KR_OrderActions::signal_SendSocketData);
        QSignalSpy reload(&actions, &KR_OrderActions::signal_ReloadOrder);
        // The page connection is cloned from the module connection if it does not exist yet, and
        // closed so that a new schema name takes effect at the next open.
        if (!QSqlDatabase::contains(KR_OrderSave::var_Connection))
            QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), KR_OrderSave::var_Connection);
        QSqlDatabase db = QSqlDatabase::database(KR_OrderSave::var_Connection, false);
        db.close();
        const QString schema = db.databaseName();
        // A schema that does not exist makes the connection fail instead of the statement.
        if (!connects)
            db.setDatabaseName(QStringLiteral("kr_no_such_schema"));
        actions.func_Suspend(QStringLiteral("Ann"));
        // Closed again and given back its schema before the checks, so a failing check does not
        // leave the page connection broken for later tests.
        db.close();
        db.setDatabaseName(schema);
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Suspending Order"));
        QVERIFY(var_Boxes.first().text.startsWith(QStringLiteral("Suspending order failed. Detail: ")));
        // Only a failed statement still sends 1006 and asks for a reload; a failed connection does
        // neither.
        QCOMPARE(sent.count(), connects ? 1 : 0);
        QCOMPARE(reload.count(), connects ? 1 : 0);
    }

    void statistic()
    {
        KR_OrderActions actions(var_Model.get(), var_Data.get(), nullptr);
        // Made with no parent, so the unique_ptr owns the model.
        std::unique_ptr<QStandardItemModel> model(KR_OrderActions::func_CreateStatisticModel(nullptr));
        QStringList programs;
        QVERIFY(actions.func_LoadStatistic(model.get(), programs));
        QCOMPARE(programs, QStringList({"PRG23"}));
        QStringList table;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 6; ++column)
                cells.append(model->index(row, column).data().toString());
            table.append(cells.join(QLatin1Char('|')));
        }
        // One row per part, sorted A, B, U1. The program name is padded with spaces, and the last
        // column counts positions: 2 for A, 1 for U1 and 0 for B, which was never nested.
        QCOMPARE(table, QStringList({"2031-02-04|T23ACT|A|| PRG23 |2", "2031-02-04|T23ACT|B|||0",
                                     "2031-02-04|T23ACT|U1|| PRG23 |1"}));
        QCOMPARE(model->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("PROGRAM NAME"));
    }

    // The dialog stretches the program column, is shown, and leaves the model to its owner.
    void statisticDialog()
    {
        KR_OrderActions actions(var_Model.get(), var_Data.get(), nullptr);
        bool seen = false;
        // The dialog gets the program list and the three statistic rows, and it stretches column
        // 4, the program column.
        onModal<Dialog_OrderInfo>([&](Dialog_OrderInfo* pDialog) {
            seen = true;
            QCOMPARE(pDialog->var_Programs, QStringList({"PRG23"}));
            QCOMPARE(pDialog->var_TableView->model()->rowCount(), 3);
            QCOMPARE(pDialog->var_TableView->horizontalHeader()->sectionResizeMode(4), QHeaderView::Stretch);
            pDialog->reject();
        });
        actions.func_ShowStatistic();
        QVERIFY(seen);
        QCOMPARE(var_Boxes.size(), 0);
        // Without a connection no dialog is shown; the failure is said.
        unreachableModule();
        actions.func_ShowStatistic();
        // connectModule runs right after the call, before the checks, so a failed check does not
        // leave later tests without a connection.
        connectModule();
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Order Statistic"));
    }

    void statisticDialogAlone()
    {
        // A one-column model has its column 0 stretched, just as the six-column statistic has
        // column 4 stretched.
        QStandardItemModel one(2, 1);
        Dialog_OrderInfo dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Order Statistic"));
        dialog.func_SetStatistic(&one, {});
        QCOMPARE(dialog.var_TableView->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        auto* six = KR_OrderActions::func_CreateStatisticModel(nullptr);
        dialog.func_SetStatistic(six, {QStringLiteral("P1")});
        delete six;
        // The table no longer shows a model its owner destroyed.
        QVERIFY(!dialog.var_TableView->model() || dialog.var_TableView->model()->columnCount() == 0);
    }

    // One page per selected part with a database row; upstands are kind 2.
    void labels()
    {
        KR_OrderActions actions(var_Model.get(), var_Data.get(), nullptr);
        // Of U1, A, X and a, only U1 and A get rows. X is not in the order and lowercase a does
        // not match A. U1, asked for first, comes first. Every row holds items the caller owns, so
        // they are deleted with qDeleteAll.
        const QList<LabelRow> made = actions.func_CreateLabelRows({"U1", "A", "X", "a"});
        QCOMPARE(made.size(), 2);
        QCOMPARE(made.at(0).at(LABEL_COL_PART)->text(), QStringLiteral("U1"));
        QCOMPARE(made.at(0).at(LABEL_COL_PART_KIND)->data(Qt::DisplayRole).toInt(), 2);
        QCOMPARE(made.at(0).at(LABEL_COL_AB_DETAILS)->text(), QStringLiteral("Polish 150"));
        QCOMPARE(made.at(1).at(LABEL_COL_PART_KIND)->data(Qt::DisplayRole).toInt(), 0);
        // The manifest date appears as day-month-year.
        QCOMPARE(made.at(1).at(LABEL_COL_MANIFEST)->text(), QStringLiteral("04-02-2031"));
        QCOMPARE(made.at(1).at(LABEL_COL_PATH)->text(), QStringLiteral("SAW,CNC"));
        QCOMPARE(made.at(1).at(LABEL_COL_FEATURES)->text(), QStringLiteral("HOB"));
        QCOMPARE(made.at(1).at(LABEL_COL_COPIES)->data(Qt::DisplayRole).toInt(), 1);
        for (const LabelRow& row : made)
            qDeleteAll(row);

        // Both label kinds get the same page width and height.
        for (const char* key : {"ZPL/Part/PageSize/Width", "ZPL/Upstand/PageSize/Width"})
            KR_Static::var_SqlSettings.insert(kPrefix + QLatin1String(key), QStringLiteral("75"));
        for (const char* key : {"ZPL/Part/PageSize/Height", "ZPL/Upstand/PageSize/Height"})
            KR_Static::var_SqlSettings.insert(kPrefix + QLatin1String(key), QStringLiteral("150"));
        const QString pdf = var_Dir.filePath(QStringLiteral("labels.pdf"));
        // Each printer the actions ask for writes to labels.pdf, so no real printer is needed. The
        // source is set back to empty at the end.
        func_SetLabelPrinterSource([pdf](const QString&) {
            auto* made = new QPrinter(QPrinter::ScreenResolution);
            made->setOutputFormat(QPrinter::PdfFormat);
            made->setOutputFileName(pdf);
            return made;
        });
        onModal<Dialog_ZplPrintPreview>([&](Dialog_ZplPrintPreview* pPreview) {
            QCOMPARE(pPreview->var_Model->rowCount(), 2);
            // The preview is painted by hand on its own printer before it is accepted, and this
            // writes the PDF.
            pPreview->slot_PaintRequested(pPreview->printer());
            pPreview->accept();
        });
        actions.func_PrintLabels({"A", "U1", "X"});
        QVERIFY(QFileInfo::exists(pdf));
        QProcess info;
        // pdfinfo must be installed and on the PATH. Its page count must match the two label rows,
        // for A and U1.
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(60000));
        QVERIFY2(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))),
                 "two pages");
        func_SetLabelPrinterSource({});
    }

    // The statistic and the labels read the order on the page's connection:
    // after the database ended its session they read as ever; an order the
    // database does not hold gives an empty statistic and a preview without
    // labels; with the database out of reach, or a statement that fails, the
    // failure is said with the database's text and neither an empty statistic
    // nor a preview without labels is shown.
    void orderReads_data()
    {
        // shown is the row count of the dialog or preview that opened, or -1 when none opened.
        // After an ended session it is 3 statistic rows or 2 labels, and it is 0 for an unknown
        // order. said is text the single warning must contain: for an unreachable database, text
        // the database's error gives, and for a failing statement the missing schema name. An
        // empty said means no box.
        QTest::addColumn<bool>("labels");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("said");
        for (const bool labels : {false, true}) {
            const char* place = labels ? "labels" : "statistic";
            QTest::addRow("%s, session ended", place) << labels << "ended" << (labels ? 2 : 3) << QString();
            QTest::addRow("%s, order unknown", place) << labels << "unknown" << 0 << QString();
            QTest::addRow("%s, database unreachable", place) << labels << "unreachable" << -1 << "127.0.0.1";
            QTest::addRow("%s, statement fails", place) << labels << "statement" << -1 << "kr_no_such_schema";
        }
    }
    void orderReads()
    {
        QFETCH(bool, labels);
        QFETCH(QString, fault);
        QFETCH(int, shown);
        QFETCH(QString, said);
        for (const char* key : {"ZPL/Part/PageSize/Width", "ZPL/Upstand/PageSize/Width"})
            KR_Static::var_SqlSettings.insert(kPrefix + QLatin1String(key), QStringLiteral("75"));
        for (const char* key : {"ZPL/Part/PageSize/Height", "ZPL/Upstand/PageSize/Height"})
            KR_Static::var_SqlSettings.insert(kPrefix + QLatin1String(key), QStringLiteral("150"));
        const QString pdf = var_Dir.filePath(QStringLiteral("reads.pdf"));
        func_SetLabelPrinterSource([pdf](const QString&) {
            auto* made = new QPrinter(QPrinter::ScreenResolution);
            made->setOutputFormat(QPrinter::PdfFormat);
            made->setOutputFileName(pdf);
            return made;
        });
        if (fault == QLatin1String("unknown"))
            var_Data->var_OrderName = QStringLiteral("T23NONE");
        KR_OrderActions actions(var_Model.get(), var_Data.get(), nullptr);
        // The page's connection, open, its session ended as a restart or an
        // idle time-out of the database ends it.
        if (!QSqlDatabase::contains(KR_OrderSave::var_Connection))
            QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), KR_OrderSave::var_Connection);
        QSqlDatabase db = QSqlDatabase::database(KR_OrderSave::var_Connection, false);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QString error;
        // The connection stays open on this side while the database ends its session, so the next
        // read finds a dead session.
        QVERIFY2(KR_TestDb::endSession(db, &error), qPrintable(error));
        const int port = db.port();
        const QString schema = TQuenlow_NS::var_DatabaseName;
        // Port 1 makes connecting fail. Renaming the schema keeps the connection working but makes
        // the statement fail.
        if (fault == QLatin1String("unreachable"))
            db.setPort(1);
        if (fault == QLatin1String("statement"))
            TQuenlow_NS::var_DatabaseName = QStringLiteral("kr_no_such_schema");

        // The rows the statistic dialog or the label preview shows; -1 when none is shown.
        int rows = -1;
        QTimer watch;
        watch.setInterval(5);
        // One watcher handles both dialogs, because which one opens depends on labels. It records
        // the rows and rejects the dialog, so the blocking call returns; rows stays -1 when
        // neither dialog opens.
        connect(&watch, &QTimer::timeout, this, [&rows]() {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* statistic = qobject_cast<Dialog_OrderInfo*>(modal)) {
                rows = statistic->var_TableView->model()->rowCount();
                statistic->reject();
            } else if (auto* preview = qobject_cast<Dialog_ZplPrintPreview*>(modal)) {
                rows = preview->var_Model->rowCount();
                preview->reject();
            }
        });
        watch.start();
        if (labels)
            actions.func_PrintLabels({QStringLiteral("A"), QStringLiteral("U1"), QStringLiteral("X")});
        else
            actions.func_ShowStatistic();
        watch.stop();
        // The connection is closed before the port and schema are restored, so the next open uses
        // the real values. All of this happens before any check can end the test.
        db.close();
        db.setPort(port);
        TQuenlow_NS::var_DatabaseName = schema;
        func_SetLabelPrinterSource({});

        QCOMPARE(rows, shown);
        if (said.isEmpty()) {
            QCOMPARE(var_Boxes.size(), 0);
            return;
        }
        QCOMPARE(var_Boxes.size(), 1);
        // Every failure here is shown as a warning titled after the action that failed.
        QCOMPARE(var_Boxes.first().kind, KR_MessageBox::WARNING);
        QCOMPARE(var_Boxes.first().title, labels ? QStringLiteral("Print Labels") : QStringLiteral("Order Statistic"));
        QVERIFY2(var_Boxes.first().text.contains(said), qPrintable(var_Boxes.first().text));
    }

    // The save: part errors reviewed, database, MINIX folder, 1006, the
    // success box and the order asked for again; a time-out enables the
    // page when no answer comes.
    void save_data()
    {
        // minixRoot is a folder under the temporary directory, or empty for unset. Either way the
        // database is saved and the order is asked for again. With the root unset, only that box
        // is shown and nothing is sent.
        QTest::addColumn<QString>("minixRoot");
        QTest::addColumn<QStringList>("expectedBoxes");
        QTest::addColumn<QStringList>("expectedSent");
        QTest::newRow("saved") << "minix"
                               << QStringList({"Save Order|The Order has been saved successfully"})
                               << QStringList({"1006:"});
        QTest::newRow("MINIX folder not set") << "" << QStringList({"Save Order|The MINIX orders folder is not set."})
                                              << QStringList();
    }

    void save()
    {
        QFETCH(QString, minixRoot);
        QFETCH(QStringList, expectedBoxes);
        QFETCH(QStringList, expectedSent);
        var_Settings->setValue(QStringLiteral("MINIX/Folder/Orders"),
                               minixRoot.isEmpty() ? QString() : var_Dir.filePath(minixRoot));
        // func_Rebuild refuses a missing root, so the root is created beforehand.
        QVERIFY(minixRoot.isEmpty() || QDir().mkpath(var_Dir.filePath(minixRoot)));
        // Only order saving and CSV are on, so the new folder holds just one CSV file per part.
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("ORDER/MINIX/Save_Order"), true);
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("ORDER/MINIX/Save_CSV"), true);
        var_Data->var_OrderColours = {QStringLiteral("White")};
        var_Data->var_OrderFolder = var_Dir.filePath(QStringLiteral("orders/04-02-2031/T23ACT"));
        // The model holds A and N, while the database holds A, U1 and B. After the save A and N
        // read removed = 0, and B and U1 read removed = 1, so parts left out of the model are kept
        // and marked instead of deleted.
        addPart(*var_Model, {QStringLiteral("A"), QStringLiteral("IFS-A"), 3000, 600, 20, QStringLiteral("White"),
                             QStringLiteral("S20W"), QStringLiteral("WORKTOP")});
        addPart(*var_Model, {QStringLiteral("N"), QStringLiteral("IFS-N"), 900, 600, 20, QStringLiteral("White"),
                             QStringLiteral("S20W"), QStringLiteral("WORKTOP")});

        KR_OrderActions actions(var_Model.get(), var_Data.get(), nullptr);
        QSignalSpy sent(&actions, &KR_OrderActions::signal_SendSocketData);
        QSignalSpy enabled(&actions, &KR_OrderActions::signal_SetEnabled);
        QSignalSpy requested(&actions, &KR_OrderActions::signal_RequestOrder);
        // The part errors are reviewed; closed by the window, the flags stay.
        bool reviewed = false;
        onModal<Dialog_Errors_Parts>([&](Dialog_Errors_Parts* pDialog) {
            reviewed = true;
            QVERIFY(pDialog->findChild<QPushButton*>(QStringLiteral("var_Button_Set"))->isEnabled());
            // Row 0 of the fixed model is checked, then the dialog is closed by the window instead
            // of Set, so A's errors item still reports no fixed ids of kind 1.
            pDialog->var_Model_Fixed->item(0, 2)->setCheckState(Qt::Checked);
            pDialog->close();
        });
        actions.func_Save({}, nullptr);
        QVERIFY(reviewed);
        QCOMPARE(var_Model->func_GetErrorsItem(0, 14)->func_GetErrorIds(1, true), QStringList());
        QStringList shown;
        for (const Box& box : std::as_const(var_Boxes))
            shown.append(box.title + QLatin1Char('|') + box.text);
        QCOMPARE(shown, expectedBoxes);
        QCOMPARE(signals_(sent), expectedSent);
        QCOMPARE(requested.count(), 1);
        // The order is asked for again by its folder path.
        QCOMPARE(requested.first().first().toString(), var_Data->var_OrderFolder);
        QCOMPARE(rows(kAdmin, QStringLiteral("SELECT p.part, p.removed FROM order_parts p JOIN orders o ON "
                                             "o.id = p.order_id WHERE o.`order` = 'T23ACT' ORDER BY p.part")),
                 QStringList({"A|0", "B|1", "N|0", "U1|1"}));
        if (!minixRoot.isEmpty())
            QCOMPARE(KR_TestFiles::listTree(var_Dir.filePath(QStringLiteral("minix/T23ACT"))),
                     QStringList({"T23ACT_A.csv", "T23ACT_N.csv"}));
        // The page stays disabled for the answer to the request.
        QCOMPARE(enabled.count(), 1);
        // Only the false at the start of the save is emitted, because the page waits for the
        // answer to the request.
        QCOMPARE(enabled.first().first().toBool(), false);
    }

    // A database failure enables the page at once and asks for nothing.
    void saveDatabaseFailure()
    {
        addPart(*var_Model, {QStringLiteral("A"), QStringLiteral("IFS-A"), 3000, 600, 20, QStringLiteral("White"),
                             QStringLiteral("S20W"), QStringLiteral("WORKTOP")});
        var_Data->var_OrderColours = {QStringLiteral("White")};
        // Part A carries error id 999, which is not among the registered ids 1, 2 and 3, and the
        // save stops in its database step.
        var_Model->func_GetErrorsItem(0, 14)->var_Errors[1].insert(999, true);
        KR_OrderActions actions(var_Model.get(), var_Data.get(), nullptr);
        QSignalSpy enabled(&actions, &KR_OrderActions::signal_SetEnabled);
        QSignalSpy requested(&actions, &KR_OrderActions::signal_RequestOrder);
        QSignalSpy sent(&actions, &KR_OrderActions::signal_SendSocketData);
        onModal<Dialog_Errors_Parts>([](Dialog_Errors_Parts* pDialog) { pDialog->close(); });
        actions.func_Save({}, nullptr);
        // signal_SetEnabled fires twice here, false at the start and true after the failure, where
        // a successful save fires only the false.
        QCOMPARE(enabled.count(), 2);
        QCOMPARE(enabled.last().first().toBool(), true);
        QCOMPARE(requested.count() + sent.count(), 0);
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Save Order"));
    }
};

QTEST_MAIN(tst_KR_OrderActions)
#include "tst_KR_OrderActions.moc"
