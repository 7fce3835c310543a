// The nesting page's Analize, Create CSV and EST actions and its 4-axes list,
// headless without a server: the page's lists are filled directly.

#include "KR_NestingFixture.h"

#include "KR_MessageBox.h"
#include "Mode_Nesting.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace KR_NestingFixture;

// Drives the page headless: parts go straight into its list, message boxes go to a recording
// handler, and the settings are registered with KR_Static for the duration of each test.
class tst_Mode_Nesting_Export : public QObject
{
    Q_OBJECT

    // The module's local nesting folders under pData, named in pIni, which
    // the module reads from here on; the 4-axes list names part 1_B; a part's
    // drawing at pDrawing.
    void makeFolders(const QString& pData, QSettings* pIni, const QString& pDrawing)
    {
        // Each pair maps an ini key under MODE_NESTING/Folder/Local to a subfolder name, which is
        // created under pData.
        const QList<QPair<QString, QString>> folders{{"Sessions", "Sessions"},
                                                     {"Nesting_Projects", "Projects"},
                                                     {"Nested_Parts", "Nested"},
                                                     {"Nested_Parts_Backup", "Backup"},
                                                     {"Nested_Parts_WaterJet", "Water"},
                                                     {"Nested_Parts_CNC", "Cnc"}};
        pIni->setValue("MODE_NESTING/Folder/Local/NestingData", pData);
        for (const auto& folder : folders) {
            pIni->setValue("MODE_NESTING/Folder/Local/" + folder.first, folder.second);
            QVERIFY(QDir().mkpath(pData + "/" + folder.second));
        }
        // The page finds the ini through KR_Static under the module's name. Each test removes the
        // entry at its end, because the QSettings lives on that test's stack.
        KR_Static::var_Settings.insert(QString::fromLatin1(TQuenlow_NS::var_ModuleName), pIni);
        // The file name matches the 4AxesProgram_FileName setting from initTestCase. Only 1_B is
        // listed.
        QVERIFY(func_WriteFile(pData + "/Projects/4Axes.txt", "1_B\r\n"));
        // Both parts use this one drawing.
        QVERIFY(func_WriteFile(pDrawing, func_PartDrawing(true, false)));
    }

private slots:
    void initTestCase()
    {
        KR_DxfPartFixture::func_SetLayerLists();
        func_FillNestingRoutes();
        // The ";" separators and MoveProjects hold for every test in this fixture.
        func_SetSetting("NESTING/IMPORT_CSV/Separator", ";");
        func_SetSetting("ORDER/CSV/Separator", ";");
        func_SetSetting("NESTING/EASYSTONE/4AxesProgram_FileName", "4Axes.txt");
        func_SetSetting("NESTING/NESTED_PARTS/MoveProjects", "true");
    }

    void exportRoad()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath("NestingData");
        QSettings ini(dir.filePath("module.ini"), QSettings::IniFormat);
        const QString drawing = dir.filePath("part.dxf");
        makeFolders(data, &ini, drawing);
        // A QVERIFY failing inside makeFolders only returns from the helper, so the test checks
        // here and stops.
        if (QTest::currentTestFailed())
            return;

        QStringList boxes;
        // Records each box as "title|text" and answers Ok, so no box blocks the run.
        KR_MessageBox::func_SetHandler([&boxes](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                                QMessageBox::StandardButtons) {
            boxes << pTitle + '|' + pText;
            return QMessageBox::Ok;
        });
        {
            // In a window, whose status bar tells what each step wrote.
            QMainWindow window;
            // Declared after the window, so it is destroyed first, at the end of this scope.
            Mode_Nesting page(nullptr);
            window.setCentralWidget(&page);
            page.func_InicializeMode();
            // Initialisation must leave a session path.
            QVERIFY(!page.func_SessionPath().isEmpty());
            QSignalSpy analysed(&page, &Mode_Nesting::signal_ActionActive_ANALIZE);
            QSignalSpy exported(&page, &Mode_Nesting::signal_ActionActive_CSV);
            QSignalSpy sorted(&page, &Mode_Nesting::signal_ActionActive_EST);
            KR_Model_Nesting& nesting = *page.var_Model_Nesting;
            const QDate date(2024, 3, 5);
            func_AddPart(nesting, date, "1", "A", QString(), "Q1", 1, drawing, QVariantList{"1", "A"}, false);
            func_AddPart(nesting, date, "1", "B", QString(), "Q1", 2, drawing, QVariantList{"1", "B"}, false);
            QCOMPARE(page.func_CountNotAnalizedParts(), 2);
            // A refused EST does not open the next step.
            page.slot_TriggeredAction_EST();
            QCOMPARE(sorted.count(), 0);
            QCOMPARE(boxes, QStringList{"WaterJet Projects|You have non analized parts"});
            boxes.clear();

            page.slot_TriggeredAction_Analize();
            QCOMPARE(analysed.count(), 1);
            QCOMPARE(page.func_CountNotAnalizedParts(), 0);
            // The 4-axes list arrives queued, after the analysis.
            const auto routeOf = [&nesting](const QString& pPart) {
                for (int row = 0; row < nesting.rowCount(); ++row) {
                    if (nesting.item(row, KR_Model_Nesting::COL_PART)->data(Qt::UserRole).toString() == pPart)
                        return nesting.item(row, KR_Model_Nesting::COL_PATH)->data(Qt::UserRole).toInt();
                }
                return -1;
            };
            QCOMPARE(routeOf("A"), 2);
            // A has its value 2 at once. B, listed in 4Axes.txt, reaches 3 only once the queued
            // list arrives, so the check polls for up to 10 s.
            QTRY_COMPARE_WITH_TIMEOUT(routeOf("B"), 3, 10000);

            page.slot_TriggeredAction_CreateCSV();
            QCOMPARE(exported.count(), 1);
            const QString session = page.func_SessionPath();
            // Exactly one import CSV is written into the session. Drawings go under the date
            // (dd-MM-yyyy, so 2024-03-05 gives 05-03-2024) and then the order folder.
            const QStringList lists = QDir(session).entryList({"NestingImport_*.csv"}, QDir::Files);
            QCOMPARE(lists.size(), 1);
            QVERIFY(QFileInfo::exists(session + "/05-03-2024/1/1_A.dxf"));
            QVERIFY(QFileInfo::exists(session + "/05-03-2024/1/1_B.csv"));
            QCOMPARE(window.statusBar()->currentMessage(),
                     QStringLiteral("Create CSV: %1 written with 2 drawing(s) and 3 CSV file(s)")
                         .arg(QDir::toNativeSeparators(session + "/" + lists.first())));

            // These .est files in Nested are what EST sorts. Afterwards both must be in Cnc.
            QVERIFY(func_WriteFile(data + "/Nested/1_A.est", "a"));
            QVERIFY(func_WriteFile(data + "/Nested/1_B.est", "b"));
            page.slot_TriggeredAction_EST();
            QCOMPARE(sorted.count(), 1);
            QCOMPARE(QDir(data + "/Cnc").entryList(QDir::Files), (QStringList{"1_A.est", "1_B.est"}));
            QCOMPARE(window.statusBar()->currentMessage(),
                     QStringLiteral("EST: 2 of 2 part(s) sorted into the machines' project folders"));
            // No box appears for the rest of the run after the refused EST.
            QCOMPARE(boxes, QStringList());
        }
        // Reset only after the page's scope has ended, so the page never runs without the handler
        // or the settings.
        KR_MessageBox::func_SetHandler(nullptr);
        KR_Static::var_Settings.remove(QString::fromLatin1(TQuenlow_NS::var_ModuleName));
    }

    // The window's status bar says what the page's last step did, as the
    // user runs the steps from the toolbar (steps: the actions triggered in
    // turn; "session gone": the session folder is removed): a good step says
    // its own message (says: how it starts, empty for none); a step refused
    // after a good one leaves no message of the good one, not even behind
    // its box (boxes: each box's title and text with the bar's message while
    // it shows); Clear Nesting leaves the bar empty.
    void stepMessages_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QStringList>("boxes");
        const QStringList csv{"Manifest_Action_Analize", "Manifest_Action_CSV"};
        const QString sorted = QStringLiteral("EST: 2 of 2 part(s) sorted into the machines' project folders");
        QTest::newRow("a good Create CSV") << csv << QStringLiteral("Create CSV: ") << QStringList();
        QTest::newRow("a good EST after it") << csv + QStringList{"Manifest_Action_EST"} << sorted << QStringList();
        // "session gone" removes the folder, so the next Create CSV is refused. The empty third
        // field means the bar was already empty while the box showed.
        QTest::newRow("Create CSV refused after a good one")
            << csv + QStringList{"session gone", "Manifest_Action_CSV"} << QString()
            << QStringList{"NESTING - Create import CSV|The session folder isn't created|"};
        QTest::newRow("Clear Nesting after EST")
            << csv + QStringList{"Manifest_Action_EST", "Manifest_Action_Clear"} << QString() << QStringList();
    }
    void stepMessages()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, says);
        QFETCH(QStringList, boxes);
        QTemporaryDir dir;
        const QString data = dir.filePath("NestingData");
        QSettings ini(dir.filePath("module.ini"), QSettings::IniFormat);
        const QString drawing = dir.filePath("part.dxf");
        makeFolders(data, &ini, drawing);
        if (QTest::currentTestFailed())
            return;
        // Written before the steps, so any EST step has two files to sort.
        QVERIFY(func_WriteFile(data + "/Nested/1_A.est", "a"));
        QVERIFY(func_WriteFile(data + "/Nested/1_B.est", "b"));
        QMainWindow window;
        QStringList shown;
        KR_MessageBox::func_SetHandler([&](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                           QMessageBox::StandardButtons) {
            shown << pTitle + '|' + pText + '|' + window.statusBar()->currentMessage();
            return QMessageBox::Ok;
        });
        {
            Mode_Nesting page(nullptr);
            window.setCentralWidget(&page);
            page.func_InicializeMode();
            // Loaded as the page loads its parts: the steps open on them.
            const QDate date(2024, 3, 5);
            page.var_Model_Nesting->func_BeginUpdate();
            func_AddPart(*page.var_Model_Nesting, date, "1", "A", QString(), "Q1", 1, drawing, QVariantList{"1", "A"}, false);
            func_AddPart(*page.var_Model_Nesting, date, "1", "B", QString(), "Q1", 2, drawing, QVariantList{"1", "B"}, false);
            page.var_Model_Nesting->func_EndUpdate();
            for (const QString& step : steps) {
                // A pseudo-step, not an action name: it deletes the session folder and moves on.
                if (step == QLatin1String("session gone")) {
                    QVERIFY(QDir(page.func_SessionPath()).removeRecursively());
                    continue;
                }
                QAction* action = page.func_GetAction(step);
                // Each named action must exist and be enabled, and the step's name appears in the
                // failure.
                QVERIFY2(action && action->isEnabled(), qPrintable(step));
                action->trigger();
                if (step == QLatin1String("Manifest_Action_Analize")) {
                    // The 4-axes list arrives queued, after the analysis.
                    const auto routeOfB = [&page]() {
                        // Row 1 is part B, because B was added second.
                        return page.var_Model_Nesting->item(1, KR_Model_Nesting::COL_PATH)->data(Qt::UserRole).toInt();
                    };
                    QTRY_COMPARE_WITH_TIMEOUT(routeOfB(), 3, 10000);
                }
            }
            QCOMPARE(shown, boxes);
            const QString message = window.statusBar()->currentMessage();
            // An empty "says" requires an empty bar. Otherwise only the prefix is compared, since
            // the Create CSV message ends in a temporary path.
            if (says.isEmpty())
                QCOMPARE(message, QString());
            else
                QVERIFY2(message.startsWith(says), qPrintable(message));
            // Takes the page back out of the window before the stack page is destroyed at the end
            // of this scope.
            window.takeCentralWidget();
        }
        KR_MessageBox::func_SetHandler(nullptr);
        KR_Static::var_Settings.remove(QString::fromLatin1(TQuenlow_NS::var_ModuleName));
    }
};

// Generates main() to run this fixture.
QTEST_MAIN(tst_Mode_Nesting_Export)
#include "tst_Mode_Nesting_Export.moc"
