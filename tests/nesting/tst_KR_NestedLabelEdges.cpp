// The part labels of the nested slabs: edge data in both label forms, the
// route text, and the page's ZPL step over both lists, headless.

#include "KR_NestingFixture.h"

#include "KR_MessageBox.h"
#include "KR_NestedLabelEdges.h"
#include "Mode_Nesting.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace KR_NestingFixture;

// Checks the edge readers of KR_NestedLabelEdges through data rows and the Mode_Nesting ZPL action
// end to end. A temporary INI, standing-program folders and a message box handler replace the
// interactive parts, and the handler and the settings entry are removed at the end of zplStep.
class tst_KR_NestedLabelEdges : public QObject
{
    Q_OBJECT

    static QStringList sides(const QStringList& pLines)
    {
        // The map is keyed by side. Reading it through func_SideKeys turns it into a fixed
        // four-item list in key order, with "" for a side that was never set. The zplStep rows,
        // where [SideAB] lands first and [SideAD] last, show the order AB, BC, CD, AD.
        QMap<QString, QString> map;
        KR_NestedLabelEdges::func_ReadZplLines(pLines, &map);
        QStringList list;
        for (const QString& key : KR_NestedLabelEdges::func_SideKeys())
            list << map.value(key);
        return list;
    }

private slots:
    // Layer lists and nesting routes are global. They must be filled before zplStep builds its
    // page and resolves route keys.
    void initTestCase()
    {
        KR_DxfPartFixture::func_SetLayerLists();
        func_FillNestingRoutes();
    }

    void readSides_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");

        // A later [SideBC] line overrides the earlier "Note: a:b: Raw", so that side reads "Raw
        // 2". With two tags on one line, only the third place (CD) gets Mitre. Lines without a
        // tag, or not starting with ^FX_MetaData after blanks, are ignored.
        QTest::newRow("meta-data form") << QStringList{"^XA",
                                                       "^FX_MetaData [SideAB] Edge: Polish",
                                                       "^FX [TovikMetaData]",
                                                       "  ^FX_MetaData [SideBC] Note: a:b: Raw ",
                                                       "^FX_MetaData [SideAD][SideCD] : Mitre",
                                                       "^FX_MetaData no tag: x",
                                                       "^FO10,10^FD[SideAD]: not a side line^FS",
                                                       "^FX_MetaData [SideBC]: Raw 2",
                                                       "^XZ"}
                                        << QStringList{"Polish", "Raw 2", "Mitre", ""};
        // Values start after the field whose text is "D", so "outside", "before D" and the A, B
        // and C labels are skipped. From there the expectations show four rules: \& drops out,
        // text is trimmed and the last ^FD on a line wins. The ^A0N line and the indented ^FO line
        // are not taken, and a fifth value is ignored.
        QTest::newRow("side box") << QStringList{"^FO1,1^FDoutside^FS",
                                                 "^FX Side Info Box",
                                                 "^FO5,5^FDbefore D^FS",
                                                 "^FO10,10^FDA^FS",
                                                 "^FO10,20^FDB^FS",
                                                 "^FO10,30^FDC^FS",
                                                 "^FO10,40^FDD^FS",
                                                 "^FO20,10^FDPolish\\&Edge ^FS",
                                                 "^FO20,20^FD  Raw ^FS^FO1,1",
                                                 "^FO20,30^FDfirst^FD Mitre^FS",
                                                 "^A0N^FDnot a field line^FS",
                                                 " ^FO20,40^FDindented^FS",
                                                 "^FO20,50^FDCut^FS",
                                                 "^FO20,60^FDfifth^FS",
                                                 "^FX end of the box"}
                                  << QStringList{"PolishEdge", "Raw", "Mitre", "Cut"};
        // A second "Side Info Box" comment ends the first box, so "Two" is not read and only AB is
        // set.
        QTest::newRow("box ends at the next comment") << QStringList{"^FX Side Info Box", "^FO^FDD^FS", "^FO^FDOne^FS",
                                                                     "^FX Side Info Box", "^FO^FDTwo^FS"}
                                                      << QStringList{"One", "", "", ""};
        // Without the box comment, no field counts as a side.
        QTest::newRow("fields without a box") << QStringList{"^FO^FDD^FS", "^FO^FDOne^FS"}
                                              << QStringList{"", "", "", ""};
    }

    // Every row compares all four sides, so an unexpected value in any side fails the row.
    void readSides()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(sides(lines), expected);
    }

    // Files are read as text, CR LF or LF; a missing one fails and is not made.
    void readFile()
    {
        // The files go into a temporary directory, which is removed when the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath("1_A.zpl");
        // CR LF endings must not leak into the values, and the bytes are read as UTF-8.
        QVERIFY(func_WriteFile(path, "^FX Side Info Box\r\n^FO^FDD^FS\r\n^FO^FDZ\xc3\xbcrich^FS\r\n^FX\r\n"));
        QMap<QString, QString> map;
        // A single value after the "D" field goes to side AB.
        QVERIFY(KR_NestedLabelEdges::func_ReadZplMetaData(path, &map));
        QCOMPARE(map.value("AB"), QString::fromUtf8("Z\xc3\xbcrich"));
        // A missing file returns false, and the check that follows proves the reader does not
        // create it.
        QVERIFY(!KR_NestedLabelEdges::func_ReadZplMetaData(dir.filePath("none.zpl"), &map));
        QVERIFY(!QFileInfo::exists(dir.filePath("none.zpl")));
    }

    void routeText_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("polish");
        QTest::addColumn<QString>("expected");

        // Polish puts POLISH first, and FINISH always closes the route.
        QTest::newRow("polish layer") << QStringList{"JET", "CNC"} << true << "POLISH,JET,CNC,FINISH";
        // With no steps, the route is just FINISH.
        QTest::newRow("backup") << QStringList{} << false << "FINISH";
        QTest::newRow("backup with polish") << QStringList{} << true << "POLISH,FINISH";
        // Empty steps are dropped, repeats collapse and a trailing FINISH is not doubled. Step
        // text such as "CNC(4)" is kept as written.
        QTest::newRow("empty and repeated steps") << QStringList{"", "CNC(4)", "CNC(4)", "FINISH"} << false
                                                  << "CNC(4),FINISH";
    }

    void routeText()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, polish);
        QFETCH(QString, expected);
        QCOMPARE(KR_NestedLabelEdges::func_RouteText(steps, polish), expected);
    }

    // The ZPL action over the production view and the stock list.
    void zplStep()
    {
        // Everything the action touches lives in this temporary directory.
        QTemporaryDir dir;
        QSettings ini(dir.filePath("module.ini"), QSettings::IniFormat);
        ini.setValue("MODE_NESTING/Folder/Local/NestingData", dir.path());
        ini.setValue("MODE_NESTING/Folder/Local/StandingPrograms", "Standing");
        ini.setValue("MODE_NESTING/Folder/Local/Sessions", "Sessions");
        // Registered under the module name so the page finds its folders here. It is removed again
        // at the end, after the page has been destroyed.
        KR_Static::var_Settings.insert(QString::fromLatin1(TQuenlow_NS::var_ModuleName), &ini);
        // Standing programs are read per slab folder. S9, which row C names, deliberately has no
        // folder.
        const QString standing = dir.filePath("Standing");
        for (const char* slab : {"S1", "S2"})
            QVERIFY(QDir().mkpath(standing + "/" + slab));
        QVERIFY(QDir().mkpath(dir.filePath("Sessions")));
        // meta sets AB to m1 and AD to m4; box sets AB to b1 and BC to b2. File names pair the
        // row's "1" or the stock "G" with the part letter.
        const QByteArray meta = "^FX [TovikMetaData]\n^FX_MetaData [SideAB]: m1\n^FX_MetaData [SideAD]: m4\n";
        const QByteArray box = "^FX Side Info Box\n^FO^FDD^FS\n^FO^FDb1^FS\n^FO^FDb2^FS\n";
        QVERIFY(func_WriteFile(standing + "/S1/1_A.zpl", meta));
        QVERIFY(func_WriteFile(standing + "/S2/1_A.zpl", box));
        QVERIFY(func_WriteFile(standing + "/S1/1_C.zpl", meta));
        QVERIFY(func_WriteFile(standing + "/S1/1_E.zpl", box));
        QVERIFY(func_WriteFile(standing + "/S2/G_P.zpl", meta));
        // Only edge AB lies on the POLISH layer. Row E uses this drawing, and its expected route
        // begins with POLISH.
        const QString drawing = dir.filePath("polish.dxf");
        // A part whose edge AB is polished.
        QVERIFY(func_WriteFile(drawing, KR_DxfPartFixture::func_Drawing(
                                            {}, KR_DxfTest::func_Line(0, 0, 1000, 0, "POLISH")
                                                    + KR_DxfTest::func_Line(1000, 0, 1000, 600, "OUTLINE")
                                                    + KR_DxfTest::func_Line(1000, 600, 0, 600, "OUTLINE")
                                                    + KR_DxfTest::func_Line(0, 600, 0, 0, "OUTLINE"))));

        QStringList boxes;
        // Every box is recorded as "title|text" and answered Ok, so nothing modal opens in a
        // headless run.
        KR_MessageBox::func_SetHandler([&boxes](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                                QMessageBox::StandardButtons) {
            boxes << pTitle + '|' + pText;
            return QMessageBox::Ok;
        });
        {
            // The page lives in an inner scope so it is destroyed before the handler and the
            // settings entry are removed.
            Mode_Nesting page(nullptr);
            page.func_InicializeMode();
            QSignalSpy done(&page, &Mode_Nesting::signal_ActionActive_ZPL);
            KR_Model_Nesting& nesting = *page.var_Model_Nesting;
            KR_Model_StockProducts& stock = *page.var_Model_StockProducts;
            // Builds the slab map stored in UserRole+9 of the status cell, one entry per slab id.
            const auto slabs = [](const QStringList& pIds) {
                QVariantMap map;
                for (const QString& id : pIds)
                    map.insert(id, "1,2,0");
                return map;
            };
            // part, route key, SLAB flag, slab ids, drawing
            struct Row
            {
                QString part;
                int route;
                int slabFlag;
                QStringList slabs;
                QString drawing;
            };
            // Route keys 4, 2, 8 and 1 pick routes from func_FillNestingRoutes, and the expected
            // route texts show which. D has slab flag 1 and no slabs, C names the missing S9, and
            // E carries the polish drawing.
            const QList<Row> rows{{"A", 4, 2, {"S1", "S2"}, {}},  {"B", 2, 2, {"S1"}, {}},
                                  {"C", 2, 2, {"S1", "S9"}, {}}, {"D", 2, 1, {}, {}},
                                  {"E", 2, 2, {"S1"}, drawing},  {"F", 8, 2, {"S1"}, {}}};
            for (const Row& row : rows) {
                const int r = func_AddPart(nesting, QDate(2024, 3, 5), "1", row.part, QString(), "Q1", 1, row.drawing,
                                           {}, !row.drawing.isEmpty());
                nesting.item(r, KR_Model_Nesting::COL_PATH)->setData(row.route, Qt::UserRole);
                nesting.item(r, KR_Model_Nesting::COL_STATUS)->setData(row.slabFlag, Qt::UserRole + 7);
                nesting.item(r, KR_Model_Nesting::COL_STATUS)->setData(slabs(row.slabs), Qt::UserRole + 9);
            }
            // Written after the rows are added but before the action runs, so F's label is found
            // when the action reads it.
            QVERIFY(func_WriteFile(standing + "/S1/1_F.zpl", box));
            const int s = func_AddStock(stock, "G", "P", "Q1", 1, QString(), {}, false);
            // The stock row gets route key 1, which the expected "JET,FINISH" reflects.
            stock.item(s, KR_Model_StockProducts::COL_PATH)->setData(1, Qt::UserRole);
            stock.item(s, KR_Model_StockProducts::COL_STATUS)->setData(2, Qt::UserRole + 7);
            stock.item(s, KR_Model_StockProducts::COL_STATUS)->setData(slabs({"S2"}), Qt::UserRole + 9);

            // Reads one data role of a production cell for the checks below.
            const auto cell = [&nesting](int pRow, int pColumn, int pRole) {
                return nesting.item(pRow, pColumn)->data(pRole);
            };

            // Refusals leave every row as it was and do not open Save DBase.
            nesting.item(0, KR_Model_Nesting::COL_PATH)->setData(0, Qt::UserRole);
            // Route key 0 on row A makes the action refuse with "non analized parts".
            page.slot_TriggeredAction_ZPL();
            nesting.item(0, KR_Model_Nesting::COL_PATH)->setData(4, Qt::UserRole);
            // Slab flag 3 on the stock row gives the second refusal, "parts without assigned
            // slab".
            stock.item(s, KR_Model_StockProducts::COL_STATUS)->setData(3, Qt::UserRole + 7);
            page.slot_TriggeredAction_ZPL();
            QCOMPARE(boxes, (QStringList{"ZPL|You have non analized parts", "ZPL|You have parts without assigned slab"}));
            QCOMPARE(done.count(), 0);
            // After both refusals, row A's ZPL flag in UserRole+6 still reads 3, and the page is
            // enabled again.
            QCOMPARE(cell(0, KR_Model_Nesting::COL_STATUS, Qt::UserRole + 6).toInt(), 3);
            QVERIFY(page.isEnabled());

            boxes.clear();
            // Puts back the stock row's slab flag and slab map so the third run passes both
            // checks.
            stock.item(s, KR_Model_StockProducts::COL_STATUS)->setData(2, Qt::UserRole + 7);
            stock.item(s, KR_Model_StockProducts::COL_STATUS)->setData(slabs({"S2"}), Qt::UserRole + 9);
            // This run shows no box and emits signal_ActionActive_ZPL once.
            page.slot_TriggeredAction_ZPL();
            QCOMPARE(boxes, QStringList());
            QCOMPARE(done.count(), 1);

            // part -> ZPL flag, route text, edge data
            const QList<QVariantList> expected{
                {"A", 2, "JET,CNC,FINISH", QStringList{"b1", "b2", "", ""}},
                {"B", 1, "", QStringList{}},
                {"C", 1, "CNC,FINISH", QStringList{"m1", "", "", "m4"}},
                {"D", 1, "", QStringList{}},
                {"E", 2, "POLISH,CNC,FINISH", QStringList{"b1", "b2", "", ""}},
                {"F", 2, "FINISH", QStringList{"b1", "b2", "", ""}},
            };
            // Rows are checked in the order they were added, A to F. Across them: flag 2 means a
            // label file was found, B and D get flag 1 with no route or edges, and C gets flag 1
            // but still has S1's metadata.
            for (int row = 0; row < expected.size(); ++row) {
                const QVariantList& want = expected.at(row);
                QCOMPARE(cell(row, KR_Model_Nesting::COL_PART, Qt::UserRole).toString(), want.at(0).toString());
                QCOMPARE(cell(row, KR_Model_Nesting::COL_STATUS, Qt::UserRole + 6).toInt(), want.at(1).toInt());
                QCOMPARE(cell(row, KR_Model_Nesting::COL_PATH, Qt::UserRole + 9).toString(), want.at(2).toString());
                QCOMPARE(cell(row, KR_Model_Nesting::COL_METADATA, Qt::UserRole + 9).toStringList(),
                         want.at(3).toStringList());
            }
            // The stock part reads S2/G_P.zpl, so it carries the metadata edges m1 and m4.
            QCOMPARE(stock.item(s, KR_Model_StockProducts::COL_STATUS)->data(Qt::UserRole + 6).toInt(), 2);
            QCOMPARE(stock.item(s, KR_Model_StockProducts::COL_PATH)->data(Qt::UserRole + 9).toString(),
                     QString("JET,FINISH"));
            QCOMPARE(stock.item(s, KR_Model_StockProducts::COL_METADATA)->data(Qt::UserRole + 9).toStringList(),
                     (QStringList{"m1", "", "", "m4"}));
        }
        // Clears the shared handler and settings entry so later tests are not affected by them.
        KR_MessageBox::func_SetHandler(nullptr);
        KR_Static::var_Settings.remove(QString::fromLatin1(TQuenlow_NS::var_ModuleName));
    }
};

QTEST_MAIN(tst_KR_NestedLabelEdges)
#include "tst_KR_NestedLabelEdges.moc"
