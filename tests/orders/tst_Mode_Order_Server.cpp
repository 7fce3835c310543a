#include "KR_DbProxy.h"
#include "KR_ServerTestKit.h"

#include "KR_Item_Part.h"
#include "KR_MessageBox.h"
#include "KR_Model_Order.h"
#include "KR_Static.h"
#include "Mode_Order.h"
#include "TQuenlow_NS.h"

#include <QSettings>
#include <QSignalSpy>
#include <QToolBar>

using namespace KR_ServerTestKit;

// Two office users' order pages against the running server and its manifest
// worker on the demo plant: the first reserves an order, the second sees it
// in use; Clear, opening another order and a reconnection as the server
// records them; an order chosen while the database is away. The server and
// the pages reach the database through a forwarder the test can take away.
class tst_Mode_Order_Server : public QObject
{
    Q_OBJECT

    TestSchema var_Schema;
    std::unique_ptr<KR_DbProxy> var_Proxy;
    quint16 var_ProxyPort = 0;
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


    // The server process is killed and started again: the connections are
    // lost, and the reservations go with the server (it empties them when it
    // starts). False when it does not listen again.
    bool restartServer()
    {
        const int starts = int(var_Run.listeningPorts().size());
        var_Run.kill();
        if (!var_Run.start())
            return false;
        if (!QTest::qWaitFor([&] { return var_Run.listeningPorts().size() > starts; }, 30000))
            return false;
        var_Run.port = var_Run.listeningPorts().last();
        return true;
    }

    // The user's client is connected again, as after a lost connection.
    bool reconnect(Office& pOffice, const QString& pUser)
    {
        auto peer = std::make_unique<TestPeer>();
        const auto accepted = peer->login(var_Run.port, var_Instance, pUser);
        if (!accepted || accepted->command != 2)
            return false;
        pOffice.var_Peer = std::move(peer);
        return sync(pOffice);
    }

    // The page's reservation is asked for again and the answer applied; the
    // answer's code, or -1 when none came.
    static int renew(Office& pOffice)
    {
        pOffice.var_Page->func_ReconnectingServer();
        const auto answer = pOffice.var_Peer->nextOf(1004);
        if (!answer)
            return -1;
        QByteArray data = answer->data;
        pOffice.var_Page->func_ReservationAnswer(data);
        return sync(pOffice) ? data.split('|').value(2).toInt() : -1;
    }

    // The value of a part's cell as the page shows it.
    static QString shown(const Office& pOffice, const QString& pPart, int pColumn)
    {
        const Order::KR_Model_Order& model = pOffice.var_Page->var_Model;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, Order::KR_Model_Order::COL_PART).data(Order::ROLE_VALUE).toString() == pPart)
                return model.index(row, pColumn).data(Order::ROLE_VALUE).toString();
        }
        return QStringLiteral("<no row>");
    }

    static bool edit(Office& pOffice, const QString& pPart, int pColumn, const QVariant& pValue)
    {
        Order::KR_Model_Order& model = pOffice.var_Page->var_Model;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, Order::KR_Model_Order::COL_PART).data(Order::ROLE_VALUE).toString() == pPart)
                return model.setData(model.index(row, pColumn), pValue, Order::ROLE_NEW);
        }
        return false;
    }

    // The pages' connection to the database, with the account the server
    // gave the user (as the client opens it after its log-in).
    bool connectPages(const QByteArray& pAccepted, QString* pError)
    {
        const QStringList fields = QString::fromUtf8(pAccepted).split(QLatin1Char('|'));
        if (fields.size() < 6) {
            *pError = QStringLiteral("acceptance without the database fields");
            return false;
        }
        for (const QString& name : {QStringLiteral("MySQL_TovikQuenlow_Order"), QStringLiteral("MySQL_TovikQuenlow_OrderData"),
                                    QStringLiteral("MySQL_TovikQuenlow")}) {
            if (QSqlDatabase::contains(name))
                QSqlDatabase::removeDatabase(name);
        }
        const QString schema = fields.at(5).section(QLatin1Char(','), 1, 1);
        QSqlDatabase database = KR_TestDb::openAs(QStringLiteral("MySQL_TovikQuenlow"), schema, fields.at(3),
                                                  fields.at(4), pError);
        TQuenlow_NS::var_DatabaseName = schema;
        database.close();
        database.setHostName(QStringLiteral("127.0.0.1"));
        database.setPort(var_ProxyPort);
        if (!database.open())
            *pError = database.lastError().text();
        return database.isOpen();
    }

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
        var_Proxy = std::make_unique<KR_DbProxy>(KR_TestDb::host(), KR_TestDb::port());
        QVERIFY(var_Proxy->listen());
        var_ProxyPort = var_Proxy->port();
        var_Run.instance = var_Instance;
        var_Run.database = var_Schema.name();
        var_Run.dbHost = QStringLiteral("127.0.0.1");
        var_Run.dbPort = var_ProxyPort;
        var_Run.writeFiles();
        QVERIFY(var_Run.start());
        QVERIFY2(var_Run.waitListening() > 0, qPrintable(var_Run.logText()));

        // The pages find the orders under the network root of their ini file.
        var_Settings = std::make_unique<QSettings>(var_Network.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/Orders"), var_Network.filePath(QStringLiteral("orders")));
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
        KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/ORDER/PROJECT_FILE/Extentions"), "prj");
        KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/DXF/FileNameFilter"), ".*.dxf");
        // The office client's failures are said in boxes.
        KR_Static::var_AppType = KR_Static_NS::GUI_CLIENT;
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes << pTitle + QLatin1Char('|') + pText;
            return QMessageBox::Ok;
        });
        makeOrder(QStringLiteral("100240"));
        makeOrder(QStringLiteral("100241"));

        // The pages reach the database as Olivia's client does; they clone
        // their own connections from this one when they first need them.
        const int logAt = int(var_Run.log().size());
        {
            TestPeer peer;
            const auto accepted = peer.login(var_Run.port, var_Instance, QStringLiteral("office"));
            QVERIFY(accepted && accepted->command == 2);
            QVERIFY2(connectPages(accepted->data, &error), qPrintable(error));
        }
        // Gone before the tests log her in again (a user is connected once).
        QVERIFY(var_Run.waitLogSince(logAt, QRegularExpression(QStringLiteral("Closed User: .* - office\\.")), nullptr,
                                     20000));
    }

    void cleanupTestCase()
    {
        if (var_Proxy && var_Proxy->port() == 0)
            var_Proxy->listen(var_ProxyPort);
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

    // The server goes and comes back while Olivia has order 100242 open with
    // an edit she has not saved. First nobody touches the order: the renewal
    // keeps her rows and her edit. Then, during a second outage, Ben reserves
    // the order, changes it and saves it before Olivia's client is back: her
    // renewal reads the order again and says why, and her next save keeps
    // what Ben saved.
    void renewalAfterAnotherSave()
    {
        const QString order = QStringLiteral("100242");
        makeOrder(order);
        auto olivia = office(QStringLiteral("office"));
        auto ben = office(QStringLiteral("ben"));
        QVERIFY(olivia && ben && sync(*olivia) && sync(*ben));
        var_Boxes.clear();
        const QByteArray today = ymd();
        const int ifs = Order::KR_Model_Order::COL_IFS;
        const auto stored = [&]() {
            return var_Schema.value(QStringLiteral("SELECT p.ifs FROM order_parts p JOIN orders o ON o.id = p.order_id "
                                                   "WHERE o.`order` = '100242' AND p.part = 'A'")).toString();
        };

        QCOMPARE(open(*olivia, var_Today, order), today + "|100242|0|Olivia Office");
        QCOMPARE(shown(*olivia, QStringLiteral("A"), ifs), QStringLiteral("IFS100242A"));
        QVERIFY(edit(*olivia, QStringLiteral("A"), ifs, QStringLiteral("IFS-OLIVIA")));
        QVERIFY(olivia->var_Page->func_HasUnsavedChanges());
        QSignalSpy removed(&olivia->var_Page->var_Model, &QAbstractItemModel::rowsRemoved);

        // An outage in which nobody saves the order: the edit stays.
        QVERIFY2(restartServer(), qPrintable(var_Run.logText()));
        QVERIFY(reconnect(*olivia, QStringLiteral("office")));
        olivia->var_Sent.clear();
        QCOMPARE(renew(*olivia), 0);
        QCOMPARE(olivia->var_Sent, QList<QByteArray>{today + "|100242|1"});
        QCOMPARE(removed.count(), 0);
        QCOMPARE(shown(*olivia, QStringLiteral("A"), ifs), QStringLiteral("IFS-OLIVIA"));
        QVERIFY(olivia->var_Page->func_HasUnsavedChanges());
        QCOMPARE(var_Boxes, QStringList());

        // A second outage: Ben's client is back first, and he reserves,
        // changes and saves the order, then leaves it.
        QVERIFY2(restartServer(), qPrintable(var_Run.logText()));
        QVERIFY(reconnect(*ben, QStringLiteral("ben")));
        QCOMPARE(open(*ben, var_Today, order), today + "|100242|0|Ben Baker");
        QCOMPARE(shown(*ben, QStringLiteral("A"), ifs), QStringLiteral("IFS100242A"));
        QVERIFY(edit(*ben, QStringLiteral("A"), ifs, QStringLiteral("IFS-BEN")));
        QVERIFY(ben->var_Page->func_SaveOrderToDatabase());
        QCOMPARE(stored(), QStringLiteral("IFS-BEN"));
        ben->var_Page->slot_TriggeredAction_Clear();
        QVERIFY(sync(*ben));

        // Olivia's client is back: her page reads the order again (no
        // release: it stays hers) and tells her.
        QVERIFY(reconnect(*olivia, QStringLiteral("office")));
        olivia->var_Sent.clear();
        QCOMPARE(renew(*olivia), 0);
        QCOMPARE(olivia->var_Sent, QList<QByteArray>{today + "|100242|1"});
        QVERIFY(removed.count() > 0);
        QCOMPARE(var_Boxes, QStringList{QStringLiteral("Order|The order 100242 was saved by someone else while the "
                                                       "connection was lost, so it has been read again.\n"
                                                       "The changes not saved on this page were not kept.")});
        QCOMPARE(olivia->var_Page->var_OpenMode, Mode_Order::OPEN_MODE_RESERVED);
        QCOMPARE(shown(*olivia, QStringLiteral("A"), ifs), QStringLiteral("IFS-BEN"));
        QVERIFY(!olivia->var_Page->func_HasUnsavedChanges());

        // Her next save writes the order as Ben left it.
        QVERIFY(olivia->var_Page->func_SaveOrderToDatabase());
        QCOMPARE(stored(), QStringLiteral("IFS-BEN"));
        olivia->var_Page->slot_TriggeredAction_Clear();
        QVERIFY(sync(*olivia));
    }

    // Ben saves order 100244 while Olivia's client is away; she is back and
    // saves before the answer to her renewal has come: her save writes
    // nothing of her page over Ben's, her page reads the order again and
    // says why, and the renewal's answer then keeps the order as read.
    void saveBeforeRenewalAnswer()
    {
        const QString order = QStringLiteral("100244");
        makeOrder(order);
        auto olivia = office(QStringLiteral("office"));
        auto ben = office(QStringLiteral("ben"));
        QVERIFY(olivia && ben && sync(*olivia) && sync(*ben));
        var_Boxes.clear();
        const QByteArray today = ymd();
        const int ifs = Order::KR_Model_Order::COL_IFS;
        const auto stored = [&]() {
            return var_Schema.value(QStringLiteral("SELECT p.ifs FROM order_parts p JOIN orders o ON o.id = p.order_id "
                                                   "WHERE o.`order` = '100244' AND p.part = 'A'")).toString();
        };

        QCOMPARE(open(*olivia, var_Today, order), today + "|100244|0|Olivia Office");
        QVERIFY(edit(*olivia, QStringLiteral("A"), ifs, QStringLiteral("IFS-OLIVIA")));

        QVERIFY2(restartServer(), qPrintable(var_Run.logText()));
        QVERIFY(reconnect(*ben, QStringLiteral("ben")));
        QCOMPARE(open(*ben, var_Today, order), today + "|100244|0|Ben Baker");
        QVERIFY(edit(*ben, QStringLiteral("A"), ifs, QStringLiteral("IFS-BEN")));
        QVERIFY(ben->var_Page->func_SaveOrderToDatabase());
        QCOMPARE(stored(), QStringLiteral("IFS-BEN"));
        ben->var_Page->slot_TriggeredAction_Clear();
        QVERIFY(sync(*ben));

        // Back, the renewal asked for, its answer not applied yet: the save.
        QVERIFY(reconnect(*olivia, QStringLiteral("office")));
        olivia->var_Page->func_ReconnectingServer();
        QVERIFY(!olivia->var_Page->func_SaveOrderToDatabase());
        QCOMPARE(stored(), QStringLiteral("IFS-BEN"));
        const QStringList told {QStringLiteral("Order|The order 100244 was saved by someone else while the connection "
                                               "was lost, so it has been read again.\n"
                                               "The changes not saved on this page were not kept.")};
        QCOMPARE(var_Boxes, told);
        QCOMPARE(olivia->var_Page->var_OpenMode, Mode_Order::OPEN_MODE_RESERVED);
        QCOMPARE(shown(*olivia, QStringLiteral("A"), ifs), QStringLiteral("IFS-BEN"));
        QVERIFY(!olivia->var_Page->func_HasUnsavedChanges());

        // The renewal's answer: the order is stored as the page now shows it.
        QSignalSpy removed(&olivia->var_Page->var_Model, &QAbstractItemModel::rowsRemoved);
        const auto renewed = olivia->var_Peer->nextOf(1004);
        QVERIFY(renewed);
        QByteArray data = renewed->data;
        QVERIFY(olivia->var_Page->func_ReservationAnswer(data));
        QVERIFY(sync(*olivia));
        QCOMPARE(data.split('|').value(2), QByteArray("0"));
        QCOMPARE(removed.count(), 0);
        QCOMPARE(var_Boxes, told);

        // Her save now writes the order as Ben left it.
        QVERIFY(olivia->var_Page->func_SaveOrderToDatabase());
        QCOMPARE(stored(), QStringLiteral("IFS-BEN"));
        olivia->var_Page->slot_TriggeredAction_Clear();
        QVERIFY(sync(*olivia));
    }

    // Olivia chooses an order (as Find hands it on) while the database is
    // stopped, or while her page's read of it loses the connection: the
    // failure is said once, with the database's words, and nothing of the
    // order is shown or offered; the database back, the order opens.
    void orderWithDatabaseAway_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("away");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("words");
        QTest::newRow("database stopped") << "100246" << "" << "4" << "Order Data Fail" << "Can't connect .*127\\.0\\.0\\.1";
        QTest::newRow("connection lost in the read")
            << "100247" << "proc_OrderInfo" << "0" << "Order Info (SQL)" << "Lost connection|gone away";
    }
    void orderWithDatabaseAway()
    {
        QFETCH(QString, order);
        QFETCH(QString, away);
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, words);
        makeOrder(order);
        auto olivia = office(QStringLiteral("office"));
        QVERIFY(olivia && sync(*olivia));
        Mode_Order& page = *olivia->var_Page;
        const QString folder = QStringLiteral("%1/orders/%2/%3")
                                   .arg(var_Network.path(), var_Today.toString(QStringLiteral("dd-MM-yyyy")), order);
        if (away.isEmpty())
            var_Proxy->stop();
        else
            var_Proxy->cutOn(away.toUtf8());
        var_Boxes.clear();

        page.slot_OrderSelected_InSide(folder);
        const auto answer = olivia->var_Peer->nextOf(1004);
        QVERIFY(answer);
        QCOMPARE(answer->data.split('|').value(2), code.toUtf8());
        QByteArray data = answer->data;
        const bool opened = page.func_ReservationAnswer(data);
        QStringList enabled;
        for (QAction* action : page.func_GetToolBar()->actions()) {
            if (!action->objectName().isEmpty() && action->isEnabled())
                enabled << action->objectName();
        }
        if (away.isEmpty())
            QVERIFY(var_Proxy->listen(var_ProxyPort));
        else
            var_Proxy->cutOn(QByteArray());

        QCOMPARE(var_Boxes.size(), 1);
        QVERIFY2(var_Boxes.first().startsWith(title + QLatin1Char('|')), qPrintable(var_Boxes.first()));
        QVERIFY2(var_Boxes.first().contains(QRegularExpression(words)), qPrintable(var_Boxes.first()));
        // Nothing of the order: no rows, no order or banner, no action but
        // choosing an order; the client lets the reservation go.
        QCOMPARE(page.var_Model.rowCount(), 0);
        QCOMPARE(page.var_LineEdit_Order->text(), QString());
        QCOMPARE(page.var_Label_OpenMode->text(), QString());
        QCOMPARE(enabled, (QStringList{"Open", "Find"}));
        QVERIFY(!page.var_Button_Suspend->isEnabled());
        QVERIFY(!opened);
        QVERIFY(page.isEnabled());
        QVERIFY(olivia->var_Peer->send(1004, ymd() + "|" + order.toUtf8() + "|0"));
        QVERIFY(sync(*olivia));

        // The database back, the same choice opens the order.
        var_Boxes.clear();
        QCOMPARE(open(*olivia, var_Today, order), ymd() + "|" + order.toUtf8() + "|0|Olivia Office");
        QCOMPARE(page.var_Model.rowCount(), 1);
        QCOMPARE(page.var_LineEdit_Order->text(), order);
        QVERIFY(page.var_Button_Suspend->isEnabled());
        QCOMPARE(var_Boxes, QStringList());
        page.slot_TriggeredAction_Clear();
        QVERIFY(sync(*olivia));
    }
};

QTEST_MAIN(tst_Mode_Order_Server)
#include "tst_Mode_Order_Server.moc"
