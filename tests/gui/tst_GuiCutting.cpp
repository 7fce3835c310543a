// Two office clients (the test driver runs KR_Client's own start-up) on the
// demo plant share the feeder: the first holds the feeder edit lock, changes
// programs and moves one to a line folder and back; the second is refused the
// lock, and its move is refused in its progress dialog. The client's pages
// beside both docks on a small and a large screen.

#include "KR_GuiTestKit.h"

#include <QTest>

using namespace KR_ServerTestKit;
using namespace KR_GuiTestKit;

class tst_GuiCutting : public QObject
{
    Q_OBJECT

private:
    DemoOffice var_Plant;

    bool startClient(ProgramRun& pClient, const QString& pUser)
    {
        return var_Plant.func_StartClient(pClient, QStringLiteral(KR_GUI_DRIVER), pUser);
    }
    static QRegularExpression line(const QString& pText)
    {
        return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(pText) + QLatin1Char('$'));
    }
    // The connections the server has accepted, in all its log files.
    int acceptedCount() const
    {
        int count = 0;
        for (const QString& name : var_Plant.var_Server->logFiles()) {
            QFile file(var_Plant.var_Server->logFolder() + QLatin1Char('/') + name);
            if (file.open(QIODevice::ReadOnly))
                count += file.readAll().count(QByteArray("Accepted User: "));
        }
        return count;
    }
    static QRect geometry(ProgramRun& pClient, const QString& pName)
    {
        const QStringList words = ask(pClient, "geometry " + pName.toUtf8(), QStringLiteral("GEOMETRY ")).split(QLatin1Char(' '));
        return words.size() == 6 ? QRect(words.at(2).toInt(), words.at(3).toInt(), words.at(4).toInt(), words.at(5).toInt())
                                 : QRect();
    }
    QString field(const QString& pField, const QString& pProgram)
    {
        return var_Plant.var_Schema.value(QStringLiteral("SELECT %1 FROM cutting_programs WHERE reference = %2").arg(pField, sqlText(pProgram)))
            .toString();
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        QVERIFY2(var_Plant.func_SetUp(QStringLiteral("gc"), &error), qPrintable(error));
    }

    void cleanupTestCase() { var_Plant.func_TearDown(); }

    void lockHolderAndRefusedClient()
    {
        ProgramRun first;
        ProgramRun second;
        QVERIFY2(startClient(first, QStringLiteral("office")), qPrintable(first.outputText() + first.errorText()));
        QVERIFY2(startClient(second, QStringLiteral("office2")), qPrintable(second.outputText() + second.errorText()));

        // The first takes the lock; the second is refused it.
        first.send("trigger Cutting_Action_Edit");
        QVERIFY2(!first.waitForLine(line(QStringLiteral("ACTION Cutting_Action_Edit enabled=1 text=Stop Edit"))).isEmpty(),
                 qPrintable(first.outputText()));
        second.send("trigger Cutting_Action_Edit");
        QVERIFY2(!second.waitForLine(line(QStringLiteral("BOX|warning|Feeder Reservation|'EDIT FEEDER' in use by Olivia Office. Try later.")))
                      .isEmpty(),
                 qPrintable(second.outputText()));

        // The second's move (its screen offers none without the lock) is refused in its dialog.
        second.send("invoke Mode_Cutting slot_MoveFiles_FeederToLine QZCAL20_0001 1");
        QVERIFY2(!second.waitForLine(line(QStringLiteral("BOX|warning|FEEDER TO LINE 1|The feeder is reserved by Olivia Office."))).isEmpty(),
                 qPrintable(second.outputText()));
        QCOMPARE(field(QStringLiteral("location"), QStringLiteral("QZCAL20_0001")), QStringLiteral("1"));

        // The holder blocks a program and moves the heap's program to line 1 and back.
        first.send("invoke Mode_Cutting slot_Feeder_ChangeStatus QZWHT20_0002 BLOCKED");
        QTRY_COMPARE_WITH_TIMEOUT(field(QStringLiteral("status"), QStringLiteral("QZWHT20_0002")), QStringLiteral("BLOCKED"), 20000);
        first.send("invoke Mode_Cutting slot_MoveFiles_FeederToLine QZCAL20_0001 1");
        QTRY_COMPARE_WITH_TIMEOUT(field(QStringLiteral("location"), QStringLiteral("QZCAL20_0001")), QStringLiteral("2"), 20000);
        const QString program = var_Plant.var_Network.filePath(QStringLiteral("lines/line_1/QZCAL20_0001/QZCAL20_0001.Pgm"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(program), 20000);
        first.send("invoke Mode_Cutting slot_MoveFiles_LineToFeeder QZCAL20_0001 1");
        QTRY_COMPARE_WITH_TIMEOUT(field(QStringLiteral("location"), QStringLiteral("QZCAL20_0001")), QStringLiteral("1"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(program), 20000);
        first.send("invoke Mode_Cutting slot_Feeder_ChangeLine QZCAL20_0001 2");
        QTRY_COMPARE_WITH_TIMEOUT(field(QStringLiteral("line_id"), QStringLiteral("QZCAL20_0001")), QStringLiteral("2"), 20000);

        // Given back: the second may take it now.
        first.send("trigger Cutting_Action_Edit");
        QVERIFY(!first.waitForLine(line(QStringLiteral("ACTION Cutting_Action_Edit enabled=1 text=Start Edit"))).isEmpty());
        second.send("trigger Cutting_Action_Edit");
        QVERIFY2(!second.waitForLine(line(QStringLiteral("ACTION Cutting_Action_Edit enabled=1 text=Stop Edit"))).isEmpty(),
                 qPrintable(second.outputText()));
        QVERIFY2(!first.outputText().contains(QStringLiteral("BOX|")), qPrintable(first.outputText()));
        QVERIFY(!first.outputText().contains(QStringLiteral("FAILED")));
    }

    // The server restarts under the lock holder: its lock went with the old
    // connection, and the page says so once it is back (Edit reads "Start
    // Edit", the editing actions close), so that no move is pressed that the
    // server would refuse. Edit takes the lock of the new server.
    void lockAfterServerRestart()
    {
        ProgramRun client;
        QVERIFY2(startClient(client, QStringLiteral("office")), qPrintable(client.outputText() + client.errorText()));
        client.send("watch Cutting_Action_ToLines");
        QVERIFY(!client.waitForLine(line(QStringLiteral("ACTION Cutting_Action_ToLines enabled=0 text=To Lines"))).isEmpty());
        client.send("trigger Cutting_Action_Edit");
        QVERIFY2(!client.waitForLine(line(QStringLiteral("ACTION Cutting_Action_Edit enabled=1 text=Stop Edit"))).isEmpty(),
                 qPrintable(client.outputText()));
        QVERIFY2(!client.waitForLine(line(QStringLiteral("ACTION Cutting_Action_ToLines enabled=1 text=To Lines"))).isEmpty(),
                 qPrintable(client.outputText()));

        const int accepted = acceptedCount();
        var_Plant.var_Server->kill();
        QVERIFY2(!client.waitForLine(QRegularExpression(QStringLiteral("^STATE enabled=0 dialog=1 "))).isEmpty(),
                 qPrintable(client.outputText()));
        QVERIFY(var_Plant.var_Server->start());
        QVERIFY2(!client.waitForLine(QRegularExpression(QStringLiteral("^STATE enabled=1 dialog=0 ")), 60000).isEmpty(),
                 qPrintable(client.outputText()));
        // However the lines of the reconnection came, the page ends free.
        QTRY_COMPARE_WITH_TIMEOUT(lastLine(client, QStringLiteral("ACTION Cutting_Action_Edit ")),
                                  QStringLiteral("ACTION Cutting_Action_Edit enabled=1 text=Start Edit"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(lastLine(client, QStringLiteral("ACTION Cutting_Action_ToLines ")),
                                  QStringLiteral("ACTION Cutting_Action_ToLines enabled=0 text=To Lines"), 20000);

        // Once the new server has accepted the connection, Edit takes its lock.
        QTRY_VERIFY_WITH_TIMEOUT(acceptedCount() > accepted, 30000);
        client.send("trigger Cutting_Action_Edit");
        QVERIFY2(!client.waitForLine(line(QStringLiteral("ACTION Cutting_Action_Edit enabled=1 text=Stop Edit"))).isEmpty(),
                 qPrintable(client.outputText()));
        QVERIFY2(!client.outputText().contains(QStringLiteral("BOX|")), qPrintable(client.outputText()));
    }

    // The README's day on a laptop's and on an office screen: both docks
    // open, today's order 100240 open on the order page, then the page of the
    // row shown. Every visible control of it can be brought into view, by its
    // layout or by a scroll bar that is shown, and the docks keep the widths
    // they had on the manifest page. Beside both docks the order's edit block
    // and drawing do not fit side by side even on the large screen: its parts
    // stand above its drawing.
    void pagesBesideBothDocks_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("mode"); // the status bar's page buttons: 1 order, 2 nesting, 3 cutting
        for (const QSize& screen : {QSize(1366, 768), QSize(1920, 1080)}) {
            const QByteArray size = QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height());
            QTest::newRow(size + " order") << screen << 1;
            QTest::newRow(size + " nesting") << screen << 2;
            QTest::newRow(size + " cutting") << screen << 3;
        }
    }
    void pagesBesideBothDocks()
    {
        QFETCH(QSize, screen);
        QFETCH(int, mode);
        ProgramRun client;
        QVERIFY2(startClient(client, QStringLiteral("office")), qPrintable(client.outputText() + client.errorText()));
        client.send("resize " + QByteArray::number(screen.width()) + ' ' + QByteArray::number(screen.height()));
        QTRY_COMPARE_WITH_TIMEOUT(geometry(client, QStringLiteral("var_StatusBar")).width(), screen.width(), 10000);
        client.send("invoke var_Button_Stock click");
        client.send("invoke var_Button_Folders click");
        QTRY_COMPARE_WITH_TIMEOUT(ask(client, "property Dock_SlabsStock visible", QStringLiteral("PROPERTY ")),
                                  QStringLiteral("PROPERTY Dock_SlabsStock visible=true"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(ask(client, "property Dock_FordersView visible", QStringLiteral("PROPERTY ")),
                                  QStringLiteral("PROPERTY Dock_FordersView visible=true"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(geometry(client, QStringLiteral("Dock_SlabsStock")).width() > 200, 20000);
        // The docks' widths on the manifest page, which has room for any.
        const int stockWidth = geometry(client, QStringLiteral("Dock_SlabsStock")).width();
        const int foldersWidth = geometry(client, QStringLiteral("Dock_FordersView")).width();
        const QString today = var_Plant.var_Schema.value(QStringLiteral("SELECT CURDATE()")).toDate().toString(Qt::ISODate);
        client.send("invoke StatusBar_Modes slot_SelectMode 1");
        client.send("invoke Mode_Order slot_OrderSelected_OutSide " + today.toUtf8() + " 100240");
        QTRY_VERIFY_WITH_TIMEOUT(ask(client, "property var_Label_OpenMode text", QStringLiteral("PROPERTY "))
                                     .startsWith(QStringLiteral("PROPERTY var_Label_OpenMode text=THE ORDER - ")),
                                 20000);
        client.send("invoke StatusBar_Modes slot_SelectMode " + QByteArray::number(mode));
        QTRY_COMPARE_WITH_TIMEOUT(ask(client, "reach", QStringLiteral("REACH ")), QStringLiteral("REACH ok"), 10000);
        // The docks take their room indeed, as wide as before.
        const QRect stock = geometry(client, QStringLiteral("Dock_SlabsStock"));
        const QRect folders = geometry(client, QStringLiteral("Dock_FordersView"));
        QVERIFY2(stock.width() == stockWidth && folders.width() == foldersWidth && stock.right() < folders.left(),
                 qPrintable(QStringLiteral("stock %1..%2 (was %3 wide), folders %4..%5 (was %6 wide)")
                                .arg(stock.left())
                                .arg(stock.right())
                                .arg(stockWidth)
                                .arg(folders.left())
                                .arg(folders.right())
                                .arg(foldersWidth)));
        if (mode == 1) {
            const QRect parts = geometry(client, QStringLiteral("var_TableView"));
            const QRect drawing = geometry(client, QStringLiteral("var_GraphicsView"));
            QVERIFY2(parts.bottom() < drawing.top() && stock.right() < parts.left() && stock.right() < drawing.left(),
                     qPrintable(QStringLiteral("parts %1..%2 x %3..%4, drawing %5..%6 x %7..%8")
                                    .arg(parts.left())
                                    .arg(parts.right())
                                    .arg(parts.top())
                                    .arg(parts.bottom())
                                    .arg(drawing.left())
                                    .arg(drawing.right())
                                    .arg(drawing.top())
                                    .arg(drawing.bottom())));
        }
        QVERIFY2(!client.outputText().contains(QStringLiteral("FAILED")), qPrintable(client.outputText()));
    }
};

QTEST_GUILESS_MAIN(tst_GuiCutting)
#include "tst_GuiCutting.moc"
