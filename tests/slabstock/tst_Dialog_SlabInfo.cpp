/*
 * Drives Dialog_SlabInfo against two databases: the demo plant schema opened through KR_TestDb,
 * and a throwaway schema named by var_Search that initTestCase builds and cleanupTestCase drops.
 * Tests choose between them through the global var_DatabaseName, which init resets. Message boxes
 * and label printers go through handlers set once. Each box is recorded in var_Boxes and must be
 * taken by the test, or cleanup fails. Each printer writes var_Pdf, whose page count pdfPages
 * reads. Print previews are caught by KR_Modal::when, armed before the click that opens them, and
 * a shell stub stands as the PDF viewer, recording the arguments it was started with.
 */
#include "Dialog_SlabInfo.h"
#include "Dialog_ZplPrintPreview.h"
#include "KR_Item_PrgInfo_Root.h"
#include "KR_LabelPrint.h"
#include "KR_MessageBox.h"
#include "KR_ModalHelper.h"
#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_PrgInfo.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace TQuenlow_NS;

// The slab and program information dialog against the demo plant (programs,
// layouts, labels) and against a schema of its own for the search and for
// programs shaped to show quantities and rework groups.
class tst_Dialog_SlabInfo : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Db;
    QTemporaryDir var_Dir;
    // Name of the throwaway schema. exec puts it in for every %1, and tests point var_DatabaseName
    // at it so the dialog queries fixture rows instead of the demo plant.
    const QString var_Search = QStringLiteral("tst_slabinfo");
    // "Title: text" of each message box seen since the last takeBoxes; cleanup fails on any left
    // over.
    QStringList var_Boxes;
    // The button the message-box handler answers with when the box offers it; search sets it per
    // data row, init puts it back to Yes.
    QMessageBox::StandardButton var_Answer = QMessageBox::Yes;
    // Owned here because KR_Static::var_Settings is given only the raw pointer; cleanupTestCase
    // removes that entry before this object goes.
    std::unique_ptr<QSettings> var_Ini;
    QString var_Viewer;
    // Every printer from the printer source writes here; printed deletes it first so pdfPages sees
    // only the last print.
    QString var_Pdf;

    bool exec(const QString& pSql)
    {
        QSqlQuery query(var_Db);
        // Every %1 in pSql becomes the schema name, so one statement can name it several times, as
        // the CREATE VIEW does; a percent sign not followed by a digit, as in 'LIT%B', is left as
        // it is.
        if (query.exec(pSql.arg(var_Search)))
            return true;
        // The failing statement is logged with the server's error, so a failed QVERIFY shows which
        // one broke.
        qWarning() << pSql << query.lastError().text();
        return false;
    }

    QString takeBoxes()
    {
        // One box per line, so a single expected text covers the usual case of one box; no boxes
        // give an empty string, which compares equal to QString() in the data rows.
        const QString boxes = var_Boxes.join(QLatin1Char('\n'));
        // Clearing stops cleanup from reporting the same boxes again.
        var_Boxes.clear();
        return boxes;
    }

    static QStringList listed(const Dialog_SlabInfo& pDialog)
    {
        QStringList names;
        // Read in shown order, so comparisons also check sorting and duplicates.
        for (int row = 0; row < pDialog.var_List->count(); ++row)
            names << pDialog.var_List->item(row)->text();
        return names;
    }

    // The shown texts of a model row, columns 1 to 8.
    static QString rowText(const QAbstractItemModel* pModel, const QModelIndex& pRoot)
    {
        QStringList cells;
        // Siblings on the row of pRoot, from PRGINFO_COL_MANIFEST through PRGINFO_COL_QTY, joined
        // with '|'; a null manifest gives an empty first field, as in "|7001|A|...".
        for (int column = PRGINFO_COL_MANIFEST; column <= PRGINFO_COL_QTY; ++column)
            cells << pRoot.sibling(pRoot.row(), column).data().toString();
        Q_UNUSED(pModel);
        return cells.join(QLatin1Char('|'));
    }

    // Presses a print button and returns the label rows the preview received
    // ("kind|order|part|type|copies" each) after it printed them to var_Pdf.
    QStringList printed(QPushButton* pButton)
    {
        QFile::remove(var_Pdf);
        QStringList rows;
        // Armed before the click: the click runs the preview modally and returns only after the
        // timer's action has rejected it, so rows is filled by the time printed returns.
        KR_Modal::when<Dialog_ZplPrintPreview>([&rows](Dialog_ZplPrintPreview* preview) {
            const QStandardItemModel* model = preview->var_Model;
            for (int row = 0; row < model->rowCount(); ++row) {
                const auto cell = [&](int pColumn) { return model->index(row, pColumn).data().toString(); };
                rows << QStringList{cell(LABEL_COL_PART_KIND), cell(LABEL_COL_ORDER), cell(LABEL_COL_PART),
                                    cell(LABEL_COL_TYPE), cell(LABEL_COL_COPIES)}
                            .join(QLatin1Char('|'));
            }
            // Paints through the preview's printer, which came from the printer source and so
            // writes var_Pdf.
            preview->slot_PaintRequested(preview->printer());
            preview->reject();
        });
        pButton->click();
        return rows;
    }

    QString pdfPages() const
    {
        QProcess info;
        // Runs the pdfinfo tool, which must be on the path.
        info.start(QStringLiteral("pdfinfo"), {var_Pdf});
        // A timeout gives a marker text that no expected count equals, so the comparison fails
        // visibly.
        if (!info.waitForFinished(60000))
            return QStringLiteral("<pdfinfo failed>");
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            // mid(6) skips "Pages:" and trimming drops the padding, e.g. "Pages:          3" gives
            // "3".
            if (line.startsWith(QLatin1String("Pages:")))
                return line.mid(6).trimmed();
        }
        // Empty when no page line came, for example when no PDF was written.
        return QString();
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        QString error;
        var_Db = KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow"), KR_TestDb::schema(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
        // Dialogs query the schema named by this global; init sets it back to this value before
        // each test.
        var_DatabaseName = KR_TestDb::schema();
        // The expected texts below, such as "620.0" for part sizes and "3050" for the slab, depend
        // on these display settings.
        var_UnitsDisplay = METRIC_MM;
        var_PrecisionOrder = 0.1;
        var_PrecisionSlabStock = 1;

        QSqlQuery settings(var_Db);
        QVERIFY(settings.exec(QStringLiteral("SELECT `KEY`, `VALUE` FROM view_module_settings")));
        // Module settings of the demo schema, keyed through func_SettingKey, are in place before
        // any dialog is built.
        while (settings.next())
            KR_Static::var_SqlSettings.insert(func_SettingKey(settings.value(0).toString()), settings.value(1));
        // Registered globally under MODEL_SLABS_STOCK; cleanupTestCase clears it with
        // func_ClearSqlModels.
        auto* stock = new KR_SqlQueryModel_SlabStock();
        stock->func_SetQuery(var_Db, QStringLiteral("SELECT * FROM %1.view_slabs_stock").arg(var_DatabaseName));
        func_SetSqlModel(MODEL_SLABS_STOCK, stock);

        // The demo plant's network folders and ini file, with a viewer stub
        // that writes down its arguments.
        const QString ini = var_Dir.filePath(QStringLiteral("TovikQuenlow.ini"));
        QProcess demo;
        // The script from the source tree builds the network folders and the ini file; a nonzero
        // exit fails the whole case.
        demo.start(QStringLiteral("bash"), {KR_TestDb::env("KR_SOURCE_DIR") + QStringLiteral("/scripts/demo-network.sh"),
                                            var_Dir.filePath(QStringLiteral("network")), ini});
        QVERIFY(demo.waitForFinished(60000) && demo.exitCode() == 0);
        var_Viewer = var_Dir.filePath(QStringLiteral("viewer.sh"));
        QFile viewer(var_Viewer);
        QVERIFY(viewer.open(QIODevice::WriteOnly));
        // The stub writes each argument on its own line into a file named after itself plus
        // ".args", so one file argument leaves one line ending in a newline.
        viewer.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
        viewer.close();
        // Execute permission lets QProcess start the script directly.
        viewer.setPermissions(viewer.permissions() | QFileDevice::ExeOwner);
        var_Ini = std::make_unique<QSettings>(ini, QSettings::IniFormat);
        // The dialog takes its viewer from APPLICATIONS/pdf; layoutButton overwrites it and sets
        // it back.
        var_Ini->setValue(QStringLiteral("APPLICATIONS/pdf"), var_Viewer);
        KR_Static::var_Settings.insert(QString::fromLatin1(var_ModuleName), var_Ini.get());

        var_Pdf = var_Dir.filePath(QStringLiteral("labels.pdf"));
        // The printer name asked for is ignored: every printer writes var_Pdf.
        func_SetLabelPrinterSource([this](const QString&) {
            auto* printer = new QPrinter(QPrinter::ScreenResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(var_Pdf);
            return printer;
        });
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons pButtons) {
            var_Boxes << pTitle + QLatin1String(": ") + pText;
            // Answers var_Answer if the box offers it, else Ok; e.g. with var_Answer No and Yes|No
            // offered, the dialog gets No.
            return pButtons.testFlag(var_Answer) ? var_Answer : QMessageBox::Ok;
        });

        // The search schema: references of its own, and programs read from
        // fixture tables by a procedure shaped like the plant's.
        QVERIFY(exec(QStringLiteral("DROP DATABASE IF EXISTS %1")));
        QVERIFY(exec(QStringLiteral("CREATE DATABASE %1")));
        QVERIFY(exec(QStringLiteral("CREATE TABLE %1.refs (reference VARCHAR(64))")));
        // A plain view over refs, so the references a search reads can be planted by INSERT.
        QVERIFY(exec(QStringLiteral("CREATE VIEW %1.view_nestedslabs AS SELECT reference FROM %1.refs")));
        // No rows are ever inserted here, so no fixture program has a slab record.
        QVERIFY(exec(QStringLiteral("CREATE TABLE %1.slab_rows (program VARCHAR(64), lenght DOUBLE, width DOUBLE, "
                                    "thick DOUBLE, labels TEXT)")));
        // The id column keeps insertion order, which the procedure's ORDER BY id carries into the
        // summary table.
        QVERIFY(exec(QStringLiteral(
            "CREATE TABLE %1.part_rows (program VARCHAR(64), manifest DATE NULL, `order` VARCHAR(64), part VARCHAR(64), "
            "ifs VARCHAR(64), sku VARCHAR(32), type VARCHAR(32), lenght DOUBLE, width DOUBLE, thick DOUBLE, "
            "strip_set INT, rework INT UNSIGNED, ab_details TEXT, bc_details TEXT, cd_details TEXT, ad_details TEXT, "
            "zone TEXT, labels TEXT, zpl_objects TEXT, path_full TEXT, id INT AUTO_INCREMENT PRIMARY KEY)")));
        // Fills the two temporary tables with the asked program's fixture rows; dropping them
        // first lets it run again on the same connection.
        QVERIFY(exec(QStringLiteral(
            "CREATE PROCEDURE %1.proc_Statistic_ProgramInfo(IN p_program_id VARCHAR(64)) BEGIN "
            "DROP TEMPORARY TABLE IF EXISTS tmpTable_SlabsInfo; DROP TEMPORARY TABLE IF EXISTS tmp_Table_Summary; "
            "CREATE TEMPORARY TABLE tmpTable_SlabsInfo AS SELECT * FROM slab_rows WHERE program = p_program_id; "
            "CREATE TEMPORARY TABLE tmp_Table_Summary AS SELECT * FROM part_rows WHERE program = p_program_id ORDER BY id; "
            "END")));
        QStringList refs;
        for (int i = 1; i <= 10; ++i)
            refs << QStringLiteral("('tenref_%1')").arg(i, 2, 10, QLatin1Char('0'));
        for (int i = 1; i <= 11; ++i)
            refs << QStringLiteral("('elevenref_%1')").arg(i, 2, 10, QLatin1Char('0'));
        // Each holds one character that LIKE or SQL quoting treats specially. LITXA1 is what "T_A"
        // would also match if the underscore were a wildcard. The doubled quote and doubled
        // backslash are read as one each, giving LIT'C and LIT\D.
        refs << "('LIT_A1')" << "('LITXA1')" << "('LIT%B')" << "('LIT''C')" << "('LIT\\\\D')" << "('LIT!E')";
        QVERIFY(exec(QStringLiteral("INSERT INTO %1.refs VALUES ") + refs.join(QLatin1Char(','))));
        // Part A has no manifest, strip set -1, and labels " 1,1,0|2,2,0|1,1,0| " whose distinct
        // entries are 1,1,0 and 2,2,0, so its quantity is expected to be 2. U1 and U2 share strip
        // set 4 and form one group; U2 has rework 1, which marks that group.
        QVERIFY(exec(QStringLiteral(
            "INSERT INTO %1.part_rows (program, manifest, `order`, part, ifs, sku, type, lenght, width, thick, strip_set, "
            "rework, ab_details, bc_details, cd_details, ad_details, zone, labels, zpl_objects, path_full) VALUES "
            "('QZWHT20_9001', NULL, '7001', 'A', 'IFS7001A', 'QZWHT20', 'WORKTOP', 2000, 600, 20, -1, 0, 'Polish', "
            "'Raw', 'Raw', 'Raw', 'Z1', ' 1,1,0|2,2,0|1,1,0| ', 'HOB', 'POLISH,CNC'),"
            "('QZWHT20_9001', CURDATE(), '7001', 'U1', 'IFS7001U1', 'QZWHT20', 'UPSTAND', 2000, 100, 20, 4, 0, '', '', '', "
            "'', 'Z1', '1,1,0', '', ''),"
            "('QZWHT20_9001', CURDATE(), '7001', 'U2', 'IFS7001U2', 'QZWHT20', 'UPSTAND', 900, 100, 20, 4, 1, '', '', '', "
            "'', 'Z1', '1,1,0', '', '')")));
    }

    void cleanupTestCase()
    {
        // Both handlers capture this, so they are cleared before the test object goes.
        KR_MessageBox::func_SetHandler({});
        func_SetLabelPrinterSource({});
        KR_Static::var_Settings.remove(QString::fromLatin1(var_ModuleName));
        func_ClearSqlModels();
        if (var_Db.isOpen())
            exec(QStringLiteral("DROP DATABASE IF EXISTS %1"));
    }

    void init()
    {
        var_Answer = QMessageBox::Yes;
        // Search tests switch the global to var_Search; resetting it keeps the next test on the
        // demo schema.
        var_DatabaseName = KR_TestDb::schema();
    }
    // Any box a test did not take fails that test, with the boxes' texts as the message.
    void cleanup() { QVERIFY2(var_Boxes.isEmpty(), qPrintable(takeBoxes())); }

    // The search: up to 10 references are added without a question, more
    // ask first; the text matches literally; blanks do nothing.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("boxes");
        // The listed names are expected in upper case while refs holds them in lower case.
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten << QStringLiteral("TENREF_%1").arg(i, 2, 10, QLatin1Char('0'));
        QStringList eleven;
        for (int i = 1; i <= 11; ++i)
            eleven << QStringLiteral("ELEVENREF_%1").arg(i, 2, 10, QLatin1Char('0'));
        // Both eleven rows expect this question, and only the Yes answer fills the list.
        const QString asks = QStringLiteral("Slab Info: Found more then 11 slabs.\nDo you want to load all of them?");
        // Surrounding blanks are trimmed: " tenref_ " finds all ten, with no question since 10 is
        // still within the limit.
        QTest::newRow("ten") << " tenref_ " << int(QMessageBox::Yes) << ten << QString();
        QTest::newRow("eleven, no") << "elevenref" << int(QMessageBox::No) << QStringList() << asks;
        QTest::newRow("eleven, yes") << "elevenref" << int(QMessageBox::Yes) << eleven << asks;
        QTest::newRow("underscore") << "T_A" << int(QMessageBox::Yes) << QStringList{"LIT_A1"} << QString();
        QTest::newRow("percent") << "%" << int(QMessageBox::Yes) << QStringList{"LIT%B"} << QString();
        QTest::newRow("quote") << "'" << int(QMessageBox::Yes) << QStringList{"LIT'C"} << QString();
        QTest::newRow("backslash") << "\\" << int(QMessageBox::Yes) << QStringList{"LIT\\D"} << QString();
        QTest::newRow("escape character") << "!" << int(QMessageBox::Yes) << QStringList{"LIT!E"} << QString();
        // No hit only reports it; the blanks row below neither lists nor reports anything.
        QTest::newRow("none") << "nothing" << int(QMessageBox::Yes) << QStringList() << "Slab Info: Found no slabs.";
        QTest::newRow("blanks") << "   " << int(QMessageBox::Yes) << QStringList() << QString();
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(int, answer);
        QFETCH(QStringList, listed);
        QFETCH(QString, boxes);
        var_DatabaseName = var_Search;
        var_Answer = QMessageBox::StandardButton(answer);
        // The empty list makes the dialog start with no programs.
        Dialog_SlabInfo dialog(nullptr, {});
        dialog.slot_AddProgramName(text);
        QCOMPARE(takeBoxes(), boxes);
        QCOMPARE(this->listed(dialog), listed);
        // After a search the last listed reference is the current one.
        if (!listed.isEmpty())
            QCOMPARE(dialog.var_List->currentItem()->text(), listed.last());
    }

    // A search adds its references again and keeps the list sorted.
    void searchTwice()
    {
        var_DatabaseName = var_Search;
        Dialog_SlabInfo dialog(nullptr, {QStringLiteral("ZZZ")});
        // Each search adds its matches even when they are already listed, so LIT_A1 appears twice,
        // sorted before the initial ZZZ.
        dialog.slot_AddProgramName(QStringLiteral("LIT_"));
        dialog.slot_AddProgramName(QStringLiteral("LIT_"));
        QCOMPARE(listed(dialog), QStringList({"LIT_A1", "LIT_A1", "ZZZ"}));
        QCOMPARE(dialog.var_List->currentItem()->text(), QStringLiteral("LIT_A1"));
    }

    // The demo programs: the slab, a strip group of two upstands with the
    // usable slab length, part rows; the extra upstand strips.
    void demoPrograms()
    {
        // The demo's days as its load stored them: the clock may have passed midnight since.
        QSqlQuery day(var_Db);
        // Uses the manifest date the demo load stored for order 100240, not the clock's date.
        QVERIFY(day.exec(QStringLiteral("SELECT manifest FROM orders WHERE `order` = '100240' ORDER BY id LIMIT 1")) && day.next());
        const QDate demoToday = day.value(0).toDate();
        QVERIFY(demoToday.isValid());
        const QString today = demoToday.toString(QStringLiteral("dd-MM-yyyy"));
        const QString yesterday = demoToday.addDays(-1).toString(QStringLiteral("dd-MM-yyyy"));
        // The upstand group's length is the usable length of a QZWHT20 slab; it must lie within
        // the 3050 slab length.
        const double usable = func_GetSlabMaxSize(QStringLiteral("QZWHT20")).width();
        QVERIFY(usable > 0 && usable <= 3050);
        const QString usableText = func_NumberToText(usable, 0.1);

        Dialog_SlabInfo dialog(nullptr, {QStringLiteral("QZWHT20_0002"), QStringLiteral("QZWHT20_0001")});
        // The first program given is current, and its slab fields and rows are shown at once.
        QCOMPARE(dialog.var_List->currentRow(), 0);
        QStandardItemModel* model = dialog.var_PrgInfoModel;
        QCOMPARE(dialog.var_LineEdit_Slab_Lenght->text(), QStringLiteral("3050"));
        QCOMPARE(dialog.var_LineEdit_Slab_Width->text(), QStringLiteral("1440"));
        QCOMPARE(dialog.var_LineEdit_Slab_Thickness->text(), QStringLiteral("20"));
        QCOMPARE(dialog.var_LineEdit_ExtraUpstands_Qty->text(), QStringLiteral("0 strips"));
        QCOMPARE(dialog.var_SlabSku, QStringLiteral("QZWHT20"));
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(rowText(model, model->index(0, 0)), today + "|100240|A|WORKTOP|2900.0|620.0|20.0|1");
        // The two upstands of one strip group share a row, with parts "U1, U2" and the usable
        // length; the two members are its children.
        QCOMPARE(rowText(model, model->index(1, 0)), today + "|100240|U1, U2|UPSTAND|" + usableText + "|100.0|20.0|1");
        const QModelIndex group = model->index(1, 0);
        QCOMPARE(model->rowCount(group), 2);
        // The group's edge details carry its length or width after the finish name.
        QCOMPARE(group.data(KR_Item_PrgInfo_Root::ROLE_BC_DETAILS).toString(), "Polish " + usableText);
        QCOMPARE(group.data(KR_Item_PrgInfo_Root::ROLE_AB_DETAILS).toString(), QStringLiteral("Raw 100.0"));
        QCOMPARE(model->index(0, 0).data(KR_Item_PrgInfo_Root::ROLE_PATH_FULL).toString(),
                 QStringLiteral("POLISH,JET,FINISH"));

        // Switching program reloads everything: QZWHT20_0001 has one extra strip, "2900,1380,0",
        // and three rows.
        dialog.var_List->setCurrentRow(1);
        QCOMPARE(dialog.var_LineEdit_ExtraUpstands_Qty->text(), QStringLiteral("1 strips"));
        QCOMPARE(dialog.var_ExtraUpstands, QStringList({"2900,1380,0"}));
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(rowText(model, model->index(2, 0)), yesterday + "|100231|U1|UPSTAND|" + usableText + "|100.0|20.0|1");

        // Removing the last entry empties everything.
        dialog.var_Button_Remove->click();
        // Remove takes the current entry, here the second one.
        QCOMPARE(listed(dialog), QStringList({"QZWHT20_0002"}));
        dialog.var_List->setCurrentRow(0);
        dialog.var_Button_Remove->click();
        QCOMPARE(dialog.var_List->count(), 0);
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(dialog.var_LineEdit_Slab_Lenght->text(), QString());
        QCOMPARE(dialog.var_LineEdit_ExtraUpstands_Qty->text(), QString());
        QVERIFY(dialog.var_ExtraUpstands.isEmpty());
    }

    // A program without a slab record: parts listed, no size, no strips; the
    // quantity counts distinct label entries; a rework member marks its group.
    void shapedProgram()
    {
        var_DatabaseName = var_Search;
        Dialog_SlabInfo dialog(nullptr, {QStringLiteral("QZWHT20_9001")});
        QStandardItemModel* model = dialog.var_PrgInfoModel;
        // With no slab record the size fields and strip count stay empty and no SKU is known.
        QCOMPARE(dialog.var_LineEdit_Slab_Lenght->text(), QString());
        QCOMPARE(dialog.var_LineEdit_ExtraUpstands_Qty->text(), QString());
        QVERIFY(dialog.var_SlabSku.isEmpty());
        QCOMPARE(model->rowCount(), 2);
        // A's quantity of 2 comes from its two distinct label entries.
        QCOMPARE(rowText(model, model->index(0, 0)), "|7001|A|WORKTOP|2000.0|600.0|20.0|2");
        QVERIFY(!model->index(0, 0).data(KR_Item_PrgInfo_Root::ROLE_REWORK).toBool());
        // Only the group row, holding the rework member U2, has the rework role set.
        QVERIFY(model->index(1, 0).data(KR_Item_PrgInfo_Root::ROLE_REWORK).toBool());
        QCOMPARE(model->index(1, PRGINFO_COL_PART).data().toString(), QStringLiteral("U1, U2"));

        // Labels: a quantity of 2 gives one row with two copies and two pages;
        // the group gives kind 1; no slab record, no stock upstand label.
        QCOMPARE(printed(dialog.var_Button_PrintLabels_All),
                 QStringList({"0|7001|A|WORKTOP|2", "1|7001||UPSTAND|1"}));
        // Two copies of A plus one group label make three pages.
        QCOMPARE(pdfPages(), QStringLiteral("3"));
        dialog.var_TableView_Parts->selectRow(0);
        // Selecting row 0 limits the print to A: two copies, two pages.
        QCOMPARE(printed(dialog.var_Button_PrintLabels_Selected), QStringList({"0|7001|A|WORKTOP|2"}));
        QCOMPARE(pdfPages(), QStringLiteral("2"));
    }

    // The labels of a demo program: "All Labels" adds the stock upstand label
    // with one copy a strip, "Selected Labels" never does.
    void demoLabels()
    {
        {
        Dialog_SlabInfo dialog(nullptr, {QStringLiteral("QZWHT20_0001")});
        // QZWHT20_0001 has one extra strip, so All ends with one stock upstand label.
        QCOMPARE(printed(dialog.var_Button_PrintLabels_All),
                 QStringList({"0|100231|A|WORKTOP|1", "0|100231|B|WORKTOP|1", "1|100231||UPSTAND|1",
                              "1|STOCK||Upstand Standard|1"}));
        // Every row has one copy, so there is one page a row.
        QCOMPARE(pdfPages(), QStringLiteral("4"));
        QCOMPARE(printed(dialog.var_Button_PrintLabels_Upstands), QStringList({"1|STOCK||Upstand Standard|1"}));
        // Selecting every row still leaves the stock label out.
        dialog.var_TableView_Parts->selectAll();
        QCOMPARE(printed(dialog.var_Button_PrintLabels_Selected),
                 QStringList({"0|100231|A|WORKTOP|1", "0|100231|B|WORKTOP|1", "1|100231||UPSTAND|1"}));
        }

        // Without strips "Stock Upstands" neither asks for a printer nor opens the preview.
        Dialog_SlabInfo other(nullptr, {QStringLiteral("QZWHT20_0002")});
        // Counts calls to the printer source; the null it returns means no printer is given.
        int asked = 0;
        func_SetLabelPrinterSource([&asked](const QString&) {
            ++asked;
            return nullptr;
        });
        other.var_Button_PrintLabels_Upstands->click();
        other.var_Button_PrintLabels_All->click();
        // Only All asked for a printer; Upstands, with no strips, did not.
        QCOMPARE(asked, 1);
        // Restores the source from initTestCase so later tests print to var_Pdf again.
        func_SetLabelPrinterSource([this](const QString&) {
            auto* printer = new QPrinter(QPrinter::ScreenResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(var_Pdf);
            return printer;
        });
    }

    // "Layout" starts the configured viewer with the program's layout file;
    // a missing file or a name that is no plain file name opens nothing.
    void layout_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("boxes");
        QTest::newRow("demo layout") << "QZWHT20_0002" << true << QString();
        QTest::newRow("missing") << "QZCAL20_0001" << false
                                 << "Slab Layout PDF: File QZCAL20_0001.pdf doesn't exist";
        QTest::newRow("slash") << "../layouts/QZWHT20_0002" << false
                               << "Slab Layout PDF: File ../layouts/QZWHT20_0002.pdf doesn't exist";
        // The dialog appends ".pdf" to the program name, so ".." is reported as "...pdf".
        QTest::newRow("dots") << ".." << false << "Slab Layout PDF: File ...pdf doesn't exist";
    }
    void layout()
    {
        QFETCH(QString, program);
        QFETCH(bool, opened);
        QFETCH(QString, boxes);
        const QString args = var_Viewer + QStringLiteral(".args");
        // Removing the record first lets its absence show that no viewer ran.
        QFile::remove(args);
        Dialog_SlabInfo dialog(nullptr, {program});
        QVERIFY(dialog.var_Button_PDF->isEnabled());
        dialog.var_Button_PDF->click();
        QCOMPARE(takeBoxes(), boxes);
        if (opened) {
            // The stub runs on its own; waiting for it to end makes sure its record file is
            // written.
            QTRY_VERIFY_WITH_TIMEOUT(dialog.var_PdfViewer->state() == QProcess::NotRunning, 30000);
            QCOMPARE(dialog.var_PdfViewer->exitCode(), 0);
            QFile file(args);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString layouts = var_Ini->value(QStringLiteral("NETWORK/Folder/Layouts")).toString();
            // One line: the layouts folder from the ini, the program name and ".pdf".
            QCOMPARE(QString::fromUtf8(file.readAll()), layouts + QStringLiteral("/QZWHT20_0002.pdf\n"));
        } else {
            // No viewer was started: nothing is left to write the file later.
            QCOMPARE(dialog.var_PdfViewer->state(), QProcess::NotRunning);
            QVERIFY(!QFile::exists(args));
        }
    }

    // The layout button needs a viewer that exists; none set up is none.
    void layoutButton_data()
    {
        QTest::addColumn<QString>("viewer");
        QTest::newRow("missing file") << var_Dir.filePath(QStringLiteral("no-viewer"));
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << QStringLiteral("  ");
    }
    void layoutButton()
    {
        QFETCH(QString, viewer);
        // The viewer is set before the dialog is built, as the dialog reads it then.
        var_Ini->setValue(QStringLiteral("APPLICATIONS/pdf"), viewer);
        {
            Dialog_SlabInfo dialog(nullptr, {});
            QVERIFY(!dialog.var_Button_PDF->isEnabled());
            // Without a usable viewer the dialog creates no process object.
            QVERIFY(!dialog.var_PdfViewer);
        }
        // Later tests expect the stub again.
        var_Ini->setValue(QStringLiteral("APPLICATIONS/pdf"), var_Viewer);
    }
};

// QTEST_MAIN creates the widget application the dialogs and QApplication::activeModalWidget need.
QTEST_MAIN(tst_Dialog_SlabInfo)
#include "tst_Dialog_SlabInfo.moc"
