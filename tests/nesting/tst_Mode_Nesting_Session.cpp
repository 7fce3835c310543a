// The nesting page and its dialogs after the database has ended their
// sessions (a restart of the database, a night's idle time-out, an
// administrator's KILL), in an office client module on the server program
// with the demo plant and the demo network: every place gets a live session
// at the start of its work, and a query that fails all the same is said,
// never read as "no drawing" or "no reason".

#include "KR_AnswerWait.h"
#include "KR_BoxRecorder.h"
#include "KR_DemoNetwork.h"
#include "KR_NestingOfficeKit.h"
#include "Dialog_CancelSlabs.h"
#include "Dialog_NestingReservation.h"
#include "KR_MessageBox.h"
#include "KR_Model_Nesting.h"
#include "KR_ServerTestKit.h"
#include "KR_Static.h"
#include "KR_TcpSocketStatus.h"
#include "KR_TestDb.h"
#include "Mode_Nesting.h"
#include "TQuenlow_NS.h"
#include "TovikQuenlow_GUI_Client.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace KR_ServerTestKit;
using KR_BoxRecorder::Box;

namespace
{
// "order_part" of every row of the production list, in row order.
QStringList rowNames(const QAbstractItemModel* pModel)
{
    QStringList names;
    for (int row = 0; row < pModel->rowCount(); ++row)
        names << pModel->index(row, KR_Model_Nesting::COL_ORDER).data(Qt::UserRole).toString() + QLatin1Char('_')
                     + pModel->index(row, KR_Model_Nesting::COL_PART).data(Qt::UserRole).toString();
    return names;
}

QString dayText(const QDate& pDate) { return pDate.toString(QStringLiteral("dd-MM-yyyy")); }

// The texts of a list of the reservation window.
QStringList listed(const QWidget* pDialog, const char* pList)
{
    QStringList texts;
    const auto* list = pDialog->findChild<QListWidget*>(QLatin1String(pList));
    for (int row = 0; list && row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}
} // namespace

class tst_Mode_Nesting_Session : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    TestSchema var_Schema;
    std::unique_ptr<ServerRun> var_Server;
    std::unique_ptr<QSettings> var_Settings;
    QString var_Instance;
    QMainWindow* var_Window = nullptr;
    std::unique_ptr<TovikQuenlow_GUI_Client> var_Module;
    TestPeer var_Peer;
    QList<Box> var_Boxes;
    QMessageBox::StandardButton var_Answer = QMessageBox::Yes;

    Mode_Nesting* page() const { return var_Module->var_Mode_Nesting.data(); }

    // Hands the next frame of the command to the module, as the office program does.
    bool deliver(int pCommand) { return KR_NestingOfficeKit::deliver(var_Peer, var_Module.get(), pCommand); }

    QString boxes() const { return KR_NestingOfficeKit::boxTexts(var_Boxes); }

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

    // Ends the session of the named connection as the database does; the
    // connection still reads as open.
    static bool endSession(const QString& pConnection)
    {
        QSqlDatabase db = QSqlDatabase::database(pConnection, false);
        QString error;
        if (!db.isOpen() || !KR_TestDb::endSession(db, &error)) {
            qWarning() << pConnection << "not ended:" << error;
            return false;
        }
        return db.isOpen();
    }

    // Reserves and loads pMap through the server, as the planner's choice does.
    bool reserve(const Nesting::KR_MAP_MANIFESTS& pMap)
    {
        page()->slot_TryReserveOrders(pMap, true);
        return deliver(TQuenlow_NS::MANIFEST_JOB_NESTING);
    }

    static Nesting::KR_MAP_MANIFESTS toNest() { return KR_NestingOfficeKit::demoParts(); }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("nestses_")), &error), qPrintable(error));
        QVERIFY2(var_Schema.applyDemo(&error), qPrintable(error));
        var_Instance = uniqueName(QStringLiteral("nestses"));
        QVERIFY(var_Schema.addInstance(var_Instance, true, QStringLiteral("127.0.0.1"), freePort()));
        QVERIFY(var_Schema.addUser(QStringLiteral("office_a"), QStringLiteral("CLIENT"), var_Instance));

        const QString ini = var_Dir.filePath(QStringLiteral("module.ini"));
        const QString demoFailed = KR_DemoNetwork::write(var_Dir.filePath(QStringLiteral("net")), ini, var_Dir.filePath(QStringLiteral("srv")));
        QVERIFY2(demoFailed.isEmpty(), qPrintable(demoFailed));

        QVERIFY2(KR_NestingOfficeKit::startServer(var_Server, var_Instance, var_Schema.name(), &error), qPrintable(error));

        var_Settings.reset(new QSettings(ini, QSettings::IniFormat));
        QVERIFY2(KR_NestingOfficeKit::setStatics(var_Dir, var_Schema.name(), var_Settings.get(), &error), qPrintable(error));
        KR_BoxRecorder::recordBoxes(&var_Boxes, &var_Answer);

        var_Window = new QMainWindow();
        var_Module.reset(KR_NestingOfficeKit::newModule(var_Window));
        connect(var_Module.get(), &KR_ModuleBase::signal_SendSocketData, var_Module.get(),
                [this](int pCommand, QByteArray pData) { var_Peer.send(pCommand, pData); });
        QVERIFY2(KR_TestDb::openAsOffice(QStringLiteral("MySQL_Settings"), var_Schema.name(), &error).isOpen(),
                 qPrintable(error));
        QVERIFY(var_Module->func_InicializeModule(var_Window));
        QVERIFY2(var_Module->func_ReadSqlSettings(), qPrintable(var_Module->func_GetLastError()));
        QVERIFY(var_Module->func_SetStaticSettings());
        QVERIFY(var_Module->func_InicializeData());
        QVERIFY(page() && page()->isEnabled());
        const auto accepted = var_Peer.login(var_Server->port, var_Instance, QStringLiteral("office_a"));
        QVERIFY(accepted && accepted->command == 2);
    }

    void cleanupTestCase()
    {
        KR_NestingOfficeKit::tearDown(var_Module, var_Window, var_Server);
    }

    void init()
    {
        var_Boxes.clear();
        var_Answer = QMessageBox::Yes;
        page()->func_ClearNesting();
    }

    // A query that fails after the page has its session (the session lost
    // before an order's call, between the call and a part's select, or
    // before the refusals are read) stops the loading and says the
    // database's text, in the box and on the reservation window's bar; the
    // parts it could not load go back to the server, none as a part without
    // a drawing, and nothing is asked again on a new session.
    void sessionLostWhileLoading_data()
    {
        QTest::addColumn<bool>("withRefusal");
        QTest::addColumn<bool>("afterFirstPart");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("an order's call") << false << false << QStringList();
        QTest::newRow("a part's select") << true << true << QStringList{"100250_A"};
        QTest::newRow("the refusals' read") << true << false << QStringList();
    }

    void sessionLostWhileLoading()
    {
        QFETCH(bool, withRefusal);
        QFETCH(bool, afterFirstPart);
        QFETCH(QStringList, rows);
        const QDate today = QDate::currentDate();
        const QString tomorrow = today.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
        Nesting::KR_MAP_MANIFESTS map;
        map[today.addDays(1)][QStringLiteral("100250")] = QStringList{"A", "U1"};
        // Nested on a demo slab: the server refuses it, and the page asks why.
        if (withRefusal)
            map[today][QStringLiteral("100240")] = QStringList{"A"};
        bool ended = false;
        const auto end = [&ended]() {
            if (!ended)
                ended = endSession(Mode_Nesting::func_ConnectionName());
        };
        const QMetaObject::Connection hook
            = afterFirstPart ? connect(page(), &Mode_Nesting::signal_Reservation_Loaded, this, end)
                             : connect(page(), &Mode_Nesting::signal_Reservation_Accepted, this, end);
        QSignalSpy sent(var_Module.get(), &KR_ModuleBase::signal_SendSocketData);
        const bool delivered = reserve(map);
        disconnect(hook);
        QVERIFY(delivered);
        QVERIFY(ended);
        QCOMPARE(rowNames(page()->var_Model_Nesting), rows);
        const QWidget* dialog = page()->var_Dialog_Reservation;
        QVERIFY(dialog);
        QCOMPARE(listed(dialog, "var_ListWidget_NoFiles"), QStringList());
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Load Part Data from DB"));
        QVERIFY2(var_Boxes.first().text.contains(QStringLiteral("QMYSQL")), qPrintable(var_Boxes.first().text));
        // The window's bar says why the rest is in none of its lists.
        const auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("var_PBar"));
        QVERIFY(bar);
        const QString notLoaded = QStringLiteral("Not loaded: ");
        QVERIFY2(bar->text().startsWith(notLoaded)
                     && var_Boxes.first().text.split(QLatin1Char('\n')).contains(bar->text().mid(notLoaded.size())),
                 qPrintable(bar->text()));
        QCOMPARE(bar->toolTip(), bar->text());
        // What was not loaded is released.
        const QString release = afterFirstPart ? tomorrow + QStringLiteral("?100250,U1|0")
                                               : tomorrow + QStringLiteral("?100250,A,U1|0");
        QCOMPARE(QString::fromUtf8(sent.last().at(1).toByteArray()), release);
        QTRY_COMPARE_WITH_TIMEOUT(column(QStringLiteral("SELECT CONCAT(`order`, '_', part) FROM manifest_activity "
                                                        "WHERE job = 'NESTING' ORDER BY 1")),
                                  rows, 30000);
    }

    // With the database out of reach the page says so in one box above the
    // reservation window, which stays on top and waits no longer, since the
    // server has answered; it lists no part as missing or refused, gives the
    // parts back, and the page and the connection field are as before.
    void databaseOutOfReach()
    {
        QVERIFY(reserve(toNest()));
        page()->func_ClearNesting();
        QSqlDatabase db = QSqlDatabase::database(Mode_Nesting::func_ConnectionName(), false);
        QVERIFY(endSession(Mode_Nesting::func_ConnectionName()));
        const int port = db.port();
        db.setPort(freePort());
        // The office window's connection field, as it follows the module.
        KR_TcpSocketStatus status;
        status.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 0);
        connect(var_Module.get(), &KR_ClientModuleBase::signal_ServerNotAnswering, &status,
                &KR_TcpSocketStatus::slot_ServerNotAnswering);
        connect(var_Module.get(), &KR_ClientModuleBase::signal_ServerWaiting, &status,
                &KR_TcpSocketStatus::slot_ServerWaiting);
        // The boxes as the user meets them, each read and answered once it shows.
        struct Shown
        {
            QString title;
            QString text;
            QPointer<QWidget> parent;
            bool dialogWaits;
        };
        QList<Shown> shown;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, this, [&]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            const Dialog_NestingReservation* dialog = page()->var_Dialog_Reservation;
            shown.append({box->windowTitle(), box->text(), box->parentWidget(),
                          dialog && dialog->var_AnswerWait->func_IsWaiting()});
            box->reject();
        });
        KR_MessageBox::func_SetHandler({});
        const auto recordAgain = qScopeGuard([this]() { KR_BoxRecorder::recordBoxes(&var_Boxes, &var_Answer); });
        watch.start();
        QSignalSpy sent(var_Module.get(), &KR_ModuleBase::signal_SendSocketData);
        const bool delivered = reserve(toNest());
        watch.stop();
        db.setPort(port);
        QVERIFY(delivered);
        const Dialog_NestingReservation* dialog = page()->var_Dialog_Reservation;
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("Load Part Data from DB"));
        QVERIFY2(shown.first().text.contains(QStringLiteral("QMYSQL: Unable to connect")), qPrintable(shown.first().text));
        QCOMPARE(shown.first().parent.data(), static_cast<const QWidget*>(dialog));
        QVERIFY(!shown.first().dialogWaits);
        // The window says why nothing was loaded, and waits no more.
        QVERIFY(!dialog->var_AnswerWait->func_IsWaiting());
        const auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("var_PBar"));
        QVERIFY(bar);
        QCOMPARE(bar->text(), QStringLiteral("Not loaded: ") + shown.first().text);
        QCOMPARE(listed(dialog, "var_ListWidget_NoFiles"), QStringList());
        QCOMPARE(listed(dialog, "var_ListWidget_CancelledByServer"), QStringList());
        QCOMPARE(status.findChild<QLabel*>(QStringLiteral("var_Message"))->text(), QStringLiteral("Connected"));
        QCOMPARE(page()->var_Model_Nesting->rowCount(), 0);
        QVERIFY(page()->isEnabled());
        QVERIFY(QString::fromUtf8(sent.last().at(1).toByteArray()).endsWith(QStringLiteral("|0")));
        QTRY_COMPARE_WITH_TIMEOUT(
            column(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE job = 'NESTING'")), QStringList{"0"}, 30000);
        // Back in reach, the next reservation loads.
        QVERIFY(reserve(toNest()));
        QCOMPARE(page()->var_Model_Nesting->rowCount(), 4);
    }

    // Each place finds the session it used last ended by the database and
    // does its work on a new one, saying nothing. The rows run in the
    // plant's order: Save DBase, which records the slabs, comes last.
    void sessionEndedBeforeTheWork_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("Reserve for Nesting") << QStringLiteral("reserve");
        QTest::newRow("Cancel Slabs list") << QStringLiteral("cancel");
        QTest::newRow("SLAB check") << QStringLiteral("slab");
        QTest::newRow("NOT NESTED assignment") << QStringLiteral("assign");
        QTest::newRow("Save DBase") << QStringLiteral("save");
    }

    void sessionEndedBeforeTheWork()
    {
        QFETCH(QString, place);
        const QString nesting = Mode_Nesting::func_ConnectionName();
        const QDate today = QDate::currentDate();

        if (place == QLatin1String("reserve")) {
            // A reservation of an earlier day left the page's session open.
            QVERIFY(reserve(toNest()));
            page()->func_ClearNesting();
            QVERIFY(endSession(nesting));
            // Every part of yesterday's, today's and tomorrow's manifests, as
            // the planner ticks them on the manifest page.
            Nesting::KR_MAP_MANIFESTS map;
            QSqlQuery parts(KR_NestingOfficeKit::inspection());
            QVERIFY(parts.exec(QStringLiteral(
                "SELECT o.manifest, o.`order`, p.part FROM orders o JOIN order_parts p ON p.order_id = o.id "
                "WHERE o.manifest BETWEEN CURDATE() - INTERVAL 1 DAY AND CURDATE() + INTERVAL 1 DAY "
                "ORDER BY o.manifest, o.`order`, p.part")));
            int requested = 0;
            while (parts.next()) {
                map[parts.value(0).toDate()][parts.value(1).toString()].append(parts.value(2).toString());
                ++requested;
            }
            QVERIFY(requested > 5);
            QVERIFY(reserve(map));
            QVERIFY2(var_Boxes.isEmpty(), qPrintable(boxes()));
            const QWidget* dialog = page()->var_Dialog_Reservation;
            QVERIFY(dialog);
            // Only the splashback whose drawing is not drawn yet has no file.
            QCOMPARE(listed(dialog, "var_ListWidget_NoFiles"),
                     QStringList{QStringLiteral("[%1]  100251_S1").arg(dayText(today.addDays(1)))});
            QStringList loaded = rowNames(page()->var_Model_Nesting);
            loaded.sort();
            QCOMPARE(loaded, (QStringList{"100242_A", "100250_A", "100250_U1", "100251_A"}));
            // Every refusal with its reason.
            const QStringList refused = listed(dialog, "var_ListWidget_CancelledByServer");
            QCOMPARE(refused.size(), requested - 5);
            static const QRegularExpression withReason(QStringLiteral("^\\[[0-9-]+\\]  [0-9]+_[A-Z0-9]+  \\(.+\\)$"));
            for (const QString& text : refused)
                QVERIFY2(withReason.match(text).hasMatch(), qPrintable(text));
            return;
        }

        if (place == QLatin1String("cancel")) {
            page()->func_GetAction(QStringLiteral("Manifest_Action_Cancel"))->trigger();
            QPointer<Dialog_CancelSlabs> dialog = page()->findChild<Dialog_CancelSlabs*>();
            QVERIFY(dialog);
            const int standing = dialog->var_Model_Slabs->rowCount();
            QVERIFY(standing > 0);
            QVERIFY(endSession(Dialog_CancelSlabs::func_ConnectionName()));
            dialog->var_Model_Slabs->removeRows(0, standing);
            dialog->findChild<QPushButton*>(QStringLiteral("var_Button_Refresh"))->click();
            QVERIFY2(var_Boxes.isEmpty(), qPrintable(boxes()));
            QCOMPARE(dialog->var_Model_Slabs->rowCount(), standing);
            dialog->close();
            QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
            return;
        }

        QVERIFY(reserve(toNest()));
        QCOMPARE(page()->var_Model_Nesting->rowCount(), 4);

        if (place == QLatin1String("assign")) {
            QVERIFY(endSession(nesting));
            // The part's menu entry, answered Yes.
            const int row = rowNames(page()->var_Model_Nesting).indexOf(QStringLiteral("100242_A"));
            QVERIFY(row >= 0);
            page()->func_NotNested_Part(page()->var_Model_Nesting->index(row, KR_Model_Nesting::COL_PART));
            QCOMPARE(boxes(), QStringLiteral("[%1] 100242 - A: Do you want to assign selected part to 'NOT NESTED' slab?")
                                  .arg(dayText(today)));
            QVERIFY(!rowNames(page()->var_Model_Nesting).contains(QStringLiteral("100242_A")));
            QCOMPARE(column(QStringLiteral("SELECT DISTINCT n.slab_ref FROM nested_parts n "
                                           "JOIN order_parts p ON p.id = n.part_id JOIN orders o ON o.id = p.order_id "
                                           "WHERE o.`order` = '100242'")),
                     QStringList{"NOT NESTED"});
            return;
        }

        page()->slot_TriggeredAction_Analize();
        QCOMPARE(page()->func_CountNotAnalizedParts(), 0);
        const QStringList slabs{"CSBEI12_0001", "QZCAL20_0002", "QZWHT30_0001"};
        if (place == QLatin1String("slab")) {
            // The reservation's session, ended while the planner nested.
            QVERIFY(endSession(nesting));
            page()->slot_TriggeredAction_Slab();
            QVERIFY2(var_Boxes.isEmpty(), qPrintable(boxes()));
            QCOMPARE(page()->var_SlabData.keys(), slabs);
            return;
        }

        QVERIFY(place == QLatin1String("save"));
        page()->slot_TriggeredAction_Slab();
        QCOMPARE(page()->var_SlabData.keys(), slabs);
        QAction* zpl = page()->func_GetAction(QStringLiteral("Manifest_Action_ZPL"));
        QVERIFY(zpl->isEnabled());
        zpl->trigger();
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(boxes()));
        // The planner asks for one more part before saving (the splashback
        // whose drawing is not drawn yet); its session is ended before the save.
        Nesting::KR_MAP_MANIFESTS more;
        more[today.addDays(1)][QStringLiteral("100251")] = QStringList{"S1"};
        QVERIFY(reserve(more));
        QCOMPARE(page()->var_Model_Nesting->rowCount(), 4);
        QVERIFY(endSession(nesting));
        QAction* save = page()->func_GetAction(QStringLiteral("Manifest_Action_Save"));
        QVERIFY(save->isEnabled());
        save->trigger();
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(boxes()));
        QVERIFY(page()->var_SlabData.isEmpty());
        QCOMPARE(page()->var_Model_Nesting->rowCount(), 0);
        QCOMPARE(column(QStringLiteral(
                     "SELECT CONCAT(o.`order`, '_', p.part, ':', n.slab_ref) FROM nested_parts n "
                     "JOIN order_parts p ON p.id = n.part_id JOIN orders o ON o.id = p.order_id "
                     "WHERE o.`order` IN ('100250', '100251') ORDER BY 1")),
                 (QStringList{"100250_A:QZWHT30_0001", "100250_U1:QZWHT30_0001", "100251_A:QZCAL20_0002"}));
    }
};

QTEST_MAIN(tst_Mode_Nesting_Session)
#include "tst_Mode_Nesting_Session.moc"
