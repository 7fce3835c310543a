// The office client (the test driver runs KR_Client's own start-up) on the
// demo plant with both docks open: the widths the user gives the docks with
// the mouse stay while the pages are used, switched and the window resized.

#include "KR_GuiTestKit.h"

#include <QTest>

using namespace KR_ServerTestKit;
using namespace KR_GuiTestKit;

class tst_GuiDocks : public QObject
{
    Q_OBJECT

private:
    TestSchema var_Schema;
    QTemporaryDir var_Network;
    std::unique_ptr<ServerRun> var_Server;
    QString var_Instance;

    bool startClient(ProgramRun& pClient, const QString& pUser)
    {
        QProcessEnvironment environment = var_Server->environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("KR_TEST_MESSAGEBOX"), QStringLiteral("no"));
        if (!pClient.start(QStringLiteral(KR_GUI_DRIVER), {QStringLiteral("-i"), var_Instance, QStringLiteral("-u"), pUser},
                           environment))
            return false;
        return !pClient.waitForLine(QRegularExpression(QStringLiteral("^STATE enabled=1 dialog=0 ")), 30000).isEmpty();
    }
    // The first line the command gets back that starts with pAnswer.
    static QString ask(ProgramRun& pClient, const QByteArray& pCommand, const QString& pAnswer)
    {
        pClient.send(pCommand);
        return pClient.waitForLine(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(pAnswer)));
    }
    static int width(ProgramRun& pClient, const QString& pName)
    {
        const QStringList words = ask(pClient, "geometry " + pName.toUtf8(), QStringLiteral("GEOMETRY ")).split(QLatin1Char(' '));
        return words.size() == 6 ? words.at(4).toInt() : -1;
    }
    // Both docks' widths, as "stock <width>, folders <width>".
    static QString docks(ProgramRun& pClient)
    {
        return QStringLiteral("stock %1, folders %2")
            .arg(width(pClient, QStringLiteral("Dock_SlabsStock")))
            .arg(width(pClient, QStringLiteral("Dock_FordersView")));
    }
    static int dragged(ProgramRun& pClient, const QString& pDock, int pDx)
    {
        const QString answer = ask(pClient, "drag " + pDock.toUtf8() + ' ' + QByteArray::number(pDx), QStringLiteral("DRAGGED "));
        return answer.section(QLatin1Char(' '), 2).toInt();
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Network.isValid());
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("guidock_")), &error), qPrintable(error));
        QVERIFY2(var_Schema.applyDemo(&error), qPrintable(error));
        var_Instance = uniqueName(QStringLiteral("gd"));
        QVERIFY(var_Schema.addInstance(var_Instance, true, QStringLiteral("127.0.0.1"), freePort()));
        // The office user reaches the database with the office account.
        QVERIFY(var_Schema.exec(QStringLiteral("UPDATE users SET mysql_user = 'kr_office', mysql_ip = %1 WHERE user_name = 'office'")
                                    .arg(sqlText(KR_TestDb::host()))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_instances (user_name, instance) SELECT user_name, %1 FROM users")
                                    .arg(sqlText(var_Instance))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                                               "SELECT user_name, %1, 1, 'TovikQuenlow', %2 FROM users WHERE user_type <> 'PLC'")
                                    .arg(sqlText(var_Instance), sqlText(var_Schema.name()))));

        var_Server = std::make_unique<ServerRun>();
        var_Server->instance = var_Instance;
        var_Server->database = var_Schema.name();
        var_Server->writeFiles();
        QProcess script;
        script.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/demo-network.sh"), var_Network.path(),
                                              var_Server->settingsFolder() + QStringLiteral("/Module_Settings_TovikQuenlow.ini"),
                                              binDir()});
        QVERIFY(script.waitForFinished(30000));
        QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
        QVERIFY(var_Server->start());
        QVERIFY2(var_Server->waitListening() != 0, qPrintable(var_Server->consoleText()));
        writeProgramIni(var_Server->settingsFolder(), QStringLiteral("KR_Client_Settings.ini"), var_Server->port);
    }

    void cleanupTestCase()
    {
        if (var_Server)
            var_Server->kill();
    }

    // The README's day on an office screen and on a laptop's: both docks
    // open on the manifest page, the user drags both wider with the mouse;
    // then today's order 100240 is opened, a row of its parts clicked, a
    // label changes, every page is visited and the window resized. The docks
    // keep the widths the user gave them throughout.
    void userWidthsStay_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("1366x768") << QSize(1366, 768);
    }
    void userWidthsStay()
    {
        QFETCH(QSize, screen);
        ProgramRun client;
        QVERIFY2(startClient(client, QStringLiteral("office")), qPrintable(client.outputText() + client.errorText()));
        client.send("resize " + QByteArray::number(screen.width()) + ' ' + QByteArray::number(screen.height()));
        QTRY_COMPARE_WITH_TIMEOUT(width(client, QStringLiteral("var_StatusBar")), screen.width(), 10000);
        client.send("invoke var_Button_Stock click");
        client.send("invoke var_Button_Folders click");
        QTRY_COMPARE_WITH_TIMEOUT(ask(client, "property Dock_SlabsStock visible", QStringLiteral("PROPERTY ")),
                                  QStringLiteral("PROPERTY Dock_SlabsStock visible=true"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(ask(client, "property Dock_FordersView visible", QStringLiteral("PROPERTY ")),
                                  QStringLiteral("PROPERTY Dock_FordersView visible=true"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(width(client, QStringLiteral("Dock_SlabsStock")) > 200, 20000);

        // The user widens both docks by their separators.
        const int stockBefore = width(client, QStringLiteral("Dock_SlabsStock"));
        const int foldersBefore = width(client, QStringLiteral("Dock_FordersView"));
        const int stock = dragged(client, QStringLiteral("Dock_SlabsStock"), 40);
        const int folders = dragged(client, QStringLiteral("Dock_FordersView"), -30);
        QVERIFY2(stock > stockBefore, qPrintable(QStringLiteral("stock %1 -> %2").arg(stockBefore).arg(stock)));
        QVERIFY2(folders > foldersBefore, qPrintable(QStringLiteral("folders %1 -> %2").arg(foldersBefore).arg(folders)));
        const QString set = QStringLiteral("stock %1, folders %2").arg(stock).arg(folders);
        QCOMPARE(docks(client), set);

        // The order page with today's order open.
        const QString today = var_Schema.value(QStringLiteral("SELECT CURDATE()")).toDate().toString(Qt::ISODate);
        client.send("invoke StatusBar_Modes slot_SelectMode 1");
        client.send("invoke Mode_Order slot_OrderSelected_OutSide " + today.toUtf8() + " 100240");
        QTRY_VERIFY_WITH_TIMEOUT(ask(client, "property var_Label_OpenMode text", QStringLiteral("PROPERTY "))
                                     .startsWith(QStringLiteral("PROPERTY var_Label_OpenMode text=THE ORDER - ")),
                                 20000);
        QCOMPARE(ask(client, "reach", QStringLiteral("REACH ")), QStringLiteral("REACH ok"));
        QCOMPARE(docks(client), set);

        // A row of the parts table clicked shows its part's name.
        QCOMPARE(ask(client, "click var_TableView 1", QStringLiteral("CLICKED ")), QStringLiteral("CLICKED var_TableView 1"));
        QTRY_VERIFY_WITH_TIMEOUT(!ask(client, "property var_PartName text", QStringLiteral("PROPERTY "))
                                      .endsWith(QLatin1String("text=")),
                                 10000);
        QCOMPARE(ask(client, "reach", QStringLiteral("REACH ")), QStringLiteral("REACH ok"));
        QCOMPARE(docks(client), set);

        // A label that grows wider than the page's column.
        client.send("invoke var_CurrentLocation setText "
                    "/network/orders/a_folder_whose_name_is_much_longer_than_any_order_folder_the_plant_has_seen_so_far/"
                    "and_deeper_still_below_it");
        QCOMPARE(ask(client, "reach", QStringLiteral("REACH ")), QStringLiteral("REACH ok"));
        QCOMPARE(docks(client), set);

        // Every page.
        for (int mode : {2, 3, 0, 1, 2}) {
            client.send("invoke StatusBar_Modes slot_SelectMode " + QByteArray::number(mode));
            QCOMPARE(ask(client, "reach", QStringLiteral("REACH ")), QStringLiteral("REACH ok"));
            QVERIFY2(docks(client) == set, qPrintable(QStringLiteral("page %1: %2, set %3").arg(mode).arg(docks(client), set)));
        }

        // The window made smaller, then as large as before.
        for (const QSize& size : {screen - QSize(120, 60), screen}) {
            client.send("resize " + QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()));
            QTRY_COMPARE_WITH_TIMEOUT(width(client, QStringLiteral("var_StatusBar")), size.width(), 10000);
            QCOMPARE(ask(client, "reach", QStringLiteral("REACH ")), QStringLiteral("REACH ok"));
            QVERIFY2(docks(client) == set, qPrintable(QStringLiteral("%1 x %2: %3, set %4")
                                                          .arg(size.width())
                                                          .arg(size.height())
                                                          .arg(docks(client), set)));
        }
        QVERIFY2(!client.outputText().contains(QStringLiteral("FAILED")), qPrintable(client.outputText()));
    }
};

QTEST_GUILESS_MAIN(tst_GuiDocks)
#include "tst_GuiDocks.moc"
