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
    DemoOffice var_Plant;

    bool startClient(ProgramRun& pClient, const QString& pUser)
    {
        return var_Plant.func_StartClient(pClient, QStringLiteral(KR_GUI_DRIVER), pUser);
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
        QString error;
        QVERIFY2(var_Plant.func_SetUp(QStringLiteral("gd"), &error), qPrintable(error));
    }

    void cleanupTestCase() { var_Plant.func_TearDown(); }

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
        const QString today = var_Plant.var_Schema.value(QStringLiteral("SELECT CURDATE()")).toDate().toString(Qt::ISODate);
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
