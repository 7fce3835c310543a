/*
 * Tests KR_OrderData against a temporary folder tree and, where a database is required, a
 * throwaway MySQL schema. The tree is built once in initTestCase, and each test opens folders from
 * it. The recorded message boxes are cleared before every test, and most tests expect none to be
 * recorded. The first row of coloursFromTheDatabase creates the schema.
 * unreachableDatabaseLeavesNoColours and sharedConnectionIsClonedAgain require that schema to
 * exist already, so they depend on QtTest running the slots in declaration order. cleanupTestCase
 * drops the schema.
 */
#include "KR_BoxRecorder.h"
#include "KR_BoxWatch.h"
#include "KR_MessageBox.h"
#include "KR_OrderData.h"
#include "KR_OrderFixtures.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "KR_TestFiles.h"
#include "TQuenlow_NS.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using KR_BoxRecorder::Box;

namespace
{
// The main connection, which the database tests open and which unreachableMain replaces.
const QString kMain = QStringLiteral("MySQL_TovikQuenlow");
// The connection that appears while an instance lives and is gone once the instance ends.
const QString kOwn = QStringLiteral("MySQL_TovikQuenlow_OrderData");
const QString kPrefix = QStringLiteral("TovikQuenlow/");

// Opening the handle with open set to false avoids a connect just to close it. The contains check
// makes removing an unknown name a no-op.
void removeConnection(const QString& pName)
{
    if (QSqlDatabase::contains(pName)) {
        QSqlDatabase::database(pName, false).close();
        QSqlDatabase::removeDatabase(pName);
    }
}

// A main connection that cannot reach any server.
void unreachableMain()
{
    removeConnection(kMain);
    // Loopback port 1 with a five-second connect timeout, so every open on this connection fails
    // within a bounded time.
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kMain);
    database.setHostName(QStringLiteral("127.0.0.1"));
    database.setPort(1);
    database.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"));
}
} // namespace

// The open order: paths from the folder, the folder check, the error flags
// and the colours from the database.
class tst_KR_OrderData : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    QSettings* var_Settings = nullptr;
    // Filled by the recorder installed in initTestCase; an empty list after a test means no box
    // was recorded.
    QList<Box> var_Boxes;
    QMessageBox::StandardButton var_Answer = QMessageBox::Ok;
    // Stays empty until the first database row creates the schema; later tests and cleanupTestCase
    // use its emptiness to decide whether a schema exists.
    QString var_Schema;

    QString folder(const QString& pPath) { return var_Dir.filePath(pPath); }

    // Runs on the "admin" connection opened in coloursFromTheDatabase. On failure it logs the
    // server error with the statement, so a failing QVERIFY shows the cause.
    bool exec(const QString& pText)
    {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("admin")));
        if (query.exec(pText))
            return true;
        qWarning().noquote() << query.lastError().text() << "in" << pText;
        return false;
    }

    // One routine as a migration creates it: from its CREATE up to its
    // "END //", without the delimiter.
    static QString migrationRoutine(const QString& pFile, const QString& pStart)
    {
        // The source tree comes from KR_SOURCE_DIR; an unreadable file yields an empty string,
        // which the caller rejects.
        QFile file(qEnvironmentVariable("KR_SOURCE_DIR") + QStringLiteral("/db/migrations/") + pFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(file.readAll());
        const qsizetype start = text.indexOf(pStart);
        const qsizetype end = start < 0 ? -1 : text.indexOf(QStringLiteral("END //"), start);
        // "END //" is six characters, so the length end - start + 3 keeps "END" and drops " //".
        // For example, start 0 with END at 100 gives 103 characters, from 0 through 102. A missing
        // start or end gives an empty string.
        return end < 0 ? QString() : text.mid(start, end - start + 3);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(var_Dir.isValid());
        KR_Static::var_AppType = KR_Static_NS::AppType(2);
        // With prj as a project extension, A123.prj is found as the project file. With the .dxf
        // filter, A123.P1.dxf counts as a drawings file.
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("ORDER/PROJECT_FILE/Extentions"), "prj,tops");
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("DXF/FileNameFilter"), ".*.dxf|.*.DXF");
        KR_BoxRecorder::recordBoxes(&var_Boxes, &var_Answer);
        // Entries ending in a slash are empty directories. C5 starts empty so that writing into it
        // is a real change. The other entries feed the rows of paths_data.
        QVERIFY(KR_TestFiles::makeTree(var_Dir.path(), {"24-05-2024/A123/A123.prj", "24-05-2024/A123/A123.P1.dxf",
                                                        "24-05-2024/A123.old/", "Misc/B7/", "01-01-2024/.hidden/",
                                                        "24-05-2024/C5/"}));
        // Ids 15, 2 and 10 are the only known order errors; errorFlags relies on 99 being unknown.
        KR_OrderFixtures::registerErrors(TQuenlow_NS::MODEL_ORDERS_ERRORS, {15, 2, 10});
    }
    void init() { var_Boxes.clear(); }
    void cleanupTestCase()
    {
        // The schema is dropped through exec before the admin connection is removed, because exec
        // needs that connection.
        KR_MessageBox::func_SetHandler({});
        KR_OrderFixtures::clearRegistry();
        removeConnection(kOwn);
        removeConnection(kMain);
        if (!var_Schema.isEmpty())
            exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(var_Schema));
        removeConnection(QStringLiteral("admin"));
    }

    void paths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("pdf");
        // The date comes from the parent folder name read as day-month-year. The drawings PDF is
        // the order name plus "_print.pdf" inside the folder. A project path is expected only
        // where a .prj file exists.
        QTest::newRow("A123 in 24-05-2024") << "24-05-2024/A123" << QDate(2024, 5, 24) << "A123"
                                           << "24-05-2024/A123/A123.prj" << "24-05-2024/A123/A123_print.pdf";
        QTest::newRow("the name up to its first point") << "24-05-2024/A123.old" << QDate(2024, 5, 24) << "A123"
                                                        << "" << "24-05-2024/A123.old/A123_print.pdf";
        QTest::newRow("a parent named Misc: no date") << "Misc/B7" << QDate() << "B7" << ""
                                                      << "Misc/B7/B7_print.pdf";
        // The trailing separator is kept, so the PDF path gets a double slash.
        QTest::newRow("a trailing separator") << "24-05-2024/A123/" << QDate(2024, 5, 24) << "A123"
                                              << "24-05-2024/A123/A123.prj" << "24-05-2024/A123//A123_print.pdf";
        // ".hidden" has nothing before its first point, so the name is empty and no PDF path is
        // built.
        QTest::newRow("no name: no drawings file") << "01-01-2024/.hidden" << QDate(2024, 1, 1) << "" << "" << "";
    }
    void paths()
    {
        QFETCH(QString, path);
        QFETCH(QDate, date);
        QFETCH(QString, order);
        QFETCH(QString, project);
        QFETCH(QString, pdf);
        KR_OrderData data;
        // Set before opening so the test can check that opening a folder clears the part.
        data.func_SetCurrentPart(QStringLiteral("P1"));
        // The surrounding spaces must be trimmed, because var_OrderFolder is compared with the
        // bare path.
        data.func_SetOrderFolder(QStringLiteral("  ") + folder(path) + QStringLiteral(" "));
        QCOMPARE(data.var_ManifestDate, date);
        QCOMPARE(data.var_OrderName, order);
        QCOMPARE(data.var_OrderFolder, folder(path));
        QCOMPARE(data.var_ProjectFile, project.isEmpty() ? QString() : folder(project));
        QCOMPARE(data.var_DrawingsPdf, pdf.isEmpty() ? QString() : folder(pdf));
        QCOMPARE(data.var_ImagesFolder, folder(path) + QStringLiteral("/Images"));
        QCOMPARE(data.var_CsvFolder, folder(path) + QStringLiteral("/Csv"));
        QVERIFY(data.var_CurrentPart.isEmpty());
        // The first check runs at once, so no timer is left pending.
        QVERIFY(!data.var_Timer.isActive());
    }

    // The opened folder is checked at once, whatever the interval; then ten
    // changes within one interval: one begin, one check, one end.
    void tenChangesGiveOneCheck()
    {
        KR_OrderData data;
        // A one-minute interval shows that the first check does not wait for the timer.
        data.var_Timer.setInterval(60000);
        QSignalSpy begin(&data, &KR_OrderData::signal_OrderFolderUpdate);
        QSignalSpy project(&data, &KR_OrderData::signal_ProjectFile);
        QSignalSpy pdf(&data, &KR_OrderData::signal_DrawingsPdfFile);
        QSignalSpy drawings(&data, &KR_OrderData::signal_DxfFiles);
        data.func_SetOrderFolder(folder(QStringLiteral("24-05-2024/A123")));
        QCOMPARE(data.var_FolderWatcher->directories(), QStringList{folder(QStringLiteral("24-05-2024/A123"))});
        // Each check is framed by true, then false.
        QCOMPARE(begin.count(), 2);
        QCOMPARE(begin.at(0).at(0).toBool(), true);
        QCOMPARE(begin.at(1).at(0).toBool(), false);
        QCOMPARE(project.count(), 1);
        QCOMPARE(pdf.count(), 1);
        QCOMPARE(drawings.count(), 1);
        QVERIFY(!data.var_Timer.isActive());

        // Single shot, so all the changes within one interval start just one check.
        data.var_Timer.setInterval(500);
        QVERIFY(data.var_Timer.isSingleShot());
        for (int i = 0; i < 10; ++i) {
            // Opening for writing creates the file; it closes when the QFile leaves scope at the
            // end of each pass.
            QFile file(folder(QStringLiteral("24-05-2024/A123/change%1.txt").arg(i)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            data.slot_OrderFolderWacher(folder(QStringLiteral("24-05-2024/A123")));
        }
        // The first call alone emits the opening true; the project count stays at 1 because the
        // check waits for the timer.
        QCOMPARE(begin.count(), 3);
        QCOMPARE(project.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(begin.count(), 4, 10000);
        QCOMPARE(begin.at(2).at(0).toBool(), true);
        QCOMPARE(begin.at(3).at(0).toBool(), false);
        QVERIFY(!data.var_Timer.isActive());
        QCOMPARE(project.count(), 2);
        // A123.prj and A123.P1.dxf exist, but no A123_print.pdf, so the project and drawings are
        // found and the PDF is not.
        QCOMPARE(project.at(1).at(0).toBool(), true);
        QCOMPARE(pdf.count(), 2);
        QCOMPARE(pdf.at(1).at(0).toBool(), false);
        QCOMPARE(drawings.count(), 2);
        QCOMPARE(drawings.at(1).at(0).toBool(), true);
    }

    // A real change of the folder is seen by the watcher.
    void watcherReportsAChange()
    {
        KR_OrderData data;
        data.var_Timer.setInterval(50);
        QSignalSpy update(&data, &KR_OrderData::signal_OrderFolderUpdate);
        QSignalSpy pdf(&data, &KR_OrderData::signal_DrawingsPdfFile);
        // C5 starts empty, so the PDF written below is the only change.
        data.func_SetOrderFolder(folder(QStringLiteral("24-05-2024/C5")));
        QCOMPARE(update.count(), 2);
        QFile file(folder(QStringLiteral("24-05-2024/C5/C5_print.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Two more emissions: one begin and one end, after the 50 ms interval.
        QTRY_COMPARE_WITH_TIMEOUT(update.count(), 4, 10000);
        QCOMPARE(pdf.last().at(0).toBool(), true);
    }

    void emptyPathClosesTheOrder()
    {
        KR_OrderData data;
        QSignalSpy empty(&data, &KR_OrderData::signal_EmptyOrder);
        data.func_SetOrderFolder(folder(QStringLiteral("24-05-2024/A123")));
        data.func_SetSuspendData(QStringLiteral("SUSPENDED"), QStringLiteral("ann"), QStringLiteral("why"),
                                 QDateTime::currentDateTime());
        data.func_SetError(1, 2, true);
        // Only spaces: after trimming the path is empty, which closes the order.
        data.func_SetOrderFolder(QStringLiteral("   "));
        QCOMPARE(empty.count(), 1);
        QVERIFY(data.var_FolderWatcher->directories().isEmpty());
        QVERIFY(!data.var_Timer.isActive());
        QVERIFY(!data.var_ManifestDate.isValid());
        QVERIFY(data.var_OrderName.isEmpty() && data.var_OrderFolder.isEmpty() && data.var_ProjectFile.isEmpty());
        // Closing also clears the suspend data and the error flags set above.
        QVERIFY(data.var_SuspendStatus.isEmpty() && !data.var_SuspendTime.isValid());
        QVERIFY(!data.func_GetError(1, 2));
    }

    void errorFlags()
    {
        KR_OrderData data;
        // Ids 10, 2 and 15 are set in group 1; 99 is not a registered id, so it is ignored.
        for (uint id : {10u, 2u, 15u, 99u})
            data.func_SetError(1, id, true);
        data.func_SetError(0, 10, true);
        data.func_SetError(7, 2, true);
        // Returned in ascending id order whatever the order they were set in.
        QCOMPARE(data.func_GetErrorIds(1, true), (QStringList{"2", "10", "15"}));
        // Group 0 has only 10 set, so 2 and 15 are the ids still false.
        QCOMPARE(data.func_GetErrorIdNumbers(0, false), (QList<uint>{2, 15}));
        QVERIFY(!data.func_GetError(1, 99));
        QVERIFY(data.func_GetErrors(0) && data.func_GetErrors(1));
        // Groups 0 and 1 have maps; group 7 has none, so setting an error there left nothing.
        QVERIFY(!data.func_GetErrors(7));
        // The dialog writes through the map.
        (*data.func_GetErrors(0))[15] = true;
        QCOMPARE(data.func_GetErrorIds(0, true), (QStringList{"10", "15"}));

        // Without the order-error model the flags stay as they are.
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_ORDERS_ERRORS, nullptr);
        data.func_ResetErrors();
        QCOMPARE(data.func_GetErrorIds(1, true), (QStringList{"2", "10", "15"}));
        KR_OrderData fresh;
        // Built while no model was registered, this instance has no error maps.
        QVERIFY(!fresh.func_GetErrors(0));
        KR_OrderFixtures::registerErrors(TQuenlow_NS::MODEL_ORDERS_ERRORS, {15, 2, 10});
        data.func_ResetErrors();
        // With the model registered again, a reset clears every flag.
        QVERIFY(data.func_GetErrorIds(1, true).isEmpty());
    }

    void coloursFromTheDatabase_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QStringList>("names");
        // "W1|B2|W1||" splits into W1, B2, W1 and two empty texts, which reduce to W1, B2 and one
        // empty entry. W1 gets the name of the lowest-id row, 'w1' with id 1, not 'W1' with id 3.
        // B2 has no row, so its code stands as its name.
        QTest::newRow("codes split at bars, duplicates once")
            << "24-05-2024/A123" << QStringList{"W1", "B2", ""} << QStringList{"Arctic White", "B2", ""};
        // The manifest is NULL; the function's <=> comparison matches it with the null date bound
        // for a folder without a date.
        QTest::newRow("no date binds a null date") << "Misc/B7" << QStringList{"NM"} << QStringList{"NM"};
        QTest::newRow("NULL result: one empty entry") << "24-05-2024/C5" << QStringList{""} << QStringList{""};
    }
    void coloursFromTheDatabase()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, colours);
        QFETCH(QStringList, names);
        KR_REQUIRE_DB();
        // The schema setup runs on the first row only. The process id in the name keeps concurrent
        // runs apart.
        if (var_Schema.isEmpty()) {
            var_Schema = QStringLiteral("kr_tst_orderdata_%1").arg(QCoreApplication::applicationPid());
            QString error;
            QVERIFY2(KR_TestDb::open(QStringLiteral("admin"), QString(), &error).isOpen(), qPrintable(error));
            QVERIFY(exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(var_Schema)));
            QVERIFY(exec(QStringLiteral("CREATE DATABASE %1").arg(var_Schema)));
            QVERIFY(exec(QStringLiteral("CREATE TABLE %1.fixture (manifest DATE NULL, `order` VARCHAR(64), "
                                        "colours TEXT NULL)")
                             .arg(var_Schema)));
            QVERIFY(exec(QStringLiteral("INSERT INTO %1.fixture VALUES ('2024-05-24', 'A123', 'W1|B2|W1||'), "
                                        "(NULL, 'B7', 'NM'), ('2024-05-24', 'C5', NULL)")
                             .arg(var_Schema)));
            QVERIFY(exec(QStringLiteral("CREATE FUNCTION %1.func_GetOrderData_MinixColour(p_manifest DATE, "
                                        "p_order VARCHAR(64)) RETURNS TEXT READS SQL DATA RETURN (SELECT colours "
                                        "FROM %1.fixture WHERE manifest <=> p_manifest AND `order` = p_order)")
                             .arg(var_Schema)));
            // The stock's names of the order system's colours, the first by id.
            QVERIFY(exec(QStringLiteral("CREATE TABLE %1.colours (id INT PRIMARY KEY, minix VARCHAR(50), "
                                        "name VARCHAR(50))")
                             .arg(var_Schema)));
            QVERIFY(exec(QStringLiteral("INSERT INTO %1.colours VALUES (3, 'W1', 'Snow'), (1, 'w1', 'Arctic White'), "
                                        "(2, 'NERO', 'Nero Black')")
                             .arg(var_Schema)));
            // The database's own mapping of MINIX texts to stock names.
            const QString routine = migrationRoutine(QStringLiteral("0009_manifest_minix_colours.sql"),
                                                     QStringLiteral("CREATE FUNCTION func_minix_colours"));
            QVERIFY(!routine.isEmpty());
            // The routine is qualified with the schema, because the admin connection was opened
            // without a database.
            QVERIFY(exec(QString(routine).replace(QStringLiteral("FUNCTION func_minix_colours"),
                                                  QStringLiteral("FUNCTION %1.func_minix_colours").arg(var_Schema))));
        }
        // Points the code under test at the test schema.
        TQuenlow_NS::var_DatabaseName = var_Schema;
        // Removing the own connection makes the instance set it up again from the freshly opened
        // main connection.
        removeConnection(kOwn);
        QString error;
        QVERIFY2(KR_TestDb::open(kMain, var_Schema, &error).isOpen(), qPrintable(error));
        KR_OrderData data;
        data.func_SetOrderFolder(folder(path));
        QCOMPARE(data.var_MinixColours, colours);
        QCOMPARE(data.var_OrderColours, names);
        QVERIFY(var_Boxes.isEmpty());
        // After loading, the own connection is not left open.
        QVERIFY(!QSqlDatabase::database(kOwn, false).isOpen());
    }

    // Order B opened with the database out of reach after order A shows no
    // colours, and the failure is shown in a box above the page the order
    // is opened on.
    void unreachableDatabaseLeavesNoColours()
    {
        KR_REQUIRE_DB();
        QVERIFY(!var_Schema.isEmpty());
        TQuenlow_NS::var_DatabaseName = var_Schema;
        removeConnection(kOwn);
        QString error;
        QVERIFY2(KR_TestDb::open(kMain, var_Schema, &error).isOpen(), qPrintable(error));
        // As the order page holds it, in the program's window.
        QMainWindow window;
        auto* page = new QWidget(&window);
        window.setCentralWidget(page);
        window.show();
        // Parented to the page so the failure box can be checked to sit above it.
        KR_OrderData data(page);
        data.func_SetOrderFolder(folder(QStringLiteral("24-05-2024/A123")));
        QCOMPARE(data.var_MinixColours, (QStringList{"W1", "B2", ""}));

        removeConnection(kOwn);
        // Both connections are replaced, so the next load has to set up its connection from the
        // unreachable main one.
        unreachableMain();
        {
            // Boxes shown in this scope go to the watch, not to var_Boxes; the watch is handed the
            // call that puts the var_Boxes recorder back.
            KR_BoxWatch boxes([this]() { KR_BoxRecorder::recordBoxes(&var_Boxes, &var_Answer); });
            data.func_SetOrderFolder(folder(QStringLiteral("Misc/B7")));
            QCOMPARE(boxes.shown.size(), 1);
            QCOMPARE(boxes.shown.first().title, QStringLiteral("Order Data Fail"));
            QVERIFY(!boxes.shown.first().text.isEmpty());
            QCOMPARE(boxes.shown.first().parent.data(), page);
        }
        // The colours of A123 are cleared, not kept, when loading B7 fails.
        QVERIFY(data.var_OrderColours.isEmpty());
        QVERIFY(data.var_MinixColours.isEmpty());
        QVERIFY(var_Boxes.isEmpty());
        // Removes the unreachable main connection so later tests open a working one.
        removeConnection(kMain);
    }

    // The instance removes the shared connection when it ends; another
    // instance clones it again when it loads.
    void sharedConnectionIsClonedAgain()
    {
        KR_REQUIRE_DB();
        QVERIFY(!var_Schema.isEmpty());
        TQuenlow_NS::var_DatabaseName = var_Schema;
        QString error;
        QVERIFY2(KR_TestDb::open(kMain, var_Schema, &error).isOpen(), qPrintable(error));
        KR_OrderData screen;
        {
            KR_OrderData shortLived;
            // Creating an instance is enough to make the own connection exist.
            QVERIFY(QSqlDatabase::contains(kOwn));
        }
        // The connection is gone even though screen is still alive.
        QVERIFY(!QSqlDatabase::contains(kOwn));
        screen.func_SetOrderFolder(folder(QStringLiteral("Misc/B7")));
        // Loading in the surviving instance sets the connection up again and reads B7's colour.
        QCOMPARE(screen.var_OrderColours, QStringList{"NM"});
        QVERIFY(var_Boxes.isEmpty());
    }
};

// Creates the application and runs the private slots in declaration order, which the database
// tests rely on.
QTEST_MAIN(tst_KR_OrderData)
#include "tst_KR_OrderData.moc"
