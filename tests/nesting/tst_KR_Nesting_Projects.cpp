// The drawing analysis of the nesting lists, the sorting of the CAM
// program's machining projects and the 4-axes list watcher.

#include "KR_NestingFixture.h"

#include "KR_MessageBox.h"
#include "KR_Nesting_4AxesList.h"
#include "KR_Nesting_Analysis.h"
#include "KR_Nesting_Est.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace KR_NestingFixture;

namespace
{
// This is the manifest date used for every part in these tests.
const QDate var_Date(2024, 3, 5);

// Boxes installs a message box handler that records each box as "title|text" and answers Ok. The
// destructor removes the handler again. The lambda captures this, so the Boxes object must stay
// where it was built.
struct Boxes
{
    Boxes()
    {
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes.append(pTitle + QLatin1Char('|') + pText);
            return QMessageBox::Ok;
        });
    }
    ~Boxes() { KR_MessageBox::func_SetHandler(nullptr); }
    QStringList var_Boxes;
};

int route(const QAbstractItemModel& pModel, int pRow, int pColumn)
{
    return pModel.index(pRow, pColumn).data(Qt::UserRole).toInt();
}

// A write at UserRole + 6 is what route() later reads at Qt::UserRole. promote() shows this for
// the rows it leaves alone.
void setRoute(KR_Model_Nesting& pModel, int pRow, int pRoute)
{
    pModel.setData(pModel.index(pRow, KR_Model_Nesting::COL_PATH), pRoute, Qt::UserRole + 6);
}

QStringList entries(const QString& pFolder)
{
    // Only plain files are listed, sorted by name, so folder contents compare as stable lists.
    return QDir(pFolder).entryList(QDir::Files, QDir::Name);
}

// Replaces the file by renaming another one over it, as editors and the CAM
// program save.
bool replaceByRename(const QString& pPath, const QByteArray& pData)
{
    // The data is written to a ".new" file and then renamed over the target. The original file is
    // therefore replaced in a single step instead of being rewritten in place. The result is false
    // if either the write or the rename fails.
    const QString temporary = pPath + QStringLiteral(".new");
    return func_WriteFile(temporary, pData)
           && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(pPath).constData()) == 0;
}
} // namespace

class tst_KR_Nesting_Projects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KR_DxfPartFixture::func_SetLayerLists();
        func_FillNestingRoutes();
        // QByteArrayList is registered so that QSignalSpy can record the argument of
        // signal_4AxesPartList.
        qRegisterMetaType<QByteArrayList>("QByteArrayList");
    }
    void cleanup()
    {
        // Drawings that a test released are destroyed before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void routes_data()
    {
        QTest::addColumn<bool>("cnc");
        QTest::addColumn<bool>("water");
        QTest::addColumn<int>("expected");
        // A drawing with both layers gets route 2, the same as one with only the CNC layer, so the
        // CNC layer takes precedence. A waterjet layer alone gives 1, and no machining layer gives
        // 8.
        QTest::newRow("CNC-only and waterjet layers") << true << true << 2;
        QTest::newRow("CNC-only layer") << true << false << 2;
        QTest::newRow("waterjet layer") << false << true << 1;
        QTest::newRow("no machining layer: backup") << false << false << 8;
    }
    void routes()
    {
        QFETCH(bool, cnc);
        QFETCH(bool, water);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("part.dxf");
        QVERIFY(func_WriteFile(path, func_PartDrawing(cnc, water)));
        KR_Model_Nesting nesting(nullptr);
        KR_Model_StockProducts stock(nullptr);
        // One production part and one stock part share the same drawing.
        func_AddPart(nesting, var_Date, "1", "A", "Worktop", "Q1", 1, path, {}, false);
        func_AddStock(stock, "WT", "600", "Q1", 1, path, {}, false);
        // Flags of an earlier run are cleared by the new route.
        nesting.item(0, KR_Model_Nesting::COL_STATUS)->setData(2, Qt::UserRole + 5);
        QSortFilterProxyModel* proxy = nesting.var_Proxies.value(0);
        // Both parts count as unanalysed: one is in the proxy and one is in the stock model.
        QCOMPARE(KR_Nesting_Analysis::func_CountNotAnalizedParts(proxy, &stock), 2);
        QList<int> progress;
        // An empty result means no drawing was missed. The progress callback fires once, with 1,
        // for the single production part.
        QCOMPARE(KR_Nesting_Analysis::func_AnalizeProductionParts(true, &nesting, proxy,
                                                                  [&progress](int pValue) { progress << pValue; }),
                 QStringList());
        QCOMPARE(KR_Nesting_Analysis::func_AnalizeStockParts(true, &stock), QStringList());
        QCOMPARE(route(nesting, 0, KR_Model_Nesting::COL_PATH), expected);
        QCOMPARE(route(stock, 0, KR_Model_StockProducts::COL_PATH), expected);
        QCOMPARE(nesting.item(0, KR_Model_Nesting::COL_STATUS)->data(Qt::UserRole + 5).toInt(), 0);
        QCOMPARE(progress, QList<int>{1});
        // After the analysis nothing is left unanalysed. The analysed count covers only the
        // proxy's one part.
        QCOMPARE(KR_Nesting_Analysis::func_CountNotAnalizedParts(proxy, &stock), 0);
        QCOMPARE(KR_Nesting_Analysis::func_CountAnalizedParts(proxy), 1);
        // The drawing stays loaded for the export, fitted to the slab (none here).
        QVERIFY(nesting.func_GetMetaData(0).drawing);
    }

    void onlyUnrouted()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("part.dxf");
        QVERIFY(func_WriteFile(path, func_PartDrawing(true, false)));
        KR_Model_Nesting nesting(nullptr);
        func_AddPart(nesting, var_Date, "1", "A", "Worktop", "Q1", 1, path, {}, false);
        func_AddPart(nesting, var_Date, "1", "B", "Worktop", "Q1", 1, path, {}, false);
        // A route chosen by hand on A.
        nesting.setData(nesting.index(0, KR_Model_Nesting::COL_PATH), 1, Qt::UserRole);
        QSortFilterProxyModel* proxy = nesting.var_Proxies.value(0);
        // With false, A's route of 1, chosen by hand, is kept and its drawing is not loaded, while
        // B is analysed to route 2. With true, A is analysed again and moves to 2.
        KR_Nesting_Analysis::func_AnalizeProductionParts(false, &nesting, proxy);
        QCOMPARE(route(nesting, 0, KR_Model_Nesting::COL_PATH), 1);
        QVERIFY(!nesting.func_GetMetaData(0).drawing);
        QCOMPARE(route(nesting, 1, KR_Model_Nesting::COL_PATH), 2);
        KR_Nesting_Analysis::func_AnalizeProductionParts(true, &nesting, proxy);
        QCOMPARE(route(nesting, 0, KR_Model_Nesting::COL_PATH), 2);
    }

    // The question of the Analize action and what each answer analyses.
    void question_data()
    {
        QTest::addColumn<QList<int>>("before"); // production routes, then the stock route
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QList<int>>("after");
        const int none = QMessageBox::NoButton;
        // The before list holds the routes of production parts A and B, then the stock route. A
        // question is asked only when a production part already has a route. A routed stock part
        // alone does not cause one and is analysed again.
        QTest::newRow("first analysis: no question") << QList<int>{0, 0, 0} << none << false << QList<int>{2, 2, 2};
        // Answering No analyses only the unrouted parts, so A keeps route 1.
        QTest::newRow("one part routed, No: only the others") << QList<int>{1, 0, 0} << int(QMessageBox::No) << true
                                                             << QList<int>{1, 2, 2};
        QTest::newRow("one part routed, Yes: all") << QList<int>{1, 0, 0} << int(QMessageBox::Yes) << true
                                                  << QList<int>{2, 2, 2};
        QTest::newRow("only the stock part routed: no question") << QList<int>{0, 0, 1} << none << false
                                                                << QList<int>{2, 2, 2};
    }
    void question()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QList<int>, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("part.dxf");
        QVERIFY(func_WriteFile(path, func_PartDrawing(true, false)));
        KR_Model_Nesting nesting(nullptr);
        KR_Model_StockProducts stock(nullptr);
        func_AddPart(nesting, var_Date, "1", "A", "Worktop", "Q1", 1, path, {}, false);
        func_AddPart(nesting, var_Date, "1", "B", "Worktop", "Q1", 1, path, {}, false);
        func_AddStock(stock, "WT", "600", "Q1", 1, path, {}, false);
        // Routes chosen by hand, so that an analysis shows as route 2.
        for (int row = 0; row < 2; ++row)
            nesting.setData(nesting.index(row, KR_Model_Nesting::COL_PATH), before.at(row), Qt::UserRole);
        stock.item(0, KR_Model_StockProducts::COL_PATH)->setData(before.at(2), Qt::UserRole);
        QStringList questions;
        KR_MessageBox::func_SetHandler([&](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                           QMessageBox::StandardButtons) {
            questions << pTitle + '|' + pText;
            // The data row's answer is returned as the button pressed. Where no question is
            // expected, the answer is NoButton.
            return QMessageBox::StandardButton(answer);
        });
        // func_Run reports true when there are parts and false for empty models.
        QVERIFY(KR_Nesting_Analysis::func_Run(nullptr, &nesting, nesting.var_Proxies.value(0), &stock));
        KR_MessageBox::func_SetHandler(nullptr);
        QCOMPARE(questions, asked ? QStringList{"DXF Analyze|Do you want analyze all parts?"} : QStringList());
        const QList<int> got{route(nesting, 0, KR_Model_Nesting::COL_PATH), route(nesting, 1, KR_Model_Nesting::COL_PATH),
                             route(stock, 0, KR_Model_StockProducts::COL_PATH)};
        QCOMPARE(got, after);

        KR_Model_Nesting empty(nullptr);
        KR_Model_StockProducts emptyStock(nullptr);
        QVERIFY(!KR_Nesting_Analysis::func_Run(nullptr, &empty, empty.var_Proxies.value(0), &emptyStock));
    }

    void missedDrawings()
    {
        QTemporaryDir dir;
        Boxes boxes;
        const QString good = dir.filePath("good.dxf");
        // good.dxf has no machining layer. b.dxf and c.dxf do not exist, and folder.dxf is a
        // directory.
        QVERIFY(func_WriteFile(good, func_PartDrawing(false, false)));
        // A drawing that is there but cannot be opened.
        QVERIFY(QDir().mkpath(dir.filePath("folder.dxf")));
        KR_Model_Nesting nesting(nullptr);
        KR_Model_StockProducts stock(nullptr);
        func_AddPart(nesting, var_Date, "1", "A", "Worktop", "Q1", 1, good, {}, false);
        func_AddPart(nesting, var_Date, "1", "B", "Worktop", "Q1", 1, dir.filePath("b.dxf"), {}, false);
        func_AddPart(nesting, var_Date, "1", "C", "Worktop", "Q1", 1, dir.filePath("c.dxf"), {}, false);
        func_AddPart(nesting, var_Date, "1", "D", "Worktop", "Q1", 1, dir.filePath("folder.dxf"), {}, false);
        func_AddStock(stock, "WT", "600", "Q1", 1, dir.filePath("WT.600.dxf"), {}, false);
        const QStringList production =
            KR_Nesting_Analysis::func_AnalizeProductionParts(true, &nesting, nesting.var_Proxies.value(0));
        const QStringList stocked = KR_Nesting_Analysis::func_AnalizeStockParts(true, &stock);
        // Missed drawings are reported as bare file names, in row order.
        QCOMPARE(production, (QStringList{"b.dxf", "c.dxf", "folder.dxf"}));
        QCOMPARE(stocked, QStringList{"WT.600.dxf"});
        boxes.var_Boxes.clear();
        KR_Nesting_Analysis::func_ShowMissed(nullptr, production);
        KR_Nesting_Analysis::func_ShowMissed(nullptr, stocked);
        // An empty list shows no box, so only two boxes are recorded.
        KR_Nesting_Analysis::func_ShowMissed(nullptr, QStringList());
        QCOMPARE(boxes.var_Boxes,
                 (QStringList{"DXF Analyze|Can't Find DXF Files: 3 missed files\n\nb.dxf\nc.dxf\nfolder.dxf",
                              "DXF Analyze|Can't Find DXF Files: 1 missed files\n\nWT.600.dxf"}));
        // Missing drawings keep the part unrouted.
        QCOMPARE(route(nesting, 0, KR_Model_Nesting::COL_PATH), 8);
        QCOMPARE(route(nesting, 1, KR_Model_Nesting::COL_PATH), 0);
        QCOMPARE(route(stock, 0, KR_Model_StockProducts::COL_PATH), 0);
    }

    void sortProjects_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QStringList>("water");
        QTest::addColumn<QStringList>("cnc");
        // With MoveProjects on, route 1 and stock projects go to the waterjet folder and route 2
        // projects go to the CNC folder. 3_C, with route 4, goes to both. In both rows, 4_D, with
        // route 8, goes to Backup, and the nested folder ends up empty.
        QTest::newRow("MoveProjects on") << true << QStringList{"1_A.est", "3_C.est", "6_F.est", "WT_600.est"}
                                         << QStringList{"2_B.est", "3_C.est"};
        QTest::newRow("MoveProjects off") << false
                                          << QStringList{"1_A.est", "2_B.est", "3_C.est", "6_F.est", "WT_600.est"}
                                          << QStringList{"1_A.est", "2_B.est", "3_C.est", "6_F.est", "WT_600.est"};
    }
    void sortProjects()
    {
        QFETCH(bool, move);
        QFETCH(QStringList, water);
        QFETCH(QStringList, cnc);
        QTemporaryDir dir;
        Boxes boxes;
        const KR_Nesting_Est::Folders folders =
            KR_Nesting_Est::Folders::func_Make(dir.path(), " Nested ", "Backup", "Water", "Cnc", move);
        // An empty result from func_Check means the folder set was accepted.
        QVERIFY(folders.func_Check().isEmpty());
        for (const QString& folder : {folders.var_Nested, folders.var_Backup, folders.var_WaterJet, folders.var_CNC})
            QVERIFY(QDir().mkpath(folder));
        for (const char* name : {"1_A.est", "2_B.est", "3_C.est", "4_D.est", "6_F.est", "WT_600.est"})
            QVERIFY(func_WriteFile(folders.var_Nested + "/" + name, name));
        KR_Model_Nesting nesting(nullptr);
        KR_Model_StockProducts stock(nullptr);
        // Each entry is "order|part" with its route. E has no project file, and " 6 " has spaces
        // around its order.
        const QList<QPair<QString, int>> parts{{"1|A", 1}, {"2|B", 2}, {"3|C", 4}, {"4|D", 8}, {"5|E", 2}, {" 6 |F", 1}};
        for (const auto& part : parts) {
            const int row = func_AddPart(nesting, var_Date, part.first.section('|', 0, 0), part.first.section('|', 1),
                                         "Worktop", "Q1", 1, QString(), {}, false);
            setRoute(nesting, row, part.second);
        }
        func_AddStock(stock, "WT", "600", "Q1", 1, QString(), {}, false);
        stock.item(0, KR_Model_StockProducts::COL_PATH)->setData(1, Qt::UserRole + 6);
        QSortFilterProxyModel* proxy = nesting.var_Proxies.value(0);

        // A second run must give the same folders and flags as the first.
        for (int run = 0; run < 2; ++run) {
            KR_Nesting_Est::func_Run(nullptr, folders, &nesting, proxy, &stock);
            QCOMPARE(boxes.var_Boxes, QStringList());
            QCOMPARE(entries(folders.var_Nested), QStringList());
            QCOMPARE(entries(folders.var_WaterJet), water);
            QCOMPARE(entries(folders.var_CNC), cnc);
            QCOMPARE(entries(folders.var_Backup), QStringList{"4_D.est"});
            QString flags;
            for (int row = 0; row < proxy->rowCount(); ++row)
                flags += QString::number(proxy->index(row, KR_Model_Nesting::COL_STATUS).data(Qt::UserRole + 5).toInt());
            flags += QString::number(stock.item(0, KR_Model_StockProducts::COL_STATUS)->data(Qt::UserRole + 5).toInt());
            // E has no project; " 6 " finds 6_F.est.
            QCOMPARE(flags, QStringLiteral("2222122"));
        }

        // A part now cut on the CNC only leaves the waterjet folder.
        setRoute(nesting, 0, 2);
        // A's project has to be moved out of the waterjet folder even though the nested folder is
        // already empty. With move off, it stays in the waterjet folder.
        KR_Nesting_Est::func_Run(nullptr, folders, &nesting, proxy, &stock);
        QCOMPARE(entries(folders.var_WaterJet).contains("1_A.est"), !move);
        QVERIFY(entries(folders.var_CNC).contains("1_A.est"));
    }

    void refusedFolders_data()
    {
        QTest::addColumn<QString>("cnc");
        QTest::addColumn<QString>("box");
        // "Nested/" with a trailing slash still counts as the nested folder, and a blank " "
        // counts as an empty setting.
        QTest::newRow("CNC folder is the waterjet folder")
            << "Water" << "WaterJet Projects|The folders Nested_Parts_WaterJet and Nested_Parts_CNC are the same";
        QTest::newRow("CNC folder is the nested-parts folder")
            << "Nested/" << "WaterJet Projects|The folders Nested_Parts and Nested_Parts_CNC are the same";
        QTest::newRow("empty setting") << " " << "WaterJet Projects|The folder setting Nested_Parts_CNC is empty";
    }
    void refusedFolders()
    {
        QFETCH(QString, cnc);
        QFETCH(QString, box);
        QTemporaryDir dir;
        Boxes boxes;
        const KR_Nesting_Est::Folders folders =
            KR_Nesting_Est::Folders::func_Make(dir.path(), "Nested", "Backup", "Water", cnc, true);
        QDir().mkpath(folders.var_Nested);
        QDir().mkpath(folders.var_WaterJet);
        QVERIFY(func_WriteFile(folders.var_Nested + "/1_A.est", "a"));
        QVERIFY(func_WriteFile(folders.var_WaterJet + "/2_B.est", "b"));
        KR_Model_Nesting nesting(nullptr);
        const int row = func_AddPart(nesting, var_Date, "1", "A", "Worktop", "Q1", 1, QString(), {}, false);
        setRoute(nesting, row, 2);
        // A refused run moves no file and leaves the status flag at 0. It also accepts a null
        // stock model.
        KR_Nesting_Est::func_Run(nullptr, folders, &nesting, nesting.var_Proxies.value(0), nullptr);
        QCOMPARE(boxes.var_Boxes, QStringList{box});
        QCOMPARE(entries(folders.var_Nested), QStringList{"1_A.est"});
        QCOMPARE(entries(folders.var_WaterJet), QStringList{"2_B.est"});
        QCOMPARE(nesting.item(0, KR_Model_Nesting::COL_STATUS)->data(Qt::UserRole + 5).toInt(), 0);
    }

    void unanalysedRefused()
    {
        QTemporaryDir dir;
        Boxes boxes;
        const KR_Nesting_Est::Folders folders =
            KR_Nesting_Est::Folders::func_Make(dir.path(), "Nested", "Backup", "Water", "Cnc", true);
        QDir().mkpath(folders.var_CNC);
        QVERIFY(func_WriteFile(folders.var_CNC + "/1_A.est", "a"));
        KR_Model_Nesting nesting(nullptr);
        func_AddPart(nesting, var_Date, "1", "A", "Worktop", "Q1", 1, QString(), {}, false);
        // A part whose route was never set blocks the run, and the CNC folder is left as it was.
        KR_Nesting_Est::func_Run(nullptr, folders, &nesting, nesting.var_Proxies.value(0), nullptr);
        QCOMPARE(boxes.var_Boxes, QStringList{"WaterJet Projects|You have non analized parts"});
        QCOMPARE(entries(folders.var_CNC), QStringList{"1_A.est"});
    }

    void listKeys()
    {
        const QByteArray lf("12_A\n12_B\n12_A\n");
        const QByteArray crlf("12_A\r\n12_B\r\n12_A\r\n\r\n");
        // Keys come out without duplicates, in order of first appearance, and without trailing
        // "\r". trimmed() drops the final line breaks, so no empty key appears. LF and CRLF input
        // give the same keys.
        QCOMPARE(KR_Nesting_4AxesList::func_Keys(crlf.trimmed().split('\n')), (QStringList{"12_A", "12_B"}));
        QCOMPARE(KR_Nesting_4AxesList::func_Keys(crlf.trimmed().split('\n')),
                 KR_Nesting_4AxesList::func_Keys(lf.trimmed().split('\n')));
    }

    void promote()
    {
        KR_Model_Nesting nesting(nullptr);
        const QList<int> routes{1, 2, 4, 6, 8, 2};
        for (int i = 0; i < routes.size(); ++i) {
            func_AddPart(nesting, var_Date, "12", QString(QChar('A' + i)), "Worktop", "Q1", 1, QString(), {}, false);
            setRoute(nesting, i, routes.at(i));
        }
        // The last part is not listed; "WT_600" names a stock part.
        const int listed = KR_Nesting_4AxesList::func_Apply(
            &nesting, nesting.var_Proxies.value(0), QByteArray("12_A\r\n12_B\r\n12_C\r\n12_D\r\n12_E\r\nWT_600").split('\n'));
        // Five listed lines match parts; WT_600 matches no nesting row and is not counted.
        QCOMPARE(listed, 5);
        QList<int> got;
        for (int row = 0; row < nesting.rowCount(); ++row)
            got << route(nesting, row, KR_Model_Nesting::COL_PATH);
        // For the listed parts, routes go 1 to 1, 2 to 3, 4 to 5, 6 to 7 and 8 to 8. F is not
        // listed and keeps 2.
        QCOMPARE(got, (QList<int>{1, 3, 5, 7, 8, 2}));
    }

    void watcher()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("Projects");
        const QString file = folder + "/4axes.txt";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(func_WriteFile(file, "1_A\r\n"));
        KR_Nesting_4AxesList list;
        QSignalSpy spy(&list, &KR_Nesting_4AxesList::signal_4AxesPartList);
        // The list file itself is watched from the start.
        list.func_SetPaths(folder, file);
        QCOMPARE(list.func_Watcher()->files(), QStringList{file});

        // Rewritten by rename, twice: the watcher is given the new file each time.
        for (const QByteArray& content : {QByteArray("2_B\r\n"), QByteArray("3_C\n4_D\n")}) {
            spy.clear();
            QVERIFY(replaceByRename(file, content));
            // Watcher events are asynchronous, so the test waits up to ten seconds for the signal.
            // The keys then match the new content, and the file is watched again.
            QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), 10000);
            QCOMPARE(KR_Nesting_4AxesList::func_Keys(spy.last().at(0).value<QByteArrayList>()),
                     KR_Nesting_4AxesList::func_Keys(content.trimmed().split('\n')));
            QTRY_COMPARE_WITH_TIMEOUT(list.func_Watcher()->files(), QStringList{file}, 10000);
        }

        // Deleted: the folder is watched until the list comes back.
        QVERIFY(QFile::remove(file));
        // After the file is deleted, the folder is watched in its place. Writing the file again
        // emits its lines and switches the watch back to the file alone.
        QTRY_COMPARE_WITH_TIMEOUT(list.func_Watcher()->directories(), QStringList{folder}, 10000);
        QVERIFY(list.func_Watcher()->files().isEmpty());
        spy.clear();
        QVERIFY(func_WriteFile(file, "5_E\r\n"));
        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), 10000);
        QCOMPARE(KR_Nesting_4AxesList::func_Keys(spy.last().at(0).value<QByteArrayList>()), QStringList{"5_E"});
        QCOMPARE(list.func_Watcher()->files(), QStringList{file});
        QVERIFY(list.func_Watcher()->directories().isEmpty());
    }
};

// QTEST_MAIN creates the application object and runs the private slots in order, calling cleanup
// after each one.
QTEST_MAIN(tst_KR_Nesting_Projects)
#include "tst_KR_Nesting_Projects.moc"
