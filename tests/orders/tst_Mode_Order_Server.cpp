#include "KR_ServerTestKit.h"

#include "KR_MessageBox.h"
#include "KR_Static.h"
#include "Mode_Order.h"
#include "TQuenlow_NS.h"

#include <QSettings>

using namespace KR_ServerTestKit;

// Two office users' order pages against the running server and its manifest
// worker on the demo plant: the first reserves an order, the second sees it
// in use; Clear, opening another order and a reconnection as the server
// records them.
class tst_Mode_Order_Server : public QObject
{
    Q_OBJECT

    TestSchema var_Schema;
    ServerRun var_Run;
    QString var_Instance;
    QTemporaryDir var_Network;
    std::unique_ptr<QSettings> var_Settings;
    QDate var_Today;
    QStringList var_Boxes;

    // A page with its user's connection: what the page sends goes to the
    // server, and the server's 1004 answers go back to the page.
    struct Office
    {
        std::unique_ptr<TestPeer> var_Peer;
        std::unique_ptr<Mode_Order> var_Page;
        QList<QByteArray> var_Sent;
    };

    std::unique_ptr<Office> office(const QString& pUser)
    {
        auto result = std::make_unique<Office>();
        auto peer = std::make_unique<TestPeer>();
        const auto accepted = peer->login(var_Run.port, var_Instance, pUser);
        if (!accepted || accepted->command != 2)
            return nullptr;
        result->var_Peer = std::move(peer);
        result->var_Page = std::make_unique<Mode_Order>(nullptr);
        Office* raw = result.get();
        connect(raw->var_Page.get(), &KR_ModeBase::signal_SendSocketData, this, [raw](int pCommand, QByteArray pData) {
            raw->var_Sent.append(pData);
            raw->var_Peer->send(pCommand, pData);
        });
        return result;
    }

    // What the worker sent before this point has been read: it answers in order.
    static bool sync(Office& pOffice)
    {
        return pOffice.var_Peer->send(1036) && pOffice.var_Peer->nextOf(1036).has_value();
    }

    // The page asks for the order and applies the server's answer.
    static QByteArray open(Office& pOffice, const QDate& pDate, const QString& pOrder)
    {
        pOffice.var_Page->slot_OrderSelected_OutSide(pDate, pOrder);
        const auto answer = pOffice.var_Peer->nextOf(1004);
        if (!answer)
            return QByteArray();
        QByteArray data = answer->data;
        pOffice.var_Page->func_ReservationAnswer(data);
        sync(pOffice);
        return answer->data;
    }

    QByteArray ymd() const { return var_Today.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(); }

    void makeOrder(const QString& pOrder)
    {
        const QString folder = QStringLiteral("%1/orders/%2/%3")
                                   .arg(var_Network.path(), var_Today.toString(QStringLiteral("dd-MM-yyyy")), pOrder);
        QVERIFY(QDir().mkpath(folder));
        for (const QString& name : {pOrder + QStringLiteral(".prj"), pOrder + QStringLiteral(".A.dxf")}) {
            QFile file(folder + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
        }
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Network.isValid());
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("krorderpage_")), &error), qPrintable(error));
        QVERIFY2(var_Schema.applyDemo(&error), qPrintable(error));
        var_Today = var_Schema.value(QStringLiteral("SELECT CURDATE()")).toDate();
        QVERIFY(var_Today.isValid());
        var_Instance = uniqueName(QStringLiteral("op"));
        QVERIFY(var_Schema.addInstance(var_Instance));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_instances (user_name, instance) SELECT user_name, %1 FROM users")
                                    .arg(sqlText(var_Instance))));
        QVERIFY(var_Schema.exec(QStringLiteral("INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                                               "SELECT user_name, %1, 1, 'TovikQuenlow', %2 FROM users WHERE user_type <> 'PLC'")
                                    .arg(sqlText(var_Instance), sqlText(var_Schema.name()))));
        QVERIFY(var_Schema.addUser(QStringLiteral("ben"), QStringLiteral("CLIENT"), var_Instance, QStringLiteral("Ben Baker")));
        var_Run.instance = var_Instance;
        var_Run.database = var_Schema.name();
        var_Run.writeFiles();
        QVERIFY(var_Run.start());
        QVERIFY2(var_Run.waitListening() > 0, qPrintable(var_Run.logText()));

        // The pages find the orders under the network root of their ini file.
        var_Settings = std::make_unique<QSettings>(var_Network.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/Orders"), var_Network.filePath(QStringLiteral("orders")));
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
        KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/ORDER/PROJECT_FILE/Extentions"), "prj");
        KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/DXF/FileNameFilter"), ".*.dxf");
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes << pTitle + QLatin1Char('|') + pText;
            return QMessageBox::Ok;
        });
        makeOrder(QStringLiteral("100240"));
        makeOrder(QStringLiteral("100241"));
    }

    void cleanupTestCase()
    {
        KR_MessageBox::func_SetHandler({});
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
        if (!var_Run.isRunning())
            return;
        var_Run.signal(SIGTERM);
        QCOMPARE(var_Run.waitFinished(), 0);
    }

    void reservations()
    {
        auto olivia = office(QStringLiteral("office"));
        auto ben = office(QStringLiteral("ben"));
        QVERIFY(olivia && ben && sync(*olivia) && sync(*ben));
        const QByteArray today = ymd();

        // Olivia reserves the order: green, editable.
        QCOMPARE(open(*olivia, var_Today, QStringLiteral("100240")), today + "|100240|0|Olivia Office");
        QCOMPARE(olivia->var_Page->var_OpenMode, Mode_Order::OPEN_MODE_RESERVED);
        QCOMPARE(olivia->var_Page->var_Label_OpenMode->text(), QStringLiteral("THE ORDER - RESERVED TO EDIT"));

        // Ben sees it in use: orange, read-only.
        QCOMPARE(open(*ben, var_Today, QStringLiteral("100240")), today + "|100240|2|Ben Baker");
        QCOMPARE(ben->var_Page->var_OpenMode, Mode_Order::OPEN_MODE_APPROVED_READ);
        QCOMPARE(ben->var_Page->var_Label_OpenMode->text(), QStringLiteral("THE ORDER - IN USE"));
        QVERIFY(ben->var_Page->var_Label_OpenMode->styleSheet().contains(QStringLiteral("orange")));
        QVERIFY(!ben->var_Page->func_IsEditable());

        // A reconnection renews Olivia's reservation without a release.
        olivia->var_Sent.clear();
        olivia->var_Page->func_ReconnectingServer();
        const auto renewed = olivia->var_Peer->nextOf(1004);
        QVERIFY(renewed);
        QCOMPARE(renewed->data, today + "|100240|1|Olivia Office");
        QByteArray data = renewed->data;
        QVERIFY(olivia->var_Page->func_ReservationAnswer(data));
        QVERIFY(sync(*olivia));
        QCOMPARE(olivia->var_Sent, QList<QByteArray>{today + "|100240|1"});
        QCOMPARE(olivia->var_Page->var_OpenMode, Mode_Order::OPEN_MODE_RESERVED);

        // Clear releases it: Ben may now reserve it (his page releases
        // nothing for the read-only order it had open).
        olivia->var_Page->slot_TriggeredAction_Clear();
        QVERIFY(sync(*olivia));
        QCOMPARE(open(*ben, var_Today, QStringLiteral("100240")), today + "|100240|0|Ben Baker");
        QCOMPARE(ben->var_Page->var_OpenMode, Mode_Order::OPEN_MODE_RESERVED);

        // Opening another order releases the one open before.
        ben->var_Sent.clear();
        QCOMPARE(open(*ben, var_Today, QStringLiteral("100241")), today + "|100241|0|Ben Baker");
        QCOMPARE(ben->var_Sent, (QList<QByteArray>{today + "|100241|1", today + "|100240|0"}));
        QCOMPARE(open(*olivia, var_Today, QStringLiteral("100240")), today + "|100240|0|Olivia Office");
        QCOMPARE(var_Schema.value(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE `order` = '100240'")).toInt(), 1);
        QCOMPARE(var_Boxes, QStringList());
    }
};

QTEST_MAIN(tst_Mode_Order_Server)
#include "tst_Mode_Order_Server.moc"
