// The feeder against MariaDB with the demo plant: the model read from its
// view, the status, line and location changes of the cutting screen (calls in
// order, bound values, readable errors, one reload) and the standing
// programs dialog's list.

#include "KR_CuttingTestKit.h"
#include "KR_ServerTestKit.h"
#include "KR_TestDb.h"

#include "Dialog_StandingPrograms.h"
#include "KR_Item_StdPrg.h"
#include "KR_ProxyModel_Feeder.h"
#include "KR_SqlQueryModel_Feeder.h"
#include "Mode_Cutting.h"
#include "TQuenlow_Cutting.h"
#include "TQuenlow_Loaders.h"
#include "TQuenlow_Registry.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace KR_ServerTestKit;
using namespace KR_CuttingTestKit;

class tst_KR_FeederDatabase : public QObject
{
    Q_OBJECT

private:
    TestSchema var_Schema;
    QTemporaryDir var_Dir;
    QStringList var_Boxes;

    QString field(const QString& pField, const QString& pProgram)
    {
        return var_Schema.value(QStringLiteral("SELECT %1 FROM cutting_programs WHERE reference = %2").arg(pField, sqlText(pProgram)))
            .toString();
    }
    bool set(const QString& pAssignments, const QString& pPrograms)
    {
        return var_Schema.exec(QStringLiteral("UPDATE cutting_programs SET %1 WHERE reference IN (%2)").arg(pAssignments, pPrograms));
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("krcut_")), &error), qPrintable(error));
        QVERIFY2(var_Schema.applyDemo(&error), qPrintable(error));
        TQuenlow_NS::var_DatabaseName = var_Schema.name();
        // The office client's connection, under its account.
        QSqlDatabase main = KR_TestDb::openAsOffice(QStringLiteral("MySQL_TovikQuenlow"), var_Schema.name(), &error);
        QVERIFY2(main.isOpen(), qPrintable(error));
        QVERIFY(var_Dir.isValid());
        func_LineSettings(var_Dir, 3);
        func_CollectBoxes(&var_Boxes);
        QVERIFY(TQuenlow_NS::func_LoadModel_SlabsStock(nullptr, TQuenlow_NS::LOADER_OFFICE_CLIENT));
        QVERIFY(TQuenlow_NS::func_LoadModel_NestedSlabsFeeder(nullptr));
    }
    void init() { var_Boxes.clear(); }
    void cleanupTestCase() { TQuenlow_NS::func_ClearSqlModels(); }

    // Model 6 from the demo's feeder view.
    void feederModel()
    {
        auto* model = qobject_cast<KR_SqlQueryModel_Feeder*>(TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_NESTEDSLABS_FEEDER));
        QVERIFY(model);
        QVERIFY(TQuenlow_NS::func_LoadModel_NestedSlabsFeeder(nullptr));
        const QAbstractItemModel* heap = model->func_GetProxy(1);
        QCOMPARE(heap->rowCount(), 1);
        QCOMPARE(heap->index(0, 0).data(Qt::UserRole).toString(), QStringLiteral("QZCAL20_0001"));
        QCOMPARE(heap->index(0, 1).data(Qt::UserRole).toInt(), 0);
        QVERIFY(heap->index(0, 2).data().toString().contains(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
        const QAbstractItemModel* line1 = model->func_CreateLineProxy(QStringLiteral("1"));
        QCOMPARE(line1->rowCount(), 2);
        QCOMPARE(line1->index(1, 1).data(Qt::UserRole).toInt() + line1->index(0, 1).data(Qt::UserRole).toInt(), 1);
        QVERIFY(var_Boxes.isEmpty());
    }

    // Calls in list order on the screen's own connection; one reload after
    // the series, also when a call in the middle fails.
    void changes()
    {
        Mode_Cutting screen(nullptr);
        screen.func_LoadData();
        QSignalSpy refresh(&screen, &Mode_Cutting::signal_FeederRefresh);
        const QString all = QStringLiteral("'QZCAL20_0001','QZWHT20_0002','QZGRY20_0001'");
        QVERIFY(set(QStringLiteral("status = 'RELEASED', line_id = 0"), all));

        screen.slot_Feeder_ChangeStatus({QStringLiteral("QZCAL20_0001"), QStringLiteral("QZWHT20_0002")}, QStringLiteral("BLOCKED"));
        QCOMPARE(field("status", "QZCAL20_0001"), QStringLiteral("BLOCKED"));
        QCOMPARE(field("status", "QZWHT20_0002"), QStringLiteral("BLOCKED"));
        QCOMPARE(refresh.size(), 1);

        screen.slot_Feeder_ChangeLine({QStringLiteral("QZCAL20_0001")}, QStringLiteral("7"));
        QCOMPARE(field("line_id", "QZCAL20_0001"), QStringLiteral("7"));
        screen.slot_Feeder_ChangeLine({QStringLiteral("QZCAL20_0001")}, QStringLiteral("x7"));
        QCOMPARE(field("line_id", "QZCAL20_0001"), QStringLiteral("0"));
        QCOMPARE(refresh.size(), 3);

        // From the feeder to the standing programs and back.
        screen.slot_Feeder_ChangeLocation({QStringLiteral("QZCAL20_0001")}, 0, 1);
        QCOMPARE(field("location", "QZCAL20_0001"), QStringLiteral("0"));
        screen.slot_Feeder_ChangeLocation({QStringLiteral("QZCAL20_0001")}, 1, 0);
        QCOMPARE(field("location", "QZCAL20_0001"), QStringLiteral("1"));
        QVERIFY(var_Boxes.isEmpty());

        // The second of three fails: the first changed, the third not, one box, one reload.
        refresh.clear();
        screen.slot_Feeder_ChangeStatus({QStringLiteral("QZCAL20_0001"), QStringLiteral("NO_SUCH_1"), QStringLiteral("QZWHT20_0002")},
                                        QStringLiteral("RELEASED"));
        QCOMPARE(field("status", "QZCAL20_0001"), QStringLiteral("RELEASED"));
        QCOMPARE(field("status", "QZWHT20_0002"), QStringLiteral("BLOCKED"));
        QCOMPARE(var_Boxes, QStringList{"FEEDER - Change Status|The program is unknown or has been cancelled."});
        QCOMPARE(refresh.size(), 1);
        QCOMPARE(screen.isEnabled(), true);
    }

    // The procedures' errors as readable texts.
    void errorTexts_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("box");
        QTest::newRow("not at the old location") << 0 << "FEEDER - Change Location|The program is not at the expected location.";
        QTest::newRow("unknown location") << 1 << "FEEDER - Change Location|Wrong value: unknown location.";
        QTest::newRow("wrong status") << 2 << "FEEDER - Change Status|Wrong value: the status must be RELEASED or BLOCKED.";
    }
    void errorTexts()
    {
        QFETCH(int, operation);
        QFETCH(QString, box);
        Mode_Cutting screen(nullptr);
        const QStringList program{QStringLiteral("QZCAL20_0001")};
        if (operation == 0)
            screen.slot_Feeder_ChangeLocation(program, 0, 2);
        else if (operation == 1)
            screen.slot_Feeder_ChangeLocation(program, 5, 1);
        else
            screen.slot_Feeder_ChangeStatus(program, QStringLiteral("PAUSED"));
        QCOMPARE(var_Boxes, QStringList{box});
        QCOMPARE(field("location", "QZCAL20_0001"), QStringLiteral("1"));
    }

    // A connection that does not open: its text, nothing changed, no reload.
    void connectionFails()
    {
        Mode_Cutting screen(nullptr);
        QSqlDatabase cutting = QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow_Cutting"), false);
        cutting.setPort(1);
        QSignalSpy refresh(&screen, &Mode_Cutting::signal_FeederRefresh);
        screen.slot_Feeder_ChangeLine({QStringLiteral("QZCAL20_0001")}, QStringLiteral("2"));
        QCOMPARE(var_Boxes.size(), 1);
        QVERIFY(var_Boxes.first().startsWith(QStringLiteral("FEEDER - Change Line|")));
        QCOMPARE(refresh.size(), 0);
        QCOMPARE(field("line_id", "QZCAL20_0001"), QStringLiteral("0"));
    }

    // The feeder's reload on the module's connection: after the database
    // ended that connection's session it lists as ever; with the database out
    // of reach it says so with the database's text and keeps the rows it has.
    void feederReload_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("session ended") << true;
        QTest::newRow("database unreachable") << false;
    }
    void feederReload()
    {
        QFETCH(bool, reachable);
        QVERIFY(TQuenlow_NS::func_LoadModel_NestedSlabsFeeder(nullptr));
        auto* model = qobject_cast<KR_SqlQueryModel_Feeder*>(TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_NESTEDSLABS_FEEDER));
        QVERIFY(model);
        const int listed = model->rowCount();
        QVERIFY(listed > 0);
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow"), false);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QString error;
        QVERIFY2(KR_TestDb::endSession(db, &error), qPrintable(error));
        const int port = db.port();
        if (!reachable)
            db.setPort(1);
        const bool loaded = TQuenlow_NS::func_LoadModel_NestedSlabsFeeder(nullptr);
        db.close();
        db.setPort(port);
        QCOMPARE(loaded, reachable);
        QCOMPARE(model->rowCount(), listed);
        if (reachable) {
            QCOMPARE(var_Boxes, QStringList());
        } else {
            QCOMPARE(var_Boxes.size(), 1);
            QVERIFY2(var_Boxes.first().startsWith(QStringLiteral("tmp_MySqlDB|")), qPrintable(var_Boxes.first()));
            QVERIFY2(var_Boxes.first().contains(QStringLiteral("127.0.0.1")), qPrintable(var_Boxes.first()));
        }
    }

    // The standing programs' list on the dialog's connection: after the
    // database ended its session Refresh lists as ever; with the database out
    // of reach, or a read that fails, the failure is said with the database's
    // text and the programs listed before stay listed.
    void standingProgramsRead_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");
        QTest::newRow("session ended") << "ended" << QString();
        QTest::newRow("database unreachable") << "unreachable" << "127.0.0.1";
        QTest::newRow("statement fails") << "statement" << "kr_no_such_schema";
    }
    void standingProgramsRead()
    {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        QVERIFY(var_Schema.exec(QStringLiteral("UPDATE cutting_programs SET location = 0 WHERE reference = 'QZWHT20_0002'")));
        Dialog_StandingPrograms dialog;
        dialog.slot_FillModel();
        QCOMPARE(dialog.var_Model_StdPrograms->rowCount(), 2);
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow_StdPrograms"), false);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QString error;
        QVERIFY2(KR_TestDb::endSession(db, &error), qPrintable(error));
        // One program fewer stands now: a list read again shows it.
        QVERIFY(var_Schema.exec(QStringLiteral("UPDATE cutting_programs SET location = 1 WHERE reference = 'QZWHT20_0002'")));
        const int port = db.port();
        const QString schema = TQuenlow_NS::var_DatabaseName;
        if (fault == QLatin1String("unreachable"))
            db.setPort(1);
        if (fault == QLatin1String("statement"))
            TQuenlow_NS::var_DatabaseName = QStringLiteral("kr_no_such_schema");
        dialog.var_Button_Refresh->click();
        db.close();
        db.setPort(port);
        TQuenlow_NS::var_DatabaseName = schema;
        if (said.isEmpty()) {
            QCOMPARE(var_Boxes, QStringList());
            QCOMPARE(dialog.var_Model_StdPrograms->rowCount(), 1);
            return;
        }
        QCOMPARE(var_Boxes.size(), 1);
        QVERIFY2(var_Boxes.first().startsWith(QStringLiteral("Standing Programs|")), qPrintable(var_Boxes.first()));
        QVERIFY2(var_Boxes.first().contains(said), qPrintable(var_Boxes.first()));
        QCOMPARE(dialog.var_Model_StdPrograms->rowCount(), 2);
        QVERIFY(dialog.var_Button_SelectAll->isEnabled());
    }

    // The standing programs' list: names, slab data from the slab stock,
    // manifests, and the checked ones sent on.
    void standingPrograms()
    {
        QVERIFY(var_Schema.exec(QStringLiteral("UPDATE cutting_programs SET location = 0 WHERE reference = 'QZWHT20_0002'")));
        Dialog_StandingPrograms dialog;
        dialog.slot_FillModel();
        QCOMPARE(dialog.var_Model_StdPrograms->rowCount(), 2);
        QStringList names;
        for (int row = 0; row < dialog.var_Model_StdPrograms->rowCount(); ++row)
            names.append(dialog.var_Model_StdPrograms->item(row, 0)->text());
        QCOMPARE(names, (QStringList{"QZCAL30_0001", "QZWHT20_0002"}));
        auto* white = static_cast<KR_Item_StdPrg*>(dialog.var_Model_StdPrograms->item(1, 0));
        QCOMPARE(white->var_SKU, QStringLiteral("QZWHT20"));
        QVERIFY(!white->var_Material.isEmpty());
        QCOMPARE(white->var_Thickness, 20.0);
        QVERIFY(dialog.var_Button_SelectAll->isEnabled());
        QCOMPARE(dialog.var_CBox_Material->currentIndex(), -1);
        QVERIFY(dialog.var_CBox_Material->count() >= 1);
        QSignalSpy move(&dialog, &Dialog_StandingPrograms::signal_MoveStdPrograms);
        dialog.on_var_Button_Move_clicked();
        QCOMPARE(var_Boxes, QStringList{"To Feeder|Nothing selected to move"});
        dialog.var_Button_SelectAll->click();
        dialog.on_var_Button_Move_clicked();
        QCOMPARE(move.size(), 1);
        QCOMPARE(move.at(0).at(0).toStringList().size(), 2);

        // The colour group: the one material is chosen at once, a colour brings
        // its thicknesses (one here, so chosen), and the filter shows that slab's program.
        dialog.var_FilterGBox_ColourManifest->setChecked(true);
        QCOMPARE(dialog.var_CBox_Material->currentText(), QStringLiteral("QUARTZ"));
        QCOMPARE(dialog.var_CBox_Colour->count(), 2);
        QCOMPARE(dialog.var_CBox_Colour->currentIndex(), -1);
        dialog.var_CBox_Colour->setCurrentIndex(dialog.var_CBox_Colour->findText(white->var_Colour));
        QCOMPARE(dialog.var_CBox_Thick->count(), 1);
        QCOMPARE(dialog.var_CBox_Thick->currentIndex(), 0);
        dialog.on_var_Button_VFilter_clicked();
        QCOMPARE(dialog.var_Proxy_StdPrograms->rowCount(), 1);
        QCOMPARE(dialog.var_Proxy_StdPrograms->index(0, 0).data().toString(), QStringLiteral("QZWHT20_0002"));
        // The order group clears the colour group's choices.
        dialog.var_FilterGBox_Order->setChecked(true);
        dialog.on_var_FilterGBox_Order_clicked(true);
        QVERIFY(!dialog.var_FilterGBox_ColourManifest->isChecked());
        QCOMPARE(dialog.var_CBox_Material->currentIndex(), -1);
        dialog.on_var_Button_VFilter_clicked();
        QCOMPARE(dialog.var_Proxy_StdPrograms->rowCount(), 2);

        // Moved into the feeder by the screen, the list reloads on the feeder's update.
        Mode_Cutting screen(nullptr);
        screen.func_LoadData();
        connect(&screen, &Mode_Cutting::signal_FeederUpdated, &dialog, &Dialog_StandingPrograms::slot_FillModel);
        connect(&screen, &Mode_Cutting::signal_FeederRefresh, &screen, []() { TQuenlow_NS::func_LoadModel_NestedSlabsFeeder(nullptr); },
                Qt::QueuedConnection);
        screen.slot_Feeder_ChangeLocation({QStringLiteral("QZWHT20_0002")}, 1, 0);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.var_Model_StdPrograms->rowCount(), 1, 10000);
        QCOMPARE(field("location", "QZWHT20_0002"), QStringLiteral("1"));
    }
};

QTEST_MAIN(tst_KR_FeederDatabase)
#include "tst_KR_FeederDatabase.moc"
