// Cancelling standing nested slabs from the nesting page against the server
// program with the demo plant: the request, the server's three answers and
// its refusal, the database failing the cancelling, and the renesting of the
// cancelled slabs' parts; and the page's "Local -> LAN" window.

#include "KR_BoxRecorder.h"
#include "KR_DbProxy.h"
#include "KR_DemoNetwork.h"
#include "KR_NestingOfficeKit.h"
#include "KR_OwnDatabase.h"
#include "Dialog_CancelSlabs.h"
#include "Dialog_NestingFinished.h"
#include "KR_MessageBox.h"
#include "KR_Model_Nesting.h"
#include "KR_ServerTestKit.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "Mode_Nesting.h"
#include "TQuenlow_NS.h"
#include "TovikQuenlow_GUI_Client.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>

#include <memory>

using namespace KR_ServerTestKit;
using KR_BoxRecorder::Box;
using Nesting::KR_MAP_MANIFESTS;

namespace
{
const QString kUtf8Slab = QString::fromUtf8("QZWHT20_\xc3\x84" "103");

QStringList column0(const QStandardItemModel* pModel)
{
    QStringList texts;
    for (int row = 0; row < pModel->rowCount(); ++row)
        texts << pModel->item(row, 0)->text();
    return texts;
}

} // namespace

class tst_Nesting_CancelSlabs : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    TestSchema var_Schema;
    // The server reaches its database through this.
    std::unique_ptr<KR_DbProxy> var_DbProxy;
    // Below the range the system hands to outgoing connections: the proxy
    // listens on it again after a test stopped it.
    quint16 var_DbProxyPort = 0;
    std::unique_ptr<ServerRun> var_Server;
    std::unique_ptr<QSettings> var_Settings;
    QString var_Instance;
    QMainWindow* var_Window = nullptr;
    std::unique_ptr<TovikQuenlow_GUI_Client> var_Module;
    TestPeer var_Peer;
    QList<Box> var_Boxes;
    QMessageBox::StandardButton var_Answer = QMessageBox::Ok;
    // Frames the page sends reach the server only while this is set.
    bool var_Forward = true;

    Mode_Nesting* page() const { return var_Module->var_Mode_Nesting.data(); }

    template <typename T> static T* child(QObject* pParent, const char* pName)
    {
        T* widget = pParent->findChild<T*>(QLatin1String(pName));
        if (!widget)
            qWarning("no widget %s", pName);
        return widget;
    }

    // Reads frames until every command of pCommands has come, handing those to
    // the module in the order they arrived (others, like reload broadcasts, are skipped).
    bool deliverAll(QList<int> pCommands)
    {
        while (!pCommands.isEmpty()) {
            auto frame = var_Peer.next(20000);
            if (!frame)
                return false;
            if (!pCommands.removeOne(frame->command))
                continue;
            var_Module->func_ExecuteCommand(frame->command, frame->data, -1);
        }
        return true;
    }

    // Reads frames until the three answers of a cancel request have come,
    // handing them and a 1011 the server says before them to the module.
    bool deliverCancelAnswers()
    {
        QList<int> awaited{TQuenlow_NS::NESTING_CANCELSLABS_OK, TQuenlow_NS::NESTING_CANCELSLABS_OK_PARTS,
                           TQuenlow_NS::NESTING_CANCELSLABS_ERROR};
        while (!awaited.isEmpty()) {
            auto frame = var_Peer.next(30000);
            if (!frame)
                return false;
            if (frame->command == TQuenlow_NS::NESTING_CANCELSLABS || awaited.removeOne(frame->command))
                var_Module->func_ExecuteCommand(frame->command, frame->data, -1);
        }
        return true;
    }

    QStringList standing()
    {
        QStringList slabs;
        QSqlQuery query(KR_NestingOfficeKit::inspection());
        query.exec(QStringLiteral("SELECT reference FROM view_nestedslabs_standing ORDER BY reference"));
        while (query.next())
            slabs << query.value(0).toString();
        return slabs;
    }

    Dialog_CancelSlabs* openDialog()
    {
        page()->slot_TriggeredAction_CancelSlabs();
        return page()->findChild<Dialog_CancelSlabs*>();
    }

    static void check(QStandardItemModel* pModel, const QStringList& pSlabs)
    {
        for (int row = 0; row < pModel->rowCount(); ++row) {
            QStandardItem* item = pModel->item(row, 0);
            item->setCheckState(pSlabs.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
        }
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("cancel_")), &error), qPrintable(error));
        QVERIFY2(var_Schema.applyDemo(&error), qPrintable(error));
        var_Instance = uniqueName(QStringLiteral("cancel"));
        QVERIFY(var_Schema.addInstance(var_Instance, true, QStringLiteral("127.0.0.1"), freePort()));
        QVERIFY(var_Schema.addUser(QStringLiteral("office_a"), QStringLiteral("CLIENT"), var_Instance));
        QVERIFY(var_Schema.addUser(QStringLiteral("line_a"), QStringLiteral("TERMINAL"), var_Instance));

        // Three more standing slabs beside the demo's QZCAL30_0001; two of
        // them carry 100240/B, one has a name outside ASCII, and 0104 will
        // leave the standing programs while the list is open. The parts that
        // are renested later leave their demo slabs: a part stands on one slab.
        const auto place = [](const QString& pSlab, const QString& pOrder, const QString& pParts) {
            return QStringLiteral("INSERT INTO nested_parts (part_id, slab_ref) SELECT p.id, '%1' FROM order_parts p "
                                  "JOIN orders o ON o.id = p.order_id WHERE o.`order` = '%2' AND p.part IN (%3)")
                .arg(pSlab, pOrder, pParts);
        };
        for (const QString& sql :
             {QStringLiteral("DELETE n FROM nested_parts n JOIN order_parts p ON p.id = n.part_id "
                             "JOIN orders o ON o.id = p.order_id WHERE (o.`order` = '100240' AND p.part IN ('A', 'B')) "
                             "OR (o.`order` = '100241' AND p.part = 'S1') OR (o.`order` = '100231' AND p.part = 'A')"),
              QStringLiteral("INSERT INTO nested_slabs (reference, lenght, width, thick) VALUES ('QZWHT20_0101', 3050, 1440, 20), "
                             "('QZWHT20_0102', 3050, 1440, 20), ('%1', 3050, 1440, 20), ('QZWHT20_0104', 3050, 1440, 20)")
                  .arg(kUtf8Slab),
              place("QZWHT20_0101", "100240", "'A', 'B'"), place("QZWHT20_0102", "100240", "'B'"),
              place("QZWHT20_0102", "100241", "'S1'"), place(kUtf8Slab, "100231", "'A'"),
              place("QZWHT20_0104", "100241", "'A'"),
              QStringLiteral("INSERT INTO cutting_programs (reference, location, content) VALUES ('QZWHT20_0101', 0, 'N10'), "
                             "('QZWHT20_0102', 0, 'N10'), ('%1', 0, 'N10'), ('QZWHT20_0104', 0, 'N10')")
                  .arg(kUtf8Slab)})
            QVERIFY2(var_Schema.exec(sql, &error), qPrintable(error));

        const QString ini = var_Dir.filePath(QStringLiteral("module.ini"));
        const QString demoFailed = KR_DemoNetwork::write(var_Dir.filePath(QStringLiteral("net")), ini, var_Dir.filePath(QStringLiteral("srv")));
        QVERIFY2(demoFailed.isEmpty(), qPrintable(demoFailed));

        var_DbProxy = std::make_unique<KR_DbProxy>(KR_TestDb::host(), KR_TestDb::port());
        var_DbProxyPort = quint16(KR_OwnDatabase::freePort());
        QVERIFY(var_DbProxy->listen(var_DbProxyPort));
        QVERIFY2(KR_NestingOfficeKit::startServer(var_Server, var_Instance, var_Schema.name(), &error,
                                                  var_DbProxy->port()),
                 qPrintable(error));

        var_Settings.reset(new QSettings(ini, QSettings::IniFormat));
        QVERIFY2(KR_NestingOfficeKit::setStatics(var_Dir, var_Schema.name(), var_Settings.get(), &error), qPrintable(error));
        KR_BoxRecorder::recordBoxes(&var_Boxes, &var_Answer);

        var_Window = new QMainWindow();
        var_Module.reset(KR_NestingOfficeKit::newModule(var_Window));
        connect(var_Module.get(), &KR_ModuleBase::signal_SendSocketData, var_Module.get(),
                [this](int pCommand, QByteArray pData) {
                    if (var_Forward)
                        var_Peer.send(pCommand, pData);
                });
        QVERIFY(var_Module->func_InicializeModule(var_Window));
        QVERIFY(var_Module->func_InicializeData());
        QVERIFY(page());
        const auto accepted = var_Peer.login(var_Server->port, var_Instance, QStringLiteral("office_a"));
        QVERIFY(accepted && accepted->command == 2);
    }

    void cleanupTestCase()
    {
        for (Dialog_CancelSlabs* dialog : page() ? page()->findChildren<Dialog_CancelSlabs*>() : QList<Dialog_CancelSlabs*>())
            delete dialog;
        KR_NestingOfficeKit::tearDown(var_Module, var_Window, var_Server);
    }

    void init()
    {
        var_Boxes.clear();
        var_Forward = true;
    }

    // The chosen slabs go to the server bottom row first, in UTF-8; its three
    // answers fill the result page; the checked cancelled slabs' parts are
    // reserved and loaded again, each part once.
    void cancelAndRenest()
    {
        QAction* action = page()->func_GetAction(QStringLiteral("Manifest_Action_Cancel"));
        QVERIFY(action);
        QPointer<Dialog_CancelSlabs> dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!action->isEnabled());
        QCOMPARE(page()->findChildren<Dialog_CancelSlabs*>().size(), 1);

        QStringList listed = column0(dialog->var_Model_Slabs);
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, (QStringList{"QZCAL30_0001", "QZWHT20_0101", "QZWHT20_0102", "QZWHT20_0104", kUtf8Slab}));
        for (const char* name : {"var_Button_SelectAll_First", "var_Button_UnselectAll_First", "var_Button_CancelSlabs"})
            QVERIFY2(child<QPushButton>(dialog, name)->isEnabled(), name);

        // Select all, then leave the demo's slab out.
        QTest::mouseClick(child<QPushButton>(dialog, "var_Button_SelectAll_First"), Qt::LeftButton);
        for (int row = 0; row < dialog->var_Model_Slabs->rowCount(); ++row)
            QCOMPARE(dialog->var_Model_Slabs->item(row, 0)->checkState(), Qt::Checked);
        const QStringList chosen{"QZWHT20_0101", "QZWHT20_0102", "QZWHT20_0104", kUtf8Slab};
        check(dialog->var_Model_Slabs, chosen);
        QStringList bottomUp;
        for (int row = dialog->var_Model_Slabs->rowCount() - 1; row >= 0; --row) {
            if (chosen.contains(dialog->var_Model_Slabs->item(row, 0)->text()))
                bottomUp << dialog->var_Model_Slabs->item(row, 0)->text();
        }
        // Someone puts 0104 on the feeder meanwhile: the server cannot cancel it.
        QVERIFY(var_Schema.exec(QStringLiteral("UPDATE cutting_programs SET location = 1 WHERE reference = 'QZWHT20_0104'")));

        QSignalSpy sent(var_Module.get(), &KR_ModuleBase::signal_SendSocketData);
        QTest::mouseClick(child<QPushButton>(dialog, "var_Button_CancelSlabs"), Qt::LeftButton);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().at(0).toInt(), int(TQuenlow_NS::NESTING_CANCELSLABS));
        QCOMPARE(sent.first().at(1).toByteArray(), bottomUp.join(QLatin1Char('|')).toUtf8());
        auto* stack = child<QStackedWidget>(dialog, "var_StackedWidget");
        auto* progress = child<QProgressBar>(dialog, "var_ProgressBar");
        QVERIFY(!stack->isEnabled());
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("var_Page_Second"));
        QVERIFY(progress->isVisible());
        QCOMPARE(column0(dialog->var_Model_Slabs).size(), chosen.size());

        QVERIFY(deliverAll({TQuenlow_NS::NESTING_CANCELSLABS_OK, TQuenlow_NS::NESTING_CANCELSLABS_OK_PARTS,
                            TQuenlow_NS::NESTING_CANCELSLABS_ERROR}));
        QVERIFY(stack->isEnabled());
        QVERIFY(!progress->isVisible());
        QCOMPARE(progress->value(), 0);
        QCOMPARE(child<QLineEdit>(dialog, "var_Summary_Success")->text(), QStringLiteral("3"));
        QCOMPARE(child<QLineEdit>(dialog, "var_Summary_Error")->text(), QStringLiteral("1"));
        QCOMPARE(var_Boxes.size(), 0);

        QStandardItemModel* result = dialog->var_Model_Result;
        QMap<QString, QString> details;
        for (int row = 0; row < result->rowCount(); ++row) {
            const QStandardItem* item = result->item(row, 0);
            details.insert(item->text(), result->item(row, 1)->text());
            QCOMPARE(item->isCheckable(), result->item(row, 1)->text() == QLatin1String("Successfully cancelled"));
            QVERIFY(!item->icon().isNull());
        }
        QCOMPARE(details, (QMap<QString, QString>{{"QZWHT20_0101", "Successfully cancelled"},
                                                  {"QZWHT20_0102", "Successfully cancelled"},
                                                  {kUtf8Slab, "Successfully cancelled"},
                                                  {"QZWHT20_0104", "Error"}}));
        QCOMPARE(standing(), (QStringList{"QZCAL30_0001"}));
        QVERIFY(child<QPushButton>(dialog, "var_Button_Renesting")->isEnabled());

        // Nothing checked yet: nothing to renest, the dialog stays.
        QTest::mouseClick(child<QPushButton>(dialog, "var_Button_Renesting"), Qt::LeftButton);
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Renesting Orders"));
        QCOMPARE(var_Boxes.first().text, QStringLiteral("Nothing Selected"));
        QVERIFY(dialog && dialog->isVisible());

        // "Select all rows" checks only the cancelled slabs.
        QTest::mouseClick(child<QPushButton>(dialog, "var_Button_SelectAll_Second"), Qt::LeftButton);
        for (int row = 0; row < result->rowCount(); ++row)
            QCOMPARE(result->item(row, 0)->checkState(),
                     result->item(row, 0)->text() == QLatin1String("QZWHT20_0104") ? Qt::Unchecked : Qt::Checked);

        QSignalSpy renest(dialog.data(), &Dialog_CancelSlabs::signal_RenestOrders);
        page()->func_ClearNesting();
        sent.clear();
        QTest::mouseClick(child<QPushButton>(dialog, "var_Button_Renesting"), Qt::LeftButton);
        QCOMPARE(renest.size(), 1);
        const QDate today = QDate::currentDate();
        KR_MAP_MANIFESTS expected;
        expected[today][QStringLiteral("100240")] = QStringList{"A", "B"};
        expected[today][QStringLiteral("100241")] = QStringList{"S1"};
        expected[today.addDays(-1)][QStringLiteral("100231")] = QStringList{"A"};
        QCOMPARE(renest.first().at(0).value<KR_MAP_MANIFESTS>(), expected);
        QCOMPARE(renest.first().at(1).toBool(), true);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
        QVERIFY(action->isEnabled());

        // The page reserves the parts on the server and loads them.
        // (Other pages of the module ask for their own data meanwhile.)
        QList<QByteArray> reservations;
        for (const QList<QVariant>& frame : sent) {
            if (frame.at(0).toInt() == TQuenlow_NS::MANIFEST_JOB_NESTING)
                reservations << frame.at(1).toByteArray();
        }
        QByteArray request;
        TQuenlow_NS::func_BuildManifestMap(expected, request);
        QCOMPARE(reservations, QList<QByteArray>{request + "|1"});
        QVERIFY(deliverAll({TQuenlow_NS::MANIFEST_JOB_NESTING}));
        QTRY_COMPARE_WITH_TIMEOUT(page()->var_Model_Nesting->rowCount(), 4, 10000);
        page()->func_ClearNesting();
    }

    // Sending with nothing checked sends nothing and keeps the first page; a
    // refusal from the server is shown as it comes and ends the waiting.
    void nothingCheckedAndRefusal()
    {
        QPointer<Dialog_CancelSlabs> dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(column0(dialog->var_Model_Slabs), QStringList{"QZCAL30_0001"});
        QSignalSpy sent(var_Module.get(), &KR_ModuleBase::signal_SendSocketData);
        auto* stack = child<QStackedWidget>(dialog, "var_StackedWidget");
        QTest::mouseClick(child<QPushButton>(dialog, "var_Button_CancelSlabs"), Qt::LeftButton);
        QCOMPARE(sent.size(), 0);
        QCOMPARE(dialog->var_Model_Slabs->rowCount(), 0);
        QVERIFY(stack->isEnabled());
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("var_Page_First"));
        QVERIFY(child<QPushButton>(dialog, "var_Button_CancelSlabs")->isEnabled());
        QTest::mouseClick(child<QPushButton>(dialog, "var_Button_Refresh"), Qt::LeftButton);
        QCOMPARE(column0(dialog->var_Model_Slabs), QStringList{"QZCAL30_0001"});

        // The server refuses a user that may not cancel; that answer comes back to the page.
        TestPeer line;
        const auto accepted = line.login(var_Server->port, var_Instance, QStringLiteral("line_a"));
        QVERIFY(accepted && accepted->command == 2);
        QVERIFY(line.send(TQuenlow_NS::NESTING_CANCELSLABS, QByteArray("QZCAL30_0001")));
        const auto refusal = line.nextOf(TQuenlow_NS::NESTING_CANCELSLABS, 20000);
        QVERIFY(refusal);

        var_Forward = false;
        check(dialog->var_Model_Slabs, {"QZCAL30_0001"});
        QTest::mouseClick(child<QPushButton>(dialog, "var_Button_CancelSlabs"), Qt::LeftButton);
        QCOMPARE(sent.size(), 1);
        QVERIFY(!stack->isEnabled());
        QByteArray data = refusal->data;
        var_Module->func_ExecuteCommand(refusal->command, data, -1);
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Cancelling Slabs"));
        QCOMPARE(var_Boxes.first().text, QStringLiteral("Cannot cancel slabs. Not allowed for this user."));
        QVERIFY(stack->isEnabled());
        QVERIFY(!child<QProgressBar>(dialog, "var_ProgressBar")->isVisible());
        QCOMPARE(dialog->var_Model_Result->rowCount(), 0);
        QCOMPARE(dialog->var_AnswersReceived.count(true), 0);
        QCOMPARE(standing(), QStringList{"QZCAL30_0001"});
        dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
    }

    // The database fails the server's cancelling of a slab (stopped, the
    // session cut inside the call, as the parts it carried are read or at
    // the commit, the procedure's table renamed away): the slab stays
    // standing, the result lists it as not cancelled, and the office is told
    // why in one box with the database's words, as the server's log says it.
    void slabStandsWhenTheDatabaseFails_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason"); // what the box says after the slab, before the database's words
        QTest::addColumn<QString>("words");  // a piece of the database's words
        QTest::newRow("database stopped") << "stopped" << " is not cancelled: the database cannot be reached: " << "QMYSQL";
        QTest::newRow("session cut inside the call")
            << "cut call" << " is not cancelled: the connection to the database was lost: " << "QMYSQL";
        QTest::newRow("session cut as the parts are read")
            << "cut parts"
            << " is not cancelled: the parts it carries could not be read: the connection to the database was lost: "
            << "QMYSQL";
        QTest::newRow("session cut at the commit")
            << "cut commit" << ": the database did not confirm its cancelling: the connection to the database was lost: "
            << "QMYSQL";
        QTest::newRow("a table of the procedure renamed away")
            << "renamed" << " is not cancelled: a table or procedure is missing from the database: " << "cancelled_slab_parts";
    }
    void slabStandsWhenTheDatabaseFails()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        QFETCH(QString, words);
        const QString slab = QStringLiteral("QZCAL30_0001");
        QPointer<Dialog_CancelSlabs> dialog = openDialog();
        QVERIFY(dialog);
        // Gone however the row ends, so that the next row opens its own.
        const auto dropDialog = qScopeGuard([&dialog]() { delete dialog.data(); });
        QCOMPARE(column0(dialog->var_Model_Slabs), QStringList{slab});
        check(dialog->var_Model_Slabs, {slab});

        const int logAt = var_Server->log().size();
        if (failure == QLatin1String("stopped"))
            var_DbProxy->stop();
        else if (failure == QLatin1String("cut call"))
            var_DbProxy->cutOn(slab.toUtf8()); // only the call's execution carries the slab
        else if (failure == QLatin1String("cut parts"))
            var_DbProxy->cutOn(QByteArray("tmp_CancelledSlabParts"));
        else if (failure == QLatin1String("cut commit"))
            var_DbProxy->cutOn(QByteArray("commit"));
        else
            QVERIFY(var_Schema.exec(QStringLiteral("RENAME TABLE cancelled_slab_parts TO cancelled_slab_parts_away")));
        const auto restore = qScopeGuard([this, failure]() {
            var_DbProxy->cutOn(QByteArray());
            if (failure == QLatin1String("stopped"))
                QVERIFY(var_DbProxy->listen(var_DbProxyPort));
            if (failure == QLatin1String("renamed"))
                QVERIFY(var_Schema.exec(QStringLiteral("RENAME TABLE cancelled_slab_parts_away TO cancelled_slab_parts")));
        });
        QTest::mouseClick(child<QPushButton>(dialog, "var_Button_CancelSlabs"), Qt::LeftButton);
        QVERIFY(deliverCancelAnswers());
        QVERIFY(dialog);
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Cancelling Slabs"));
        const QString said = var_Boxes.first().text;
        QVERIFY2(said.startsWith(QStringLiteral("Slab ") + slab + reason), qPrintable(said));
        QVERIFY2(said.contains(words), qPrintable(said));
        LogLine logged;
        QVERIFY2(var_Server->waitLogSince(logAt, QRegularExpression(QStringLiteral("^Slab %1\\b").arg(slab)), &logged),
                 qPrintable(var_Server->logText()));
        QCOMPARE(logged.tag, QStringLiteral("WRN"));
        QCOMPARE(logged.text, said);
        QCOMPARE(dialog->var_Model_Result->rowCount(), 1);
        QCOMPARE(dialog->var_Model_Result->item(0, 0)->text(), slab);
        QCOMPARE(dialog->var_Model_Result->item(0, 1)->text(), QStringLiteral("Error"));
        QCOMPARE(child<QLineEdit>(dialog, "var_Summary_Success")->text(), QStringLiteral("0"));
        QVERIFY(!child<QPushButton>(dialog, "var_Button_Renesting")->isEnabled());
        QVERIFY(child<QStackedWidget>(dialog, "var_StackedWidget")->isEnabled());
        QCOMPARE(standing(), QStringList{slab});
        dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
    }

    // The page stays disabled while its "Local -> LAN" window is open; the
    // window itself can be used.
    void finishedWindow()
    {
        page()->slot_TriggeredAction_Finished();
        QPointer<Dialog_NestingFinished> dialog = page()->findChild<Dialog_NestingFinished*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!page()->isEnabled());
        QVERIFY(dialog->isEnabled());
        QVERIFY(child<QPushButton>(dialog, "var_Button_Calc")->isEnabled());
        QVERIFY(dialog->close());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
        QVERIFY(page()->isEnabled());
    }

    // Answers by hand: empty answers count, a repeated answer advances the
    // bar but does not end the waiting, a slab without parts gives nothing
    // to renest, and a text outside ASCII is read as UTF-8.
    void answers()
    {
        Dialog_CancelSlabs dialogOnStack(nullptr);
        Dialog_CancelSlabs* dialog = &dialogOnStack;
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->show();
        QStandardItem* item = new QStandardItem(QStringLiteral("S1"));
        item->setCheckable(true);
        item->setCheckState(Qt::Checked);
        dialog->var_Model_Slabs->appendRow(item);
        QSignalSpy selected(dialog, &Dialog_CancelSlabs::signal_SlabsSelected);
        QMetaObject::invokeMethod(dialog, "on_var_Button_CancelSlabs_clicked");
        QCOMPARE(selected.size(), 1);
        auto* stack = child<QStackedWidget>(dialog, "var_StackedWidget");
        auto* progress = child<QProgressBar>(dialog, "var_ProgressBar");

        dialog->slot_AnswerFromServer(TQuenlow_NS::NESTING_CANCELSLABS_ERROR, QByteArray());
        dialog->slot_AnswerFromServer(TQuenlow_NS::NESTING_CANCELSLABS_ERROR, QByteArray());
        QCOMPARE(progress->value(), 2);
        dialog->slot_AnswerFromServer(TQuenlow_NS::NESTING_CANCELSLABS_OK, QByteArray("S\xc3\xa1|"));
        QVERIFY(!stack->isEnabled());
        QCOMPARE(child<QLineEdit>(dialog, "var_Summary_Error")->text(), QStringLiteral("0"));
        QCOMPARE(child<QLineEdit>(dialog, "var_Summary_Success")->text(), QStringLiteral("1"));
        QCOMPARE(column0(dialog->var_Model_Result), QStringList{QString::fromUtf8("S\xc3\xa1")});
        dialog->slot_AnswerFromServer(TQuenlow_NS::NESTING_CANCELSLABS_OK_PARTS, QByteArray("S\xc3\xa1!"));
        QVERIFY(stack->isEnabled());
        QVERIFY(!progress->isVisible());

        dialog->var_Model_Result->item(0, 0)->setCheckState(Qt::Checked);
        QSignalSpy renest(dialog, &Dialog_CancelSlabs::signal_RenestOrders);
        QMetaObject::invokeMethod(dialog, "on_var_Button_Renesting_clicked");
        QCOMPARE(renest.size(), 0);
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().text, QStringLiteral("Nothing Selected"));
    }
};

QTEST_MAIN(tst_Nesting_CancelSlabs)
#include "tst_Nesting_CancelSlabs.moc"
