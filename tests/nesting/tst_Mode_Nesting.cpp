// The nesting page in an office client module on the server program with the
// demo plant and the demo network: reservation and loading, derived lists,
// deleting, toolbar states, Clear and reconnect, and the "NOT NESTED" slab.

#include "KR_BoxRecorder.h"
#include "KR_DemoNetwork.h"
#include "KR_NestingOfficeKit.h"
#include "Dialog_NestingReservation.h"
#include "KR_DbProxy.h"
#include "KR_MessageBox.h"
#include "KR_Model_ExtraUpstands.h"
#include "KR_Model_Nesting.h"
#include "KR_Model_NestingPart.h"
#include "KR_Model_StockProducts.h"
#include "KR_Model_Strips.h"
#include "KR_Model_Upstands.h"
#include "KR_ProxyModel_Nesting.h"
#include "KR_ProxyModel_Strips.h"
#include "KR_ProxyModel_Upstands.h"
#include "KR_ServerTestKit.h"
#include "KR_Static.h"
#include "KR_ToolBar_CTRL.h"
#include "Mode_Nesting.h"
#include "TQuenlow_NS.h"
#include "TovikQuenlow_GUI_Client.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStatusBar>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace KR_ServerTestKit;
using KR_BoxRecorder::Box;

namespace
{
// Reservation texts use ISO yyyy-MM-dd dates; the dates shown to the user and the folder names use
// dd-MM-yyyy.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// The 1005 texts the page sent, in order.
QStringList reservations(const QSignalSpy& pSpy)
{
    // Keeps only the calls whose first argument is MANIFEST_JOB_NESTING and decodes their payloads
    // as UTF-8, so any other traffic the spy caught is left out.
    QStringList texts;
    for (const QList<QVariant>& call : pSpy) {
        if (call.at(0).toInt() == TQuenlow_NS::MANIFEST_JOB_NESTING)
            texts << QString::fromUtf8(call.at(1).toByteArray());
    }
    return texts;
}

// "order_part" of every row of a model (or proxy), in row order.
QStringList rowNames(const QAbstractItemModel* pModel)
{
    // Columns 1 and 2 hold order and part under Qt::UserRole; a model and a proxy work alike, so a
    // proxy gives its filtered rows in its own order.
    QStringList names;
    for (int row = 0; row < pModel->rowCount(); ++row)
        names << pModel->index(row, 1).data(Qt::UserRole).toString() + QLatin1Char('_')
                     + pModel->index(row, 2).data(Qt::UserRole).toString();
    return names;
}
} // namespace

class tst_Mode_Nesting : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    TestSchema var_Schema;
    std::unique_ptr<ServerRun> var_Server;
    std::unique_ptr<QSettings> var_Settings;
    QString var_Instance;
    QString var_Network;
    QMainWindow* var_Window = nullptr;
    std::unique_ptr<TovikQuenlow_GUI_Client> var_Module;
    TestPeer var_Peer;
    QList<Box> var_Boxes;
    QMessageBox::StandardButton var_Answer = QMessageBox::Yes;

    // The page object held by the module.
    Mode_Nesting* page() const { return var_Module->var_Mode_Nesting.data(); }

    // Hands the next frame of the command to the module, as the office program does.
    std::optional<Frame> deliver(int pCommand)
    {
        // Waits up to 20 s for the peer to receive that command from the server and hands it to
        // the module, so the page gets the server's answer as it would in use; returns nothing
        // when no frame came, which callers check.
        auto frame = var_Peer.nextOf(pCommand, 20000);
        if (frame)
            var_Module->func_ExecuteCommand(frame->command, frame->data, -1);
        return frame;
    }

    QVariant scalar(const QString& pSql)
    {
        // Runs on the inspection connection and returns the first column of the first row; a
        // failed query or an empty result gives an invalid QVariant, which reads as 0 or as an
        // empty string.
        QSqlQuery query(KR_NestingOfficeKit::inspection());
        if (!query.exec(pSql) || !query.next())
            return QVariant();
        return query.value(0);
    }

    // Loads today's seven demo parts of 100240 and 100241 as an answer would.
    void loadToday()
    {
        // The answer text goes straight to the page without the server, so the seven parts (four
        // of 100240, three of 100241) load without being reserved on the server.
        page()->func_ClearNesting();
        QByteArray answer = (today() + QStringLiteral("?100240,A,B,U1,U2?100241,A,S1,U1")).toUtf8();
        QVERIFY(page()->func_ReservationAnswer(answer));
        QCOMPARE(page()->var_Model_Nesting->rowCount(), 7);
    }

    void selectRows(QTableView* pView, const QStringList& pNames)
    {
        // Each name is found by its row in the view's model and that whole row is added to the
        // selection; a name not in the list fails the check.
        pView->clearSelection();
        const QStringList names = rowNames(pView->model());
        for (const QString& name : pNames) {
            const int row = names.indexOf(name);
            QVERIFY2(row >= 0, qPrintable(name));
            pView->selectionModel()->select(pView->model()->index(row, 3),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    QAction* deleteAction(const QString& pText) const
    {
        // Delete actions are told apart only by their text; null when none matches.
        for (QAction* action : page()->var_DeleteActions) {
            if (action->text() == pText)
                return action;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // One schema, one server and one module serve every test: a fresh schema with the demo
        // data, an instance on a free local port with two client users, a demo network folder and
        // the module's ini, then the server, and the module logged in as office_a.
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("nest_")), &error), qPrintable(error));
        QVERIFY2(var_Schema.applyDemo(&error), qPrintable(error));
        // Today's demo orders stand nested already; these tests nest them again.
        QVERIFY(var_Schema.exec(QStringLiteral(
            "DELETE n FROM nested_parts n JOIN order_parts p ON p.id = n.part_id JOIN orders o ON o.id = p.order_id "
            "WHERE o.`order` IN ('100240', '100241')")));
        var_Instance = uniqueName(QStringLiteral("nest"));
        QVERIFY(var_Schema.addInstance(var_Instance, true, QStringLiteral("127.0.0.1"), freePort()));
        QVERIFY(var_Schema.addUser(QStringLiteral("office_a"), QStringLiteral("CLIENT"), var_Instance));
        // The second user, office_b, lets reserveAndLoadToday ask for parts that office_a holds.
        QVERIFY(var_Schema.addUser(QStringLiteral("office_b"), QStringLiteral("CLIENT"), var_Instance));

        var_Network = var_Dir.filePath(QStringLiteral("net"));
        const QString ini = var_Dir.filePath(QStringLiteral("module.ini"));
        const QString demoFailed = KR_DemoNetwork::write(var_Network, ini, var_Dir.filePath(QStringLiteral("srv")));
        QVERIFY2(demoFailed.isEmpty(), qPrintable(demoFailed));

        QVERIFY2(KR_NestingOfficeKit::startServer(var_Server, var_Instance, var_Schema.name(), &error), qPrintable(error));

        var_Settings.reset(new QSettings(ini, QSettings::IniFormat));
        QVERIFY2(KR_NestingOfficeKit::setStatics(var_Dir, var_Schema.name(), var_Settings.get(), &error), qPrintable(error));
        // These values go into the static SQL settings the page reads; the extra space 20 and the
        // blade thickness 4 are the numbers in the strip sums of derivedLists.
        const QMap<QString, QVariant> settings{{"NESTING/UPSTANDS/ExtraSpace", 20},
                                               {"NESTING/SawBladeThickness", 4},
                                               {"DXF/SlabMaxLenght", 50},
                                               {"DXF/SlabMaxWidth", 40}};
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            KR_Static::var_SqlSettings.insert(TQuenlow_NS::func_SettingKey(it.key()), it.value());
        // From here on message boxes are not shown: each one is recorded in var_Boxes and answered
        // with var_Answer.
        KR_BoxRecorder::recordBoxes(&var_Boxes, &var_Answer);

        var_Window = new QMainWindow();
        var_Module.reset(KR_NestingOfficeKit::newModule(var_Window));
        // Whatever the module sends on its socket is passed to the test peer, which is connected
        // to the server.
        connect(var_Module.get(), &KR_ModuleBase::signal_SendSocketData, var_Module.get(),
                [this](int pCommand, QByteArray pData) { var_Peer.send(pCommand, pData); });
        QVERIFY(var_Module->func_InicializeModule(var_Window));
        QVERIFY(page());
        // The page stays disabled until the module's data is initialised.
        QVERIFY(!page()->isEnabled());
        QVERIFY(var_Module->func_InicializeData());
        QVERIFY(page()->isEnabled());
        // With the peer logged in as office_a, the server holds this client's reservations under
        // that user.
        const auto accepted = var_Peer.login(var_Server->port, var_Instance, QStringLiteral("office_a"));
        QVERIFY(accepted && accepted->command == 2);
    }

    void cleanupTestCase()
    {
        KR_NestingOfficeKit::tearDown(var_Module, var_Window, var_Server);
    }

    void init()
    {
        // Each test starts with no recorded boxes and with questions answered Yes.
        var_Boxes.clear();
        var_Answer = QMessageBox::Yes;
    }

    // The page as the module starts it: its tab marker, its session and the
    // toolbar actions that need no parts.
    void startState()
    {
        // The tab that has an icon is the current one; switching to tab 2 moves the icon there,
        // and tab 3, the stock tab, has no proxy.
        QTabWidget* tabs = page()->var_TabWidget;
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(!tabs->tabIcon(0).isNull());
        for (int tab = 1; tab < 4; ++tab)
            QVERIFY(tabs->tabIcon(tab).isNull());
        tabs->setCurrentIndex(2);
        QVERIFY(tabs->tabIcon(0).isNull() && !tabs->tabIcon(2).isNull());
        QVERIFY(page()->func_GetCurrentProxy());
        tabs->setCurrentIndex(3);
        QVERIFY(!page()->func_GetCurrentProxy());
        tabs->setCurrentIndex(0);

        // A new session folder is made under the network's nesting/Sessions, its name starting
        // with today's date.
        const QString session = page()->func_SessionPath();
        QVERIFY(QFileInfo(session).isDir());
        QCOMPARE(QFileInfo(session).absolutePath(), QDir(var_Network + QStringLiteral("/nesting/Sessions")).absolutePath());
        QVERIFY(QFileInfo(session).fileName().startsWith(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));

        // These actions need no parts and start enabled; the ones below need loaded parts or an
        // earlier step.
        for (const char* name : {"Manifest_Action_Session", "Manifest_Action_Clear", "Manifest_Action_Stock",
                                 "Manifest_Action_Finished", "Manifest_Action_Cancel"})
            QVERIFY2(page()->func_GetAction(QLatin1String(name))->isEnabled(), name);
        for (const char* name : {"Manifest_Action_Open", "Manifest_Action_Analize", "Manifest_Action_CSV",
                                 "Manifest_Action_EST", "Manifest_Action_Slab", "Manifest_Action_ZPL",
                                 "Manifest_Action_Save"})
            QVERIFY2(!page()->func_GetAction(QLatin1String(name))->isEnabled(), name);
        // All seven delete actions stay disabled while no parts are loaded.
        QCOMPARE(page()->var_DeleteActions.size(), 7);
        for (QAction* action : page()->var_DeleteActions)
            QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
        QCOMPARE(page()->func_GetToolBar()->windowTitle(), QStringLiteral("Nesting ToolBar"));
    }

    // Today's demo orders chosen on the manifest page are reserved on the
    // server for this user and loaded; a second user gets none of them back.
    void reserveAndLoadToday()
    {
        page()->func_ClearNesting();
        // The spy sees what the page sends: one reservation naming all seven parts and ending in
        // |1.
        QSignalSpy sent(page(), &Mode_Nesting::signal_SendSocketData);
        Nesting::KR_MAP_MANIFESTS map;
        map[QDate::currentDate()][QStringLiteral("100240")] = QStringList{"A", "B", "U1", "U2"};
        map[QDate::currentDate()][QStringLiteral("100241")] = QStringList{"A", "S1", "U1"};
        page()->slot_TryReserveOrders(map, true);
        QCOMPARE(reservations(sent), QStringList{today() + "?100240,A,B,U1,U2?100241,A,S1,U1|1"});
        // The reservation dialog is open while the answer is awaited.
        QVERIFY(page()->var_Dialog_Reservation);

        // The server's answer reaches the page through deliver and loads all seven parts.
        const auto answer = deliver(TQuenlow_NS::MANIFEST_JOB_NESTING);
        QVERIFY(answer);
        QCOMPARE(page()->var_Model_Nesting->rowCount(), 7);
        QCOMPARE(reservations(sent).size(), 1); // everything loaded: no release
        // Proxy 0 holds the production parts, proxy 1 the standard upstands and proxy 2 the
        // non-standard ones; U2 of 100240 is in both 1 and 2.
        QCOMPARE(rowNames(page()->var_Model_Nesting->var_Proxies.value(0)),
                 (QStringList{"100240_A", "100240_B", "100241_A"}));
        QCOMPARE(rowNames(page()->var_Model_Nesting->var_Proxies.value(1)),
                 (QStringList{"100240_U1", "100240_U2", "100241_S1", "100241_U1"}));
        QCOMPARE(rowNames(page()->var_Model_Nesting->var_Proxies.value(2)), QStringList{"100240_U2"});
        // Qt::UserRole + 6 of the metadata column holds the drawing path, which must exist on
        // disk.
        const QString drawing = page()->var_Model_Nesting->index(0, KR_Model_Nesting::COL_METADATA).data(Qt::UserRole + 6).toString();
        QVERIFY2(drawing.endsWith(QStringLiteral("/100240/100240.A.dxf")) && QFileInfo::exists(drawing), qPrintable(drawing));
        QCOMPARE(page()->var_Model_Nesting->index(0, KR_Model_Nesting::COL_COLOUR).data(Qt::UserRole).toString(),
                 QStringLiteral("Arctic White"));
        QCOMPARE(page()->var_Model_Upstands->rowCount(), 4);
        QVERIFY(page()->var_TableView_Slabs->model()->rowCount() > 0);
        // The server keeps one activity row per reserved part, seven, all under office_a's display
        // name.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE job = 'NESTING'")).toInt(), 7);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT user) FROM manifest_activity WHERE job = 'NESTING'")).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT MIN(user) FROM manifest_activity WHERE job = 'NESTING'")).toString(),
                 QStringLiteral("Person office_a"));

        // A second client asks for 100240 A and U1, which office_a holds, and for 100242 A, which
        // is free.
        TestPeer other;
        const auto acceptedOther = other.login(var_Server->port, var_Instance, QStringLiteral("office_b"));
        QVERIFY(acceptedOther && acceptedOther->command == 2);
        QVERIFY(other.send(TQuenlow_NS::MANIFEST_JOB_NESTING, (today() + "?100240,A,U1?100242,A|1").toUtf8()));
        const auto refused = other.nextOf(TQuenlow_NS::MANIFEST_JOB_NESTING, 20000);
        QVERIFY(refused);
        Nesting::KR_MAP_MANIFESTS granted;
        TQuenlow_NS::func_ParseManifestMap(refused->data, &granted, false);
        // 100240 comes back with an empty list and stays with office_a; only 100242 A is granted.
        QCOMPARE(granted.value(QDate::currentDate()).value(QStringLiteral("100240")), QStringList());
        QCOMPARE(granted.value(QDate::currentDate()).value(QStringLiteral("100242")), QStringList{"A"});
        QCOMPARE(scalar(QStringLiteral("SELECT user FROM manifest_activity WHERE job = 'NESTING' AND `order` = '100240' AND part = 'A'")).toString(),
                 QStringLiteral("Person office_a"));
        // The second user releases 100242 with |0; the server may take a while, so the count is
        // polled for up to 30 s.
        QVERIFY(other.send(TQuenlow_NS::MANIFEST_JOB_NESTING, (today() + "?100242,A|0").toUtf8()));
        QTRY_COMPARE_WITH_TIMEOUT(
            scalar(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE `order` = '100242'")).toInt(), 0, 30000);
    }

    // A part the server refuses is listed with the database's reason (a part
    // on a nested slab names the slab); a part left "NOT NESTED" and a part
    // of a suspended order are loaded.
    void standingPartsRefused_data()
    {
        // Rows give the day offset from today, the order and the expected refusal text, or an
        // empty text when the part loads.
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("refused");
        // Yesterday's 100231 A already stands on a nested slab, so the reason names that slab.
        QTest::newRow("standing slab") << -1 << QStringLiteral("100231") << QStringLiteral("100231_A  (already nested on QZWHT20_0001)");
        QTest::newRow("not nested") << 0 << QStringLiteral("100242") << QString();
        QTest::newRow("removed order") << 0 << QStringLiteral("100243") << QStringLiteral("100243_A  (the order is removed)");
        QTest::newRow("not in the manifest") << 0 << QStringLiteral("100299")
                                             << QStringLiteral("100299_A  (the order is not in the manifest)");
        QTest::newRow("suspended order") << 0 << QStringLiteral("100241") << QString();
    }

    void standingPartsRefused()
    {
        QFETCH(int, day);
        QFETCH(QString, order);
        QFETCH(QString, refused);
        page()->func_ClearNesting();
        const QDate date = QDate::currentDate().addDays(day);
        Nesting::KR_MAP_MANIFESTS map;
        map[date][order] = QStringList{"A"};
        page()->slot_TryReserveOrders(map, true);
        // The server's answer is delivered before the dialog's list is read.
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_JOB_NESTING));
        QListWidget* cancelled = page()->var_Dialog_Reservation->findChild<QListWidget*>(
            QStringLiteral("var_ListWidget_CancelledByServer"));
        QVERIFY(cancelled);
        QStringList texts;
        for (int row = 0; row < cancelled->count(); ++row)
            texts << cancelled->item(row)->text();
        // Each refused entry starts with the manifest date in brackets and two spaces.
        const QString prefix = QStringLiteral("[%1]  ").arg(date.toString(QStringLiteral("dd-MM-yyyy")));
        QCOMPARE(texts, refused.isEmpty() ? QStringList() : QStringList{prefix + refused});
        // A refused part leaves no row and no activity record; a loaded one leaves one of each.
        QCOMPARE(page()->var_Model_Nesting->rowCount(), refused.isEmpty() ? 1 : 0);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE `order` = '%1'").arg(order)).toInt(),
                 refused.isEmpty() ? 1 : 0);
        // Clearing again releases what was loaded, so the next row starts with nothing reserved.
        page()->func_ClearNesting();
    }

    // Parts the page cannot load go back to the server as a release.
    void unloadablePartsAreReleased_data()
    {
        // Rows give the answer text, a drawing file to create first, the expected result, what the
        // answer buffer holds after the call and the rows loaded.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("drawing");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<int>("rows");
        const QString date = today();
        const QString folder = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
        // ZZ has no drawing: A loads, ZZ is sent back as a release ending in |0, and the result is
        // false.
        QTest::newRow("no drawing") << date + "?100240,A,ZZ" << QString() << false << date + "?100240,ZZ|0" << 1;
        // Even with a drawing file, ZZ has no database row, so the same release follows.
        QTest::newRow("drawing without a row") << date + "?100240,A,ZZ" << folder + "/100240/100240.ZZ.dxf" << false
                                               << date + "?100240,ZZ|0" << 1;
        // The part name .. is refused and released the same way.
        QTest::newRow("refused name") << date + "?100240,..,A" << QString() << false << date + "?100240,..|0" << 1;
        // When everything loads, the buffer holds only |0 and the result is true.
        QTest::newRow("everything loaded") << date + "?100241,A,S1" << QString() << true << QStringLiteral("|0") << 2;
        // Yesterday's 100231 A takes its drawing from the backup folder.
        QTest::newRow("backup drawing") << QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + "?100231,A"
                                        << QString() << true << QStringLiteral("|0") << 1;
    }

    void unloadablePartsAreReleased()
    {
        QFETCH(QString, answer);
        QFETCH(QString, drawing);
        QFETCH(bool, result);
        QFETCH(QString, rest);
        QFETCH(int, rows);
        page()->func_ClearNesting();
        if (!drawing.isEmpty()) {
            // A minimal drawing is written under orders/ so the file is found and only the
            // database lookup fails.
            QFile file(var_Network + QStringLiteral("/orders/") + drawing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("0\r\nEOF\r\n");
        }
        QSignalSpy loaded(page(), &Mode_Nesting::signal_Reservation_Loaded);
        QSignalSpy noFiles(page(), &Mode_Nesting::signal_Reservation_NoFiles);
        QByteArray data = answer.toUtf8();
        // func_ReservationAnswer rewrites its argument to the release text for the parts it could
        // not load.
        QCOMPARE(page()->func_ReservationAnswer(data), result);
        QCOMPARE(QString::fromUtf8(data), rest);
        QCOMPARE(page()->var_Model_Nesting->rowCount(), rows);
        // Loaded is emitted once per loaded row; NoFiles once per answer, even when nothing was
        // missing.
        QCOMPARE(loaded.size(), rows);
        QCOMPARE(noFiles.size(), 1);
        QVERIFY(page()->isEnabled());
        if (QTest::currentDataTag() == QLatin1String("backup drawing")) {
            const QString path = page()->var_Model_Nesting->index(0, KR_Model_Nesting::COL_METADATA).data(Qt::UserRole + 6).toString();
            QVERIFY2(path.contains(QStringLiteral("/backup/")), qPrintable(path));
        }
        // The drawing is removed so later rows find no file for ZZ.
        if (!drawing.isEmpty())
            QFile::remove(var_Network + QStringLiteral("/orders/") + drawing);
    }

    // A part that one answer names twice stands in the list once.
    void partNamedTwice()
    {
        page()->func_ClearNesting();
        QByteArray data = (today() + "?100241,A,S1,A").toUtf8();
        // A is named twice but loads once; the sorted names show one row for each part.
        QVERIFY(page()->func_ReservationAnswer(data));
        QStringList names = rowNames(page()->var_Model_Nesting);
        names.sort();
        QCOMPARE(names, (QStringList{"100241_A", "100241_S1"}));
    }

    // Every demo part type is in one of the page's lists; a loaded part
    // that no list shows is named to the planner at load.
    void partsInNoListNamed()
    {
        // Every type found in order_parts must be in one of the three lists.
        const QStringList listed = Mode_Nesting::func_GetTypes_Production() + Mode_Nesting::func_GetTypes_StdUpstands()
                                   + Mode_Nesting::func_GetTypes_NonStdUpstands();
        QSqlQuery types(KR_NestingOfficeKit::inspection());
        QVERIFY(types.exec(QStringLiteral("SELECT DISTINCT type FROM order_parts")));
        while (types.next())
            QVERIFY2(listed.contains(types.value(0).toString()), qPrintable(types.value(0).toString()));

        page()->func_ClearNesting();
        var_Boxes.clear();
        // Narrowed to UPSTAND, proxy 1 leaves S1 in no list while the answer loads; the proxy is
        // restored right after.
        page()->var_Model_Nesting->func_SetProxyTypes(1, {QStringLiteral("UPSTAND")});
        QByteArray data = (today() + "?100241,A,S1,U1").toUtf8();
        QVERIFY(page()->func_ReservationAnswer(data));
        page()->var_Model_Nesting->func_SetProxyTypes(1, Mode_Nesting::func_GetTypes_StdUpstands());
        // One box names the part left out, as the date folder followed by order_part.
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Load Part Data from DB"));
        const QString folder = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
        QVERIFY2(var_Boxes.first().text.endsWith(QStringLiteral(":\n[%1]  100241_S1").arg(folder)),
                 qPrintable(var_Boxes.first().text));
    }

    // Through the module: the release of what could not be loaded reaches the
    // server, which gives the part free again.
    void moduleReleasesWhatItCouldNotLoad()
    {
        page()->func_ClearNesting();
        const QString drawing = var_Network + QStringLiteral("/orders/")
                                + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("/100242/100242.A.dxf");
        // Without its drawing, 100242 A cannot load; the file is put back right after delivery so
        // later tests find it.
        QVERIFY(QFile::rename(drawing, drawing + QStringLiteral(".away")));
        // The page asks; the module sends back the release the page leaves in the answer.
        QSignalSpy sent(var_Module.get(), &KR_ModuleBase::signal_SendSocketData);
        Nesting::KR_MAP_MANIFESTS map;
        map[QDate::currentDate()][QStringLiteral("100242")] = QStringList{"A"};
        page()->slot_TryReserveOrders(map, true);
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_JOB_NESTING));
        QVERIFY(QFile::rename(drawing + QStringLiteral(".away"), drawing));
        // The module sends the reservation first and then the release of the same part.
        QCOMPARE(reservations(sent), (QStringList{today() + "?100242,A|1", today() + "?100242,A|0"}));
        QCOMPARE(page()->var_Model_Nesting->rowCount(), 0);
        // Polls until the server has dropped the activity row of 100242.
        QTRY_COMPARE_WITH_TIMEOUT(
            scalar(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE `order` = '100242'")).toInt(), 0, 30000);
    }

    void connectionThatCannotOpen()
    {
        page()->func_ClearNesting();
        // The page's connection is closed and pointed at a free port so the next open fails; the
        // port is restored before the checks.
        QSqlDatabase db = QSqlDatabase::database(Mode_Nesting::func_ConnectionName(), false);
        db.close();
        const int port = db.port();
        db.setPort(freePort());
        QByteArray data = (today() + "?100240,A").toUtf8();
        QSignalSpy accepted(page(), &Mode_Nesting::signal_Reservation_Accepted);
        // The call must fail, turn the whole answer into a release, emit no Accepted signal,
        // re-enable the page and show one box.
        const bool result = page()->func_ReservationAnswer(data);
        db.setPort(port);
        QVERIFY(!result);
        QCOMPARE(QString::fromUtf8(data), today() + "?100240,A|0");
        QCOMPARE(accepted.size(), 0);
        QVERIFY(page()->isEnabled());
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Load Part Data from DB"));
    }

    // Groups, strips and extra strips of a fixture list.
    void derivedLists()
    {
        page()->func_ClearNesting();
        // With proxy 2 set to MINI during the fill, M1 counts as a non-standard upstand; the list
        // is restored afterwards.
        page()->var_Model_Nesting->func_SetProxyTypes(2, {QStringLiteral("MINI")});
        KR_Model_NestingPart parts(nullptr);
        // Appends one part row with the sixteen values in column order: date, order, part, an
        // empty field, type, SKU, length, width, 20.0, then fixed values.
        const auto add = [&](const QString& pOrder, const QString& pPart, const QString& pType, const QString& pSku,
                             double pLenght, double pWidth) {
            QList<QStandardItem*> row = KR_Model_NestingPart::func_CreateRow();
            const QVariantList values{QDate(2026, 3, 1), pOrder, pPart, QString(), pType, pSku, pLenght, pWidth, 20.0, 1,
                                      false, false, false, false, QString(), QString()};
            for (int column = 0; column < values.size(); ++column)
                row[column]->setData(values.at(column), Qt::UserRole);
            parts.appendRow(row);
        };
        // Usable strip of QZWHT20: 3050 - 50 - 20 = 2980, each part takes its length + 4.
        add("O1", "P1", "UPSTAND", "QZWHT20", 2000, 100);
        add("O1", "P2", "UPSTAND", "QZWHT20", 900, 100);
        add("O1", "P3", "UPSTAND", "QZWHT20", 1500, 100);
        add("O2", "Q1", "UPSTAND", "QZWHT20", 3500, 100);
        add("O2", "M1", "MINI", "QZWHT20", 500, 60);
        add("O3", "N1", "UPSTAND", "NOSUCH", 500, 100);
        // The worktop is not an upstand type and joins no group or strip.
        add("O3", "W1", "WORKTOP", "QZWHT20", 2000, 600);
        {
            // One extra strip, flagged true in column 5, is added by hand before the lists are
            // built.
            page()->var_Model_ExtraUpstands->func_BeginUpdate();
            QList<QStandardItem*> extra = KR_Model_ExtraUpstands::func_CreateRow();
            extra[0]->setData(QStringLiteral("QZBLK30"), Qt::UserRole);
            extra[3]->setData(150.0, Qt::UserRole);
            extra[5]->setData(true, Qt::UserRole);
            page()->var_Model_ExtraUpstands->appendRow(extra);
            page()->var_Model_ExtraUpstands->func_EndUpdate();
        }
        page()->var_Model_Nesting->func_BeginUpdate();
        page()->func_FillNestingModel(&parts);
        page()->var_Model_Nesting->func_EndUpdate();
        // Groups, strips and extra strips are all built from the nesting list.
        page()->func_CreateStripLists();
        page()->var_Model_Nesting->func_SetProxyTypes(2, Mode_Nesting::func_GetTypes_NonStdUpstands());

        KR_Model_Upstands* groups = page()->var_Model_Upstands;
        QStringList groupTexts;
        for (int row = 0; row < groups->rowCount(); ++row) {
            groupTexts << QStringLiteral("%1 %2 %3 %4 %5")
                              .arg(groups->index(row, 0).data(Qt::UserRole).toInt())
                              .arg(groups->index(row, 1).data(Qt::UserRole).toString())
                              .arg(groups->index(row, 3).data(Qt::UserRole).toDouble())
                              .arg(groups->index(row, 4).data(Qt::UserRole).toDouble())
                              .arg(groups->index(row, 6).data(Qt::UserRole).toInt());
        }
        // Groups are by SKU and width: NOSUCH is unknown, so its length is -1 and it has no
        // strips; the MINI part forms group 2 with one strip; group 3 has three. The last number
        // is the count of strips in each group.
        QCOMPARE(groupTexts, (QStringList{"1 NOSUCH -1 100 0", "2 QZWHT20 3000 60 1", "3 QZWHT20 3000 100 3"}));
        // Proxy 0 holds two groups, proxy 1 only the MINI group 2.
        QCOMPARE(groups->func_GetProxy(0)->rowCount(), 2);
        QCOMPARE(groups->func_GetProxy(1)->rowCount(), 1);
        QCOMPARE(groups->func_GetProxy(1)->index(0, 0).data(Qt::UserRole).toInt(), 2);

        KR_Model_Strips* strips = page()->var_Model_Strips;
        QStringList stripTexts;
        for (int row = 0; row < strips->rowCount(); ++row) {
            stripTexts << QStringLiteral("%1 %2 %3")
                              .arg(strips->index(row, 0).data(Qt::UserRole).toInt())
                              .arg(strips->index(row, 2).data(Qt::UserRole).toString())
                              .arg(strips->index(row, 3).data(Qt::UserRole).toStringList().join(QLatin1Char(',')));
        }
        // Strips fill the usable 2980: P1 takes 2004 and P2 904, 2908 in all; P3's 1504 would make
        // 4412, so it starts a new strip; Q1 at 3504 stands alone.
        QCOMPARE(stripTexts, (QStringList{"2 O2 M1", "3 O1 P1,P2", "3 O1 P3", "3 O2 Q1"}));

        // Choosing group 3 in the standard table shows its three strips.
        QTableView* groupView = page()->var_TableView_Groups_Std;
        // In the standard groups table, row 1 is group 3.
        const QModelIndex third = groupView->model()->index(1, 1);
        QCOMPARE(third.sibling(1, 0).data(Qt::UserRole).toInt(), 3);
        groupView->selectionModel()->setCurrentIndex(third, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(page()->var_TableView_Strips_Std->model()->rowCount(), 3);
        // With no current group, the strips table is empty.
        groupView->selectionModel()->clearCurrentIndex();
        QCOMPARE(page()->var_TableView_Strips_Std->model()->rowCount(), 0);

        KR_Model_ExtraUpstands* extra = page()->var_Model_ExtraUpstands;
        QStringList extraTexts;
        for (int row = 0; row < extra->rowCount(); ++row) {
            extraTexts << QStringLiteral("%1 %2 %3")
                              .arg(extra->index(row, 0).data(Qt::UserRole).toString())
                              .arg(extra->index(row, 3).data(Qt::UserRole).toDouble())
                              .arg(extra->index(row, 5).data(Qt::UserRole).toBool());
        }
        // One derived extra strip per SKU and width of the upstands, flagged 0, sits beside the
        // hand-added QZBLK30.
        QCOMPARE(extraTexts, (QStringList{"NOSUCH 100 0", "QZBLK30 150 1", "QZWHT20 100 0"}));

        // Cleared, only the added strip stays... until Clear empties the extra list too.
        page()->var_Model_Nesting->func_Clear();
        page()->func_CreateStripLists();
        QCOMPARE(groups->rowCount(), 0);
        QCOMPARE(strips->rowCount(), 0);
        QCOMPARE(extra->rowCount(), 1);
        page()->func_ClearNesting();
        QCOMPARE(extra->rowCount(), 0);
    }

    // Each delete asks, removes the chosen rows and releases exactly those parts.
    void deletes_data()
    {
        // Rows give the delete action, the tab used, the rows selected there, the expected
        // question, the release sent and the rows left of seven.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("release");
        QTest::addColumn<int>("left");
        const QString date = today();
        const QString shown = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
        // Deleting the manifest removes all seven parts of the selected date and releases them
        // all.
        QTest::newRow("manifest") << "Delete Manifest(s)" << 0 << QStringList{"100240_A", "100241_A"}
                                  << "Do You want to delete manifest(s)?\n[" + shown + "]"
                                  << date + "?100240,A,B,U1,U2?100241,A,S1,U1|0" << 0;
        // Deleting the order removes all four parts of 100240, leaving three.
        QTest::newRow("order") << "Delete Order(s)" << 0 << QStringList{"100240_A", "100240_B"}
                               << "Do You want to delete order(s)?\n[" + shown + "] 100240"
                               << date + "?100240,A,B,U1,U2|0" << 3;
        // Deleting parts removes only the two chosen rows.
        QTest::newRow("parts") << "Delete Part(s)" << 0 << QStringList{"100240_B", "100241_A"}
                               << "Do You want to delete selected part(s)?\n[" + shown + "] 100240_B\n[" + shown + "] 100241_A"
                               << date + "?100240,B?100241,A|0" << 5;
        // On tab 1, deleting the UPSTAND type removes U1 of both orders.
        QTest::newRow("type") << "Delete Type(s)" << 1 << QStringList{"100240_U1"}
                              << "Do You want to delete type(s)?\nUPSTAND" << date + "?100240,U1?100241,U1|0" << 5;
        // 100241 A's colour is shared by all three parts of 100241, so all three go.
        QTest::newRow("colour") << "Delete Colour(s)" << 0 << QStringList{"100241_A"}
                                << "Do You want to delete colour(s)?\nCalacatta Gold" << date + "?100241,A,S1,U1|0" << 4;
        // Only 100240 B has SKU QZGRY20.
        QTest::newRow("sku") << "Delete SKU(s)" << 0 << QStringList{"100240_B"} << "Do You want to delete SKU(s)?\nQZGRY20"
                             << date + "?100240,B|0" << 6;
        // Only 100241 A has thickness 30.0.
        QTest::newRow("thickness") << "Delete Thickness(es)" << 0 << QStringList{"100241_A"}
                                   << "Do You want to delete thickness(es)?\n30.0" << date + "?100241,A|0" << 6;
        // Answering No removes and releases nothing.
        QTest::newRow("answered no") << "Delete Part(s)" << 0 << QStringList{"100240_A"}
                                     << "Do You want to delete selected part(s)?\n[" + shown + "] 100240_A" << QString() << 7;
        // With no selection the action shows a Nothing Selected box and asks nothing.
        QTest::newRow("nothing selected") << "Delete Order(s)" << 0 << QStringList() << QString() << QString() << 7;
        // On the stock tab, the manifest delete removes nothing and shows nothing.
        QTest::newRow("manifest on stock tab") << "Delete Manifest(s)" << 3 << QStringList() << QString() << QString() << 7;
    }

    void deletes()
    {
        QFETCH(QString, action);
        QFETCH(int, tab);
        QFETCH(QStringList, selected);
        QFETCH(QString, question);
        QFETCH(QString, release);
        QFETCH(int, left);
        loadToday();
        page()->var_TabWidget->setCurrentIndex(tab);
        // Indexed by tab number, as the tab widget orders them.
        QTableView* views[] = {page()->var_TableView_ProductionList, page()->var_TableView_StdUpstands,
                               page()->var_TableView_NonStdUpstands, page()->var_TableView_StockProduction};
        views[tab]->clearSelection();
        if (!selected.isEmpty())
            selectRows(views[tab], selected);
        if (QTest::currentDataTag() == QLatin1String("answered no"))
            var_Answer = QMessageBox::No;
        var_Boxes.clear();
        QSignalSpy sent(page(), &Mode_Nesting::signal_SendSocketData);
        QAction* entry = deleteAction(action);
        QVERIFY(entry);
        // On the stock tab the action is triggered without requiring it to be enabled.
        if (tab < 3)
            QVERIFY(entry->isEnabled());
        entry->trigger();
        QVERIFY(page()->isEnabled());
        page()->var_TabWidget->setCurrentIndex(0);
        QCOMPARE(page()->var_Model_Nesting->rowCount(), left);
        QCOMPARE(reservations(sent), release.isEmpty() ? QStringList() : QStringList{release});
        if (question.isEmpty()) {
            if (QTest::currentDataTag() == QLatin1String("nothing selected")) {
                QCOMPARE(var_Boxes.size(), 1);
                QCOMPARE(var_Boxes.first().text, QStringLiteral("Nothing Selected"));
                QCOMPARE(var_Boxes.first().title, action);
            } else {
                QCOMPARE(var_Boxes.size(), 0);
            }
        } else {
            QCOMPARE(var_Boxes.size(), 1);
            QCOMPARE(var_Boxes.first().kind, KR_MessageBox::QUESTION);
            QCOMPARE(var_Boxes.first().title, action);
            QCOMPARE(var_Boxes.first().text, question);
        }
        // The derived lists follow the nesting list.
        const QStringList upstandTypes = Mode_Nesting::func_GetTypes_StdUpstands() + Mode_Nesting::func_GetTypes_NonStdUpstands();
        // The strips must hold as many parts as there are upstands left in the nesting list.
        int upstands = 0;
        for (int row = 0; row < page()->var_Model_Nesting->rowCount(); ++row)
            upstands += upstandTypes.contains(page()->var_Model_Nesting->index(row, KR_Model_Nesting::COL_TYPE).data(Qt::UserRole).toString());
        int grouped = 0;
        for (int row = 0; row < page()->var_Model_Strips->rowCount(); ++row)
            grouped += page()->var_Model_Strips->index(row, 3).data(Qt::UserRole).toStringList().size();
        QCOMPARE(grouped, upstands);
    }

    // The toolbar register: parts in the lists and the steps enable the actions.
    void enableRules()
    {
        page()->func_ClearNesting();
        QAction* open = page()->func_GetAction(QStringLiteral("Manifest_Action_Open"));
        // True only when the enabled delete actions are exactly these, in this order.
        const auto enabled = [this](const QStringList& pTexts) {
            QStringList on;
            for (QAction* action : page()->var_DeleteActions) {
                if (action->isEnabled())
                    on << action->text();
            }
            return on == pTexts;
        };
        // With nothing loaded, Open and every delete are off.
        QVERIFY(!open->isEnabled() && enabled({}));

        loadToday();
        QVERIFY(open->isEnabled());
        QVERIFY(enabled({"Delete Manifest(s)", "Delete Order(s)", "Delete Part(s)", "Delete Type(s)", "Delete Colour(s)",
                         "Delete SKU(s)", "Delete Thickness(es)"}));
        open->trigger(); // nothing selected: a warning, and the action stays enabled
        QVERIFY(open->isEnabled());
        QCOMPARE(var_Boxes.last().text, QStringLiteral("Nothing selected.\nSelect an order."));

        page()->func_ClearNesting();
        // A stock product row alone enables four deletes but not Open.
        page()->var_Model_StockProducts->func_BeginUpdate();
        page()->var_Model_StockProducts->appendRow(KR_Model_StockProducts::func_CreateRow());
        page()->var_Model_StockProducts->func_EndUpdate();
        QVERIFY(!open->isEnabled());
        QVERIFY(enabled({"Delete Part(s)", "Delete Colour(s)", "Delete SKU(s)", "Delete Thickness(es)"}));

        // The ANALIZE signal sets its bit in the toolbar register; Clear zeroes every bit.
        emit page()->signal_ActionActive_ANALIZE(true);
        QVERIFY(page()->var_ToolBarCtrl->func_Register().testBit(Mode_Nesting::BIT_ANALIZE));
        page()->func_ClearNesting();
        QVERIFY(page()->var_ToolBarCtrl->func_Register().count(true) == 0);
        QVERIFY(!open->isEnabled() && enabled({}));
    }

    // Open Order hands exactly one order to the order page.
    void openOrder_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("warning");
        QTest::newRow("one order") << QStringList{"100240_A", "100240_B"} << QString();
        QTest::newRow("two orders") << QStringList{"100240_A", "100241_A"} << "Selected too many orders.";
    }

    void openOrder()
    {
        // With one order selected, the page emits OrderSelected with its date and number; with
        // rows from two orders it warns and emits nothing.
        QFETCH(QStringList, selected);
        QFETCH(QString, warning);
        loadToday();
        selectRows(page()->var_TableView_ProductionList, selected);
        QSignalSpy chosen(page(), &Mode_Nesting::signal_OrderSelected);
        page()->func_GetAction(QStringLiteral("Manifest_Action_Open"))->trigger();
        if (warning.isEmpty()) {
            QCOMPARE(chosen.size(), 1);
            QCOMPARE(chosen.first().at(0).toDate(), QDate::currentDate());
            QCOMPARE(chosen.first().at(1).toString(), QStringLiteral("100240"));
        } else {
            QCOMPARE(chosen.size(), 0);
            QCOMPARE(var_Boxes.last().text, warning);
        }
    }

    // Clear releases everything once; reconnecting releases and reserves again.
    void clearAndReconnect()
    {
        loadToday();
        const QString parts = today() + QStringLiteral("?100240,A,B,U1,U2?100241,A,S1,U1");
        QSignalSpy sent(page(), &Mode_Nesting::signal_SendSocketData);
        const QString firstSession = page()->func_SessionPath();
        // Clear sends one release of all seven, empties every model, starts a new session and
        // deletes the old folder.
        page()->func_GetAction(QStringLiteral("Manifest_Action_Clear"))->trigger();
        QCOMPARE(reservations(sent), QStringList{parts + "|0"});
        QCOMPARE(page()->var_Model_Nesting->rowCount(), 0);
        QCOMPARE(page()->var_Model_Upstands->rowCount(), 0);
        QCOMPARE(page()->var_Model_Strips->rowCount(), 0);
        QCOMPARE(page()->var_Model_ExtraUpstands->rowCount(), 0);
        QCOMPARE(page()->var_TableView_Slabs->model()->rowCount(), 0);
        QVERIFY(page()->func_SessionPath() != firstSession);
        QVERIFY(!QFileInfo::exists(firstSession));
        QVERIFY(page()->isEnabled());

        sent.clear();
        // With nothing loaded, reconnecting the page sends nothing.
        page()->func_ReconnectingServer();
        QCOMPARE(reservations(sent), QStringList());

        loadToday();
        sent.clear();
        QPointer<QDialog> previous = page()->var_Dialog_Reservation.data();
        // Through the module with parts loaded: a release and then a reserve, a new dialog, and
        // the list emptied until the answer comes.
        var_Module->func_ReconnectingServer(true);
        QCOMPARE(reservations(sent), (QStringList{parts + "|0", parts + "|1"}));
        QVERIFY(page()->var_Dialog_Reservation && page()->var_Dialog_Reservation.data() != previous);
        QCOMPARE(page()->var_Model_Nesting->rowCount(), 0);
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_JOB_NESTING)); // the release has no answer; the reserve has
        QCOMPARE(page()->var_Model_Nesting->rowCount(), 7);
    }

    // "NOT NESTED": written in one transaction; only a commit takes the parts away.
    void notNested_data()
    {
        // Rows give the strip's parts, whether the commit is cut and the expected warning, empty
        // when the save succeeds.
        QTest::addColumn<QStringList>("strip");
        QTest::addColumn<bool>("cutCommit");
        QTest::addColumn<QString>("warning");
        QTest::newRow("strip of three") << QStringList{"A", "B", "U1"} << false << QString();
        // Q is not a part of 100240, so the save fails with Can't find the part.
        QTest::newRow("second part unknown") << QStringList{"A", "Q", "U1"} << false
                                             << "Saving Nested Parts In Database failed. Detail: Can't find the part";
        QTest::newRow("commit cut") << QStringList{"A", "B", "U1"} << true
                                    << "Saving Nested Parts In Database failed. Detail: ";
    }

    void notNested()
    {
        QFETCH(QStringList, strip);
        QFETCH(bool, cutCommit);
        QFETCH(QString, warning);
        // Counts the parts of 100240 on the NOT NESTED slab.
        const QString count = QStringLiteral(
            "SELECT COUNT(*) FROM nested_parts n JOIN order_parts p ON p.id = n.part_id JOIN orders o ON o.id = p.order_id "
            "WHERE o.`order` = '100240' AND n.slab_ref = 'NOT NESTED'");
        // Rows left from an earlier run are removed so each row starts at zero.
        QSqlQuery(KR_NestingOfficeKit::inspection())
            .exec(QStringLiteral("DELETE n FROM nested_parts n JOIN order_parts p ON p.id = n.part_id "
                                 "JOIN orders o ON o.id = p.order_id WHERE o.`order` = '100240' AND n.slab_ref = 'NOT NESTED'"));
        loadToday();
        // A strip row of the three parts, as the strips table shows one.
        QList<QStandardItem*> row = KR_Model_Strips::func_CreateRow();
        // Group 9, today's date, order 100240 and the parts are set by hand; index points at the
        // order column of this row.
        row[0]->setData(9, Qt::UserRole);
        row[1]->setData(QDate::currentDate(), Qt::UserRole);
        row[2]->setData(QStringLiteral("100240"), Qt::UserRole);
        row[3]->setData(strip, Qt::UserRole);
        page()->var_Model_Strips->appendRow(row);
        const QModelIndex index = page()->var_Model_Strips->index(page()->var_Model_Strips->rowCount() - 1, 2);

        std::unique_ptr<KR_DbProxy> proxy;
        QSqlDatabase db = QSqlDatabase::database(Mode_Nesting::func_ConnectionName(), false);
        // Closed so the next use opens with the host and port set below; both are restored after
        // the call.
        db.close();
        const QString host = db.hostName();
        const int port = db.port();
        if (cutCommit) {
            // With cutCommit the connection runs through a proxy to the test database that cuts
            // where the given bytes pass; the row expects the save to fail with a message naming
            // commit.
            proxy = std::make_unique<KR_DbProxy>(KR_TestDb::host(), KR_TestDb::port());
            QVERIFY(proxy->listen());
            proxy->cutOn(QByteArray("\x03" "commit"));
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(proxy->port());
        }
        QSignalSpy sent(page(), &Mode_Nesting::signal_SendSocketData);
        page()->func_NotNested_Strip(index);
        db.close();
        db.setHostName(host);
        db.setPort(port);
        QVERIFY(page()->isEnabled());

        QCOMPARE(var_Boxes.first().title,
                 QStringLiteral("[%1] 100240 - %2").arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")), strip.join(',')));
        QCOMPARE(var_Boxes.first().text, QStringLiteral("Do you want to assign selected parts to ''NOT NESTED' slab?"));
        if (warning.isEmpty()) {
            QCOMPARE(var_Boxes.size(), 1);
            // On success the three parts stand on NOT NESTED and leave the list, and the page
            // sends their release and then MANIFEST_RELOAD_ALL.
            QCOMPARE(scalar(count).toInt(), 3);
            QCOMPARE(rowNames(page()->var_Model_Nesting), (QStringList{"100240_U2", "100241_A", "100241_S1", "100241_U1"}));
            QCOMPARE(sent.size(), 2);
            QCOMPARE(sent.at(0).at(0).toInt(), int(TQuenlow_NS::MANIFEST_JOB_NESTING));
            QCOMPARE(sent.at(0).at(1).toByteArray(), (today() + "?100240,A,B,U1|0").toUtf8());
            QCOMPARE(sent.at(1).at(0).toInt(), int(TQuenlow_NS::MANIFEST_RELOAD_ALL));
        } else {
            // On failure a second box explains, the list keeps seven rows, nothing is sent, and
            // the count is polled back to 0 for up to 30 s.
            QCOMPARE(var_Boxes.size(), 2);
            QCOMPARE(var_Boxes.at(1).title, QStringLiteral("Save Nested Parts"));
            QVERIFY2(var_Boxes.at(1).text.startsWith(warning), qPrintable(var_Boxes.at(1).text));
            if (cutCommit)
                QVERIFY2(var_Boxes.at(1).text.contains(QStringLiteral("commit")), qPrintable(var_Boxes.at(1).text));
            QCOMPARE(page()->var_Model_Nesting->rowCount(), 7);
            QCOMPARE(sent.size(), 0);
            QTRY_COMPARE_WITH_TIMEOUT(scalar(count).toInt(), 0, 30000);
        }
        // The proxy ends only after the connection has been pointed back.
        proxy.reset();
    }

    // The parts table's menu: its one entry asks about the clicked part; below
    // the last row no menu opens.
    void contextMenu()
    {
        loadToday();
        var_Window->show();
        QTableView* view = page()->var_TableView_ProductionList;
        var_Module->slot_SelectedMode(2);
        view->resize(900, 600);
        // The question is answered No, so the part stays in the list.
        var_Answer = QMessageBox::No;
        QStringList entries;
        QTimer popups;
        // A 10 ms timer acts for the user: it records the open menu's entries, closes it and
        // triggers its last entry.
        connect(&popups, &QTimer::timeout, this, [&]() {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    entries << action->text();
                    chosen = action;
                }
            }
            menu->close();
            if (chosen)
                chosen->trigger();
        });
        popups.start(10);

        const QRect first = view->visualRect(view->model()->index(0, 1));
        QVERIFY(first.isValid());
        // A right-click on the first row's part cell opens the one-entry menu.
        page()->func_CMenu_Parts(first.center(), view);
        QCOMPARE(entries, QStringList{"Assign to 'NOT NESTED' slab"});
        // The box comes after the menu closes, so it is polled.
        QTRY_COMPARE_WITH_TIMEOUT(var_Boxes.size(), 1, 10000);
        QCOMPARE(var_Boxes.first().title,
                 QStringLiteral("[%1] 100240 - A").arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
        QCOMPARE(var_Boxes.first().text, QStringLiteral("Do you want to assign selected part to 'NOT NESTED' slab?"));
        QCOMPARE(page()->var_Model_Nesting->rowCount(), 7);
        QVERIFY(page()->isEnabled());

        entries.clear();
        // A point below the last row opens no menu and shows no box.
        page()->func_CMenu_Parts(QPoint(5, view->viewport()->height() - 2), view);
        QVERIFY(entries.isEmpty());
        QCOMPARE(var_Boxes.size(), 1);
        var_Window->hide();
    }

    // Every step the user starts from the page (its toolbar, its menus, its
    // buttons) takes the page's last message from the bar: a refusal or a
    // window never shows beside an older success.
    void stepsClearTheMessage_data()
    {
        // Rows give the step and the titles of the boxes it shows, in order; a step that only
        // opens a window lists none.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("boxes");
        const QString part = QStringLiteral("[%1] 100240 - A").arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
        QTest::newRow("NOT NESTED from the parts menu, refused") << "menu" << QStringList{part, "Save Nested Parts"};
        QTest::newRow("Delete Part(s), nothing selected") << "Delete Part(s)" << QStringList{"Delete Part(s)"};
        QTest::newRow("Open Order, nothing selected") << "Manifest_Action_Open" << QStringList{"Open Order"};
        QTest::newRow("Local -> LAN") << "Manifest_Action_Finished" << QStringList();
        QTest::newRow("Cancel Slabs") << "Manifest_Action_Cancel" << QStringList();
        QTest::newRow("Stock Production") << "Manifest_Action_Stock" << QStringList();
        QTest::newRow("Add Extra") << "var_Button_AddExtraUpstand" << QStringList();
    }

    void stepsClearTheMessage()
    {
        QFETCH(QString, step);
        QFETCH(QStringList, boxes);
        loadToday();
        page()->var_TabWidget->setCurrentIndex(0);
        var_Window->show();
        var_Module->slot_SelectedMode(2);
        QStatusBar* bar = var_Window->statusBar();
        const QString older = QStringLiteral("Save DBase: 3 part(s), 0 stock part(s) and 1 slab(s) written to the database");
        // An earlier success message stands in the bar before the step.
        page()->func_ShowStatus(older);
        QCOMPARE(bar->currentMessage(), older);

        // Each box with what the bar said as it showed; questions are answered Yes.
        QStringList shown;
        QStringList texts;
        // Each box records its title with the bar's message at that moment; every expected entry
        // has an empty message.
        KR_MessageBox::func_SetHandler([&](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                           QMessageBox::StandardButtons) {
            shown << pTitle + QLatin1Char('|') + bar->currentMessage();
            texts << pText;
            return QMessageBox::Yes;
        });
        // On leaving, even after a failed check, the recorder is put back and the window hidden.
        const auto recordAgain = qScopeGuard([this]() {
            KR_BoxRecorder::recordBoxes(&var_Boxes, &var_Answer);
            var_Window->hide();
        });
        // The menu's entry is chosen and a window the step opens modally is closed.
        QTimer user;
        // Every 10 ms a popup menu has its last entry triggered, or a modal dialog is rejected.
        connect(&user, &QTimer::timeout, this, [&]() {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                QAction* entry = menu->actions().isEmpty() ? nullptr : menu->actions().last();
                menu->close();
                if (entry)
                    entry->trigger();
            } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
            }
        });
        user.start(10);

        if (step == QLatin1String("menu")) {
            // The database is out of reach: the assignment is refused.
            QSqlDatabase db = QSqlDatabase::database(Mode_Nesting::func_ConnectionName(), false);
            db.close();
            const int port = db.port();
            db.setPort(freePort());
            QTableView* view = page()->var_TableView_ProductionList;
            view->resize(900, 600);
            page()->func_CMenu_Parts(view->visualRect(view->model()->index(0, 1)).center(), view);
            // Two boxes are awaited, the question and the refusal, polled for up to 30 s while the
            // open fails.
            QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 30000);
            db.setPort(port);
            QVERIFY2(texts.last().startsWith(QStringLiteral("Saving Nested Parts In Database failed")),
                     qPrintable(texts.last()));
            QCOMPARE(page()->var_Model_Nesting->rowCount(), 7);
        } else if (step == QLatin1String("var_Button_AddExtraUpstand")) {
            page()->var_Button_AddExtraUpstand->click();
        } else if (step.startsWith(QLatin1String("Delete"))) {
            page()->var_TableView_ProductionList->clearSelection();
            // A delete with no selection shows its Nothing Selected box.
            deleteAction(step)->trigger();
        } else {
            QAction* action = page()->func_GetAction(step);
            QVERIFY(action && action->isEnabled());
            page()->var_TableView_ProductionList->clearSelection();
            action->trigger();
        }
        user.stop();
        QStringList expected;
        for (const QString& title : boxes)
            expected << title + QLatin1Char('|');
        // Each box was shown while the bar was empty.
        QCOMPARE(shown, expected);
        QCOMPARE(bar->currentMessage(), QString());
        // The windows the step opened are closed again.
        for (QDialog* dialog : page()->findChildren<QDialog*>()) {
            if (dialog->isVisible() && dialog != page()->var_Dialog_Reservation)
                dialog->close();
        }
        // Waits until the page is enabled again before the next row.
        QTRY_VERIFY_WITH_TIMEOUT(page()->isEnabled(), 30000);
    }

    // Without both session settings no folder is made (it would go to the root).
    void newSessionNeedsItsSettings()
    {
        // The Sessions setting is set to blanks; the kept value is restored before the checks so
        // the second call can succeed.
        const QVariant kept = var_Settings->value(QStringLiteral("MODE_NESTING/Folder/Local/Sessions"));
        var_Settings->setValue(QStringLiteral("MODE_NESTING/Folder/Local/Sessions"), QStringLiteral("  "));
        page()->func_NewSession();
        var_Settings->setValue(QStringLiteral("MODE_NESTING/Folder/Local/Sessions"), kept);
        // With the blank setting there is no session path and one box explains why.
        QVERIFY(page()->func_SessionPath().isEmpty());
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("New Session"));
        QVERIFY(var_Boxes.first().text.startsWith(QStringLiteral("New Session fail: ")));
        // With the setting back, a new session folder is made.
        page()->func_NewSession();
        QVERIFY(QFileInfo(page()->func_SessionPath()).isDir());
    }
};

QTEST_MAIN(tst_Mode_Nesting)
#include "tst_Mode_Nesting.moc"
