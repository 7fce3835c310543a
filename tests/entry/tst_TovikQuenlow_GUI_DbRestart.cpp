// The database stopped and started again under a running office client (an
// update, a reboot): while it is away, the nesting reservation, the slab
// catalogue editor and the order page's Find each say so once; within a
// minute of its start each works again, without a restart of the client.
// The office client's module runs in this process on the server program of
// the demo plant, both on a database of this test's own.

#include "KR_AnswerWait.h"
#include "KR_BoxRecorder.h"
#include "KR_DemoNetwork.h"
#include "KR_NestingOfficeKit.h"
#include "KR_OwnDatabase.h"
#include "Dialog_NestingReservation.h"
#include "Dialog_SlabsStock.h"
#include "KR_Model_Nesting.h"
#include "KR_Model_Order.h"
#include "KR_ServerTestKit.h"
#include "Mode_Nesting.h"
#include "Mode_Order.h"
#include "TQuenlow_NS.h"
#include "TovikQuenlow_GUI_Client.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace KR_ServerTestKit;
using KR_BoxRecorder::Box;

class tst_TovikQuenlow_GUI_DbRestart : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    KR_OwnDatabase var_Db{QStringLiteral("kroffice")};
    std::unique_ptr<ServerRun> var_Server;
    std::unique_ptr<QSettings> var_Settings;
    QMainWindow* var_Window = nullptr;
    std::unique_ptr<TovikQuenlow_GUI_Client> var_Module;
    TestPeer var_Peer;
    QList<Box> var_Boxes;
    QMessageBox::StandardButton var_Answer = QMessageBox::Ok;
    QString var_Order;

    Mode_Nesting* nesting() const { return var_Module->var_Mode_Nesting.data(); }
    Mode_Order* order() const { return var_Module->var_Mode_Order.data(); }

    // Hands the next frame of the command to the module, as the office program does.
    bool deliver(int pCommand) { return KR_NestingOfficeKit::deliver(var_Peer, var_Module.get(), pCommand); }

    QString boxes() const { return KR_NestingOfficeKit::boxTexts(var_Boxes); }

    // What a failure while the database is away may say: one box, with the
    // database's words, and never that an answer did not come.
    bool saidOnce(const char* pPlace)
    {
        QTest::qWaitFor([this] { return !var_Boxes.isEmpty(); }, 30000);
        const bool once = var_Boxes.size() == 1 && !var_Boxes.first().text.contains(QStringLiteral("did not answer"));
        if (!once)
            qWarning().noquote() << pPlace << "said:" << boxes();
        var_Boxes.clear();
        return once;
    }

    static Nesting::KR_MAP_MANIFESTS toNest() { return KR_NestingOfficeKit::demoParts(); }

    // Reserve for Nesting, answered by the server; the rows loaded.
    int reserve()
    {
        nesting()->func_ClearNesting();
        nesting()->slot_TryReserveOrders(toNest(), true);
        if (!deliver(TQuenlow_NS::MANIFEST_JOB_NESTING))
            return -1;
        return nesting()->var_Model_Nesting->rowCount();
    }

    // Find's choice of the demo order's folder, answered by the server; the
    // order's rows shown.
    int find()
    {
        order()->slot_OrderSelected_InSide(var_Order);
        if (!deliver(TQuenlow_NS::MANIFEST_JOB_PROJECT))
            return -1;
        return order()->var_Model.rowCount();
    }

    static QStringList shown(const QTableView* pView, const char* pField)
    {
        QStringList values;
        const auto* model = static_cast<const QSqlTableModel*>(pView->model());
        const int column = model->fieldIndex(QString::fromLatin1(pField));
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->index(row, column).data().toString();
        return values;
    }
    static QStringList sorted(QStringList pValues)
    {
        pValues.sort();
        return pValues;
    }

    static QString chosen(const QTableView* pView)
    {
        const auto* model = static_cast<const QSqlTableModel*>(pView->model());
        const QModelIndexList rows = pView->selectionModel()->selectedRows(model->fieldIndex(QStringLiteral("name")));
        return rows.isEmpty() ? QString() : rows.first().data().toString();
    }

    // The catalogue's slabs of pMaterial, as stored.
    QStringList slabsOf(const QString& pMaterial) const
    {
        QString output;
        var_Db.db({QStringLiteral("client"), QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("-e"),
                   QStringLiteral("SELECT s.sku FROM slabs s JOIN materials m ON m.id = s.material_id WHERE m.name = %1 "
                                  "ORDER BY s.sku")
                       .arg(sqlText(pMaterial))},
                  &output, 30000);
        return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        QVERIFY(var_Db.startDemo());
        // The tests' helpers reach this database from here on.
        QVERIFY(var_Db.useForTests());

        const QString instance = uniqueName(QStringLiteral("ors"));
        QVERIFY(var_Db.addInstance(instance));

        const QString ini = var_Dir.filePath(QStringLiteral("module.ini"));
        const QString network = var_Dir.filePath(QStringLiteral("net"));
        const QString demoFailed = KR_DemoNetwork::write(network, ini, var_Dir.filePath(QStringLiteral("srv")));
        QVERIFY2(demoFailed.isEmpty(), qPrintable(demoFailed));
        QDirIterator folders(network, {QStringLiteral("100241")}, QDir::Dirs, QDirIterator::Subdirectories);
        while (var_Order.isEmpty() && folders.hasNext())
            var_Order = folders.next();
        QVERIFY(!var_Order.isEmpty());

        var_Server = std::make_unique<ServerRun>();
        var_Server->instance = instance;
        var_Server->database = var_Db.schema();
        var_Server->dbPort = var_Db.port();
        var_Server->writeFiles();
        QVERIFY2(var_Server->start() && var_Server->waitListening() > 0, qPrintable(var_Server->consoleText()));

        QString error;
        // As the office program sets itself up.
        KR_Static::var_AppType = KR_Static_NS::GUI_CLIENT;
        var_Settings = std::make_unique<QSettings>(ini, QSettings::IniFormat);
        QVERIFY2(KR_NestingOfficeKit::setStatics(var_Dir, var_Db.schema(), var_Settings.get(), &error), qPrintable(error));
        KR_BoxRecorder::recordBoxes(&var_Boxes, &var_Answer);
        var_Window = new QMainWindow();
        var_Module.reset(KR_NestingOfficeKit::newModule(var_Window));
        connect(var_Module.get(), &KR_ModuleBase::signal_SendSocketData, var_Module.get(),
                [this](int pCommand, QByteArray pData) { var_Peer.send(pCommand, pData); });
        QVERIFY2(KR_TestDb::openAsOffice(QStringLiteral("MySQL_Settings"), var_Db.schema(), &error).isOpen(), qPrintable(error));
        QVERIFY(var_Module->func_InicializeModule(var_Window));
        QVERIFY2(var_Module->func_ReadSqlSettings(), qPrintable(var_Module->func_GetLastError()));
        QVERIFY(var_Module->func_SetStaticSettings());
        QVERIFY(var_Module->func_InicializeData());
        QVERIFY(nesting() && order());
        const auto accepted = var_Peer.login(var_Server->port, instance, QStringLiteral("office"));
        QVERIFY(accepted && accepted->command == 2);
        var_Boxes.clear();
    }

    void cleanupTestCase()
    {
        if (var_Module && order())
            order()->func_UtilizeMode();
        KR_NestingOfficeKit::tearDown(var_Module, var_Window, var_Server);
        QVERIFY(var_Db.stop());
    }

    void databaseRestarted()
    {
        // Before: everything works, the catalogue editor is open on its last
        // material.
        const QString activity = QStringLiteral("SELECT COUNT(*) FROM manifest_activity");
        const int held = var_Db.value(activity).toInt();
        QCOMPARE(reserve(), 4);
        QVERIFY(find() > 0);
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(boxes()));
        // What they reserved is given back before the database goes.
        nesting()->func_ClearNesting();
        order()->func_ClearOrder(true);
        QTRY_COMPARE_WITH_TIMEOUT(var_Db.value(activity).toInt(), held, 30000);
        SlabStockDialog::Dialog_SlabsStock editor(var_Window);
        editor.show();
        const QStringList materials = shown(editor.var_TView_Materials, "name");
        QVERIFY(materials.size() >= 2);
        int other = 0;
        while (other < materials.size() && slabsOf(materials.at(other)).isEmpty())
            ++other;
        QVERIFY(other + 1 < materials.size());
        const QString listed = materials.last();
        editor.var_TView_Materials->selectRow(int(materials.size()) - 1);
        QCOMPARE(sorted(shown(editor.var_TView_Slabs, "sku")), slabsOf(listed));

        QVERIFY(var_Db.db({QStringLiteral("stop")}));

        // Away: each act says so once, and shows nothing it could not read.
        QCOMPARE(reserve(), 0);
        QVERIFY(saidOnce("Reserve for Nesting"));
        QVERIFY(nesting()->isEnabled());
        // The server's answer came: the reservation window waits no more.
        const QWidget* reservation = nesting()->var_Dialog_Reservation;
        QVERIFY(reservation && reservation->isVisible());
        const auto* wait = reservation->findChild<KR_AnswerWait*>();
        QVERIFY(wait && !wait->func_IsWaiting());

        const QStringList slabs = shown(editor.var_TView_Slabs, "sku");
        editor.var_TView_Materials->selectRow(other);
        QVERIFY(saidOnce("a material chosen in the catalogue editor"));
        // The list and its heading agree again once the view has settled.
        QTRY_VERIFY_WITH_TIMEOUT(chosen(editor.var_TView_Materials) == listed
                                     || editor.var_TView_Slabs->model()->rowCount() == 0,
                                 10000);
        if (chosen(editor.var_TView_Materials) != listed)
            QCOMPARE(editor.var_TView_Slabs->model()->rowCount(), 0);
        else
            QCOMPARE(shown(editor.var_TView_Slabs, "sku"), slabs);

        QVERIFY(find() >= 0);
        QVERIFY(saidOnce("Find"));
        QCOMPARE(order()->var_Model.rowCount(), 0);

        // Back: within a minute of the start everything works again.
        QVERIFY(var_Db.start());
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(reserve(), 4);
        editor.var_TView_Materials->selectRow(other);
        QCOMPARE(chosen(editor.var_TView_Materials), materials.at(other));
        QCOMPARE(sorted(shown(editor.var_TView_Slabs, "sku")), slabsOf(materials.at(other)));
        QVERIFY(find() > 0);
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(boxes()));
        QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_MAIN(tst_TovikQuenlow_GUI_DbRestart)
#include "tst_TovikQuenlow_GUI_DbRestart.moc"
