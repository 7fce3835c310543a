// The demo plant's nesting round trip on the office client's nesting page,
// with the server program, the demo database and the demo network: the parts
// still to nest are reserved and loaded, the nesting program's returned slabs
// are assigned (SLAB), their labels read (ZPL) and everything saved (Save
// DBase); the programs then stand among the standing programs, one is
// cancelled through the cancel dialog and its part comes back for nesting.

#include "KR_BoxRecorder.h"
#include "KR_DemoNetwork.h"
#include "KR_NestingOfficeKit.h"
#include "Dialog_CancelSlabs.h"
#include "KR_MessageBox.h"
#include "KR_Model_Nesting.h"
#include "KR_Model_StockProducts.h"
#include "KR_ServerTestKit.h"
#include "KR_Static.h"
#include "Mode_Nesting.h"
#include "TQuenlow_NS.h"
#include "TovikQuenlow_GUI_Client.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTest>

#include <memory>

using namespace KR_ServerTestKit;
using KR_BoxRecorder::Box;

namespace
{
// Runs pSql on the inspection connection and returns the first column of every row as text. A
// query that fails to execute gives an empty list rather than a failure, so a broken statement
// shows up as a mismatch in the comparison that uses it.
QStringList column(const QString& pSql)
{
    QStringList values;
    QSqlQuery query(KR_NestingOfficeKit::inspection());
    if (query.exec(pSql)) {
        while (query.next())
            values << query.value(0).toString();
    }
    return values;
}

// "order_part" of every row of the production list, in row order.
QStringList rowNames(const QAbstractItemModel* pModel)
{
    QStringList names;
    // Uses the Qt::UserRole data of the order and part columns, not their display text, so the
    // names stay the same however the cells are shown.
    for (int row = 0; row < pModel->rowCount(); ++row)
        names << pModel->index(row, KR_Model_Nesting::COL_ORDER).data(Qt::UserRole).toString() + QLatin1Char('_')
                     + pModel->index(row, KR_Model_Nesting::COL_PART).data(Qt::UserRole).toString();
    return names;
}
} // namespace

// Runs the demo round trip against a real schema, server and module. initTestCase must build all
// of them, and log the peer in, before roundTrip uses the fields below.
class tst_Mode_Nesting_DemoRun : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    // Created under a unique "nestrun_" name, and the demo data is applied to it, so each run has
    // its own database.
    TestSchema var_Schema;
    std::unique_ptr<ServerRun> var_Server;
    std::unique_ptr<QSettings> var_Settings;
    QString var_Instance;
    // Raw pointer. cleanupTestCase hands it to KR_NestingOfficeKit::tearDown together with the
    // module and the server.
    QMainWindow* var_Window = nullptr;
    std::unique_ptr<TovikQuenlow_GUI_Client> var_Module;
    // Stands in for the office program's socket. The module's outgoing frames are forwarded to it
    // (see the connect in initTestCase), and deliver() hands its next frame back to the module.
    TestPeer var_Peer;
    // Handed to KR_BoxRecorder::recordBoxes in initTestCase along with var_Answer. Each step
    // expects the list to be empty afterwards, and boxes() prints it in the failure text.
    QList<Box> var_Boxes;
    QMessageBox::StandardButton var_Answer = QMessageBox::Yes;

    // Only meaningful once initTestCase has created var_Module.
    Mode_Nesting* page() const { return var_Module->var_Mode_Nesting.data(); }

    // Hands the next frame of the command to the module, as the office program does.
    bool deliver(int pCommand) { return KR_NestingOfficeKit::deliver(var_Peer, var_Module.get(), pCommand); }

    // Formats the recorded boxes for the QVERIFY2 failure messages.
    QString boxes() const { return KR_NestingOfficeKit::boxTexts(var_Boxes); }

private slots:
    // Steps run in dependency order: schema and demo data, a server instance on a free local port,
    // a CLIENT user, demo network files that produce module.ini, the server, the statics, and
    // finally the module.
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("nestrun_")), &error), qPrintable(error));
        QVERIFY2(var_Schema.applyDemo(&error), qPrintable(error));
        var_Instance = uniqueName(QStringLiteral("nestrun"));
        QVERIFY(var_Schema.addInstance(var_Instance, true, QStringLiteral("127.0.0.1"), freePort()));
        QVERIFY(var_Schema.addUser(QStringLiteral("office_a"), QStringLiteral("CLIENT"), var_Instance));

        const QString ini = var_Dir.filePath(QStringLiteral("module.ini"));
        // KR_DemoNetwork::write returns its error text, which is empty on success.
        const QString demoFailed = KR_DemoNetwork::write(var_Dir.filePath(QStringLiteral("net")), ini, var_Dir.filePath(QStringLiteral("srv")));
        QVERIFY2(demoFailed.isEmpty(), qPrintable(demoFailed));

        QVERIFY2(KR_NestingOfficeKit::startServer(var_Server, var_Instance, var_Schema.name(), &error), qPrintable(error));

        var_Settings.reset(new QSettings(ini, QSettings::IniFormat));
        QVERIFY2(KR_NestingOfficeKit::setStatics(var_Dir, var_Schema.name(), var_Settings.get(), &error), qPrintable(error));
        KR_BoxRecorder::recordBoxes(&var_Boxes, &var_Answer);

        var_Window = new QMainWindow();
        var_Module.reset(KR_NestingOfficeKit::newModule(var_Window));
        // Without this forwarding, nothing the module sends would reach the server through
        // var_Peer.
        connect(var_Module.get(), &KR_ModuleBase::signal_SendSocketData, var_Module.get(),
                [this](int pCommand, QByteArray pData) { var_Peer.send(pCommand, pData); });
        // As the office program loads the module: its database-held settings
        // (the demo's separator, kerfs, units) before its data.
        QVERIFY2(KR_TestDb::openAsOffice(QStringLiteral("MySQL_Settings"), var_Schema.name(), &error).isOpen(),
                 qPrintable(error));
        // Same order as the office load: initialise, read the SQL settings from the connection
        // opened just above, set the static settings, then load the data.
        QVERIFY(var_Module->func_InicializeModule(var_Window));
        QVERIFY2(var_Module->func_ReadSqlSettings(), qPrintable(var_Module->func_GetLastError()));
        QVERIFY(var_Module->func_SetStaticSettings());
        QVERIFY(var_Module->func_InicializeData());
        QVERIFY(page() && page()->isEnabled());
        // The server's reply must exist and carry command 2.
        const auto accepted = var_Peer.login(var_Server->port, var_Instance, QStringLiteral("office_a"));
        QVERIFY(accepted && accepted->command == 2);
    }

    void cleanupTestCase()
    {
        KR_NestingOfficeKit::tearDown(var_Module, var_Window, var_Server);
    }

    void roundTrip()
    {
        const QDate today = QDate::currentDate();
        const QDate tomorrow = today.addDays(1);
        // Taken before anything is saved, so the new programs can be told apart from demo programs
        // that were already standing.
        const QStringList standingBefore = column(QStringLiteral("SELECT reference FROM view_nestedslabs_standing"));

        // Reserve and load the demo parts still to nest, and a chopping board
        // of the stock production.
        Nesting::KR_MAP_MANIFESTS map;
        // Keyed by date, then order, then parts. Order 100250 carries two parts (A and U1), so the
        // three orders give the four rows checked after delivery.
        map[tomorrow][QStringLiteral("100250")] = QStringList{"A", "U1"};
        map[tomorrow][QStringLiteral("100251")] = QStringList{"A"};
        map[today][QStringLiteral("100242")] = QStringList{"A"};
        // The reservation goes out through the peer, and the rows appear only once the server's
        // MANIFEST_JOB_NESTING frame is delivered.
        page()->slot_TryReserveOrders(map, true);
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_JOB_NESTING));
        QCOMPARE(page()->var_Model_Nesting->rowCount(), 4);
        QMap<QString, QList<Dialog_StockProduction::KR_RowData>> stock;
        // A single chopping-board row filed under its group key, so the stock list gets exactly
        // one row.
        stock[QStringLiteral("CHOPPING BOARDS")] << Dialog_StockProduction::KR_RowData{
            QStringLiteral("CHOPPING BOARDS"), QStringLiteral("CB400"), QStringLiteral("QZCAL20"),
            QStringLiteral("IFS-CB400-CAL"), 400, 300, 1};
        page()->slot_StockToNesting(&stock);
        QCOMPARE(page()->var_Model_StockProducts->rowCount(), 1);

        // Analize, then the returned nesting: SLAB, ZPL, Save DBase.
        page()->slot_TriggeredAction_Analize();
        // Slab runs on analysed parts, so none may be left unanalysed.
        QCOMPARE(page()->func_CountNotAnalizedParts(), 0);
        // Cleared so that only boxes raised by Slab are counted.
        var_Boxes.clear();
        page()->slot_TriggeredAction_Slab();
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(boxes()));
        // Reused after saving to find these slabs in the standing view.
        const QStringList slabs{"CSBEI12_0001", "QZCAL20_0002", "QZWHT30_0001"};
        QCOMPARE(page()->var_SlabData.keys(), slabs);
        QAbstractItemModel* parts = page()->var_Model_Nesting;
        // Every part row must have 2 in UserRole + 7 of its status column. A failure names the row
        // through rowNames.
        for (int row = 0; row < parts->rowCount(); ++row)
            QVERIFY2(parts->index(row, KR_Model_Nesting::COL_STATUS).data(Qt::UserRole + 7).toInt() == 2,
                     qPrintable(rowNames(parts).at(row)));
        // The stock row's map holds only QZCAL20_0002, the slab that the database check below also
        // gives to 100251_A.
        QCOMPARE(page()->var_Model_StockProducts->index(0, KR_Model_StockProducts::COL_STATUS).data(Qt::UserRole + 9).toMap().keys(),
                 QStringList{"QZCAL20_0002"});

        QAction* zpl = page()->func_GetAction(QStringLiteral("Manifest_Action_ZPL"));
        QVERIFY(zpl->isEnabled());
        zpl->trigger();
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(boxes()));
        // Both label forms give the sides' edge data.
        const QMap<QString, QStringList> edges{{"100250_A", {"Polish", "Raw", "Raw", "Raw"}},
                                               {"100251_A", {"Polish", "Polish", "Raw", "Raw"}},
                                               {"100242_A", {"Polish", "Raw", "Raw", "Raw"}}};
        const QStringList names = rowNames(parts);
        for (auto it = edges.cbegin(); it != edges.cend(); ++it) {
            const int row = names.indexOf(it.key());
            QVERIFY2(row >= 0, qPrintable(it.key()));
            QCOMPARE(parts->index(row, KR_Model_Nesting::COL_STATUS).data(Qt::UserRole + 6).toInt(), 2);
            QCOMPARE(parts->index(row, KR_Model_Nesting::COL_METADATA).data(Qt::UserRole + 9).toStringList(), it.value());
        }

        QAction* save = page()->func_GetAction(QStringLiteral("Manifest_Action_Save"));
        QVERIFY(save->isEnabled());
        // Attached before triggering so the frames sent during Save are captured.
        QSignalSpy sent(page(), &Mode_Nesting::signal_SendSocketData);
        save->trigger();
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(boxes()));
        QVERIFY(page()->var_SlabData.isEmpty());
        QCOMPARE(page()->var_Model_Nesting->rowCount(), 0);
        QCOMPARE(page()->var_Model_StockProducts->rowCount(), 0);
        QVERIFY(!sent.isEmpty());
        // The last frame Save sends must be MANIFEST_RELOAD_ALL.
        QCOMPARE(sent.last().at(0).toInt(), int(TQuenlow_NS::MANIFEST_RELOAD_ALL));
        // The status says what was written; the empty page has nothing left to save.
        QCOMPARE(var_Window->statusBar()->currentMessage(),
                 QStringLiteral("Save DBase: 4 part(s), 1 stock part(s) and 3 slab(s) written to the database"));
        QVERIFY(!save->isEnabled());

        // The programs stand among the standing programs, the parts on their slabs.
        QStringList standing = column(QStringLiteral("SELECT reference FROM view_nestedslabs_standing ORDER BY reference"));
        for (const QString& slab : slabs)
            QVERIFY2(standing.contains(slab) && !standingBefore.contains(slab), qPrintable(standing.join(',')));
        // ORDER BY 1 sorts on the concatenated text. Both parts of 100250 land on QZWHT30_0001.
        QCOMPARE(column(QStringLiteral(
                     "SELECT CONCAT(o.`order`, '_', p.part, ':', n.slab_ref) FROM nested_parts n "
                     "JOIN order_parts p ON p.id = n.part_id JOIN orders o ON o.id = p.order_id "
                     "WHERE o.`order` IN ('100242', '100250', '100251') ORDER BY 1")),
                 (QStringList{"100242_A:CSBEI12_0001", "100250_A:QZWHT30_0001", "100250_U1:QZWHT30_0001",
                              "100251_A:QZCAL20_0002"}));
        QCOMPARE(column(QStringLiteral("SELECT CONCAT(part, ':', slab_ref, ':', qty) FROM stock_nested")),
                 QStringList{"CB400:QZCAL20_0002:1"});

        // Cancel the slab of 100242 through the cancel dialog; its part comes
        // back for renesting.
        page()->func_GetAction(QStringLiteral("Manifest_Action_Cancel"))->trigger();
        // The cancel action creates the dialog as a child of the page, so findChild reaches it.
        auto* dialog = page()->findChild<Dialog_CancelSlabs*>();
        QVERIFY(dialog);
        // Lets the test observe the dialog being deleted after Renesting.
        QPointer<Dialog_CancelSlabs> guarded(dialog);
        QStandardItemModel* listed = dialog->var_Model_Slabs;
        QStringList references;
        // Collects every listed reference but checks only CSBEI12_0001.
        for (int row = 0; row < listed->rowCount(); ++row) {
            references << listed->item(row)->text();
            if (listed->item(row)->text() == QStringLiteral("CSBEI12_0001"))
                listed->item(row)->setCheckState(Qt::Checked);
        }
        standing.sort();
        references.sort();
        // Both lists are sorted, so the dialog must list exactly the standing programs, in any
        // order.
        QCOMPARE(references, standing);
        // Cleared so the single frame sent by Cancel is counted alone. Its payload is the bare
        // reference text.
        sent.clear();
        dialog->findChild<QPushButton*>(QStringLiteral("var_Button_CancelSlabs"))->click();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().at(0).toInt(), int(TQuenlow_NS::NESTING_CANCELSLABS));
        QCOMPARE(sent.first().at(1).toByteArray(), QByteArray("CSBEI12_0001"));
        // The three answer frames are handed over in this order, and each delivery must succeed.
        // The result list then holds one row.
        for (int answer : {TQuenlow_NS::NESTING_CANCELSLABS_OK, TQuenlow_NS::NESTING_CANCELSLABS_OK_PARTS,
                           TQuenlow_NS::NESTING_CANCELSLABS_ERROR})
            QVERIFY(deliver(answer));
        QCOMPARE(dialog->var_Model_Result->rowCount(), 1);
        QCOMPARE(dialog->var_Model_Result->item(0, 1)->text(), QStringLiteral("Successfully cancelled"));
        // The cancelled program is gone from the standing view.
        QVERIFY(!column(QStringLiteral("SELECT reference FROM view_nestedslabs_standing")).contains(QStringLiteral("CSBEI12_0001")));

        dialog->var_Model_Result->item(0)->setCheckState(Qt::Checked);
        sent.clear();
        dialog->findChild<QPushButton*>(QStringLiteral("var_Button_Renesting"))->click();
        // The dialog closes and is deleted after Renesting. The wait polls for up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(guarded.isNull(), 10000);
        // The reloaded parts list holds only the cancelled slab's part, 100242_A.
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_JOB_NESTING));
        QCOMPARE(rowNames(page()->var_Model_Nesting), QStringList{"100242_A"});
        QVERIFY(page()->func_GetAction(QStringLiteral("Manifest_Action_Cancel"))->isEnabled());
    }
};

// Generates main() to run this fixture.
QTEST_MAIN(tst_Mode_Nesting_DemoRun)
#include "tst_Mode_Nesting_DemoRun.moc"
