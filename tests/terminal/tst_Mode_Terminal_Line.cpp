/*
 * Drives the line terminal screen end to end against a database, a temporary line folder tree, and
 * a second schema that exec builds for a program shaped to show label quantities. initTestCase
 * fills process-wide state the screen reads: the shared database name, units and precisions, the
 * SQL settings, a slab stock model, the ini settings, a label printer source writing to var_Pdf,
 * and a message box handler collecting into var_Boxes; cleanupTestCase undoes it. init restores
 * what single tests change, and cleanup fails any test that leaves intercepted boxes unread, so
 * tests consume their expected boxes with takeBoxes. Each test builds a fresh screen with
 * screen(), waits for the list to fill, selects a program, and drives transfers by emitting the
 * screen's file, error and scanner signals and calling its answer methods directly, checking the
 * requests spied on signal_SendSocketData; each test calls func_UtilizeMode before it ends.
 */
#include "Dialog_ZplPrintPreview.h"
#include "KR_AnswerWait.h"
#include "KR_Item_PrgInfo_Root.h"
#include "KR_LabelPrint.h"
#include "KR_MessageBox.h"
#include "KR_ModalHelper.h"
#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "KR_TestFiles.h"
#include "Mode_Terminal_Line.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_PrgInfo.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

using namespace TQuenlow_NS;

// The line terminal screen on temporary line folders and the demo plant's
// programs (plus a schema of its own for a program shaped to show label
// quantities): the folder lists and counts, the colour and scanner filters,
// the program information, the transfers with a recording module and the
// labels printed to PDF.
class tst_Mode_Terminal_Line : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Db;
    // Holds the line folder, the prg and pdf destinations, the viewer script, the ini file and the
    // labels PDF; all of it goes with the test object.
    QTemporaryDir var_Dir;
    // Schema name that exec puts in place of %1; tests that set var_DatabaseName to it make the
    // screen read the fixture rows instead of the demo plant.
    const QString var_Shaped = QStringLiteral("tst_terminal_line");
    // Owned here because KR_Static::var_Settings keeps only the raw pointer; cleanupTestCase
    // removes that entry while this object is still alive.
    std::unique_ptr<QSettings> var_Ini;
    // Each intercepted box as "title: text", in the order shown; cleanup requires it to be empty.
    QStringList var_Boxes;
    // Path of the line_1 folder, which the ini's department path points the screen at.
    QString var_Line;
    // The file every printer from the label printer source writes to; printed() removes it first,
    // so pdfText reads only the latest print.
    QString var_Pdf;
    // Shell script registered as the pdf application; it writes its arguments to "<script>.args",
    // so layout() can check which path the screen passed.
    QString var_Viewer;

    // Replaces %1 with var_Shaped, so every statement run here targets the shaped schema; on
    // failure it logs the statement and error and returns false, which callers wrap in QVERIFY.
    bool exec(const QString& pSql)
    {
        QSqlQuery query(var_Db);
        if (query.exec(pSql.arg(var_Shaped)))
            return true;
        qWarning() << pSql << query.lastError().text();
        return false;
    }

    // Joins and clears the boxes, so one comparison covers every box since the last take; for
    // example, boxes "A: x" and "B: y" give "A: x\nB: y", and no boxes give an empty string.
    QString takeBoxes()
    {
        const QString boxes = var_Boxes.join(QLatin1Char('\n'));
        var_Boxes.clear();
        return boxes;
    }

    // An unreadable or absent file gives "<missing>" rather than an empty array, so it never
    // compares equal to expected content, not even empty content.
    static QByteArray read(const QString& pPath)
    {
        QFile file(pPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Built without a parent and loaded at once so the job list starts filling; the unique_ptr
    // deletes it when the test returns.
    std::unique_ptr<Mode_Terminal_Line> screen()
    {
        auto page = std::make_unique<Mode_Terminal_Line>(nullptr);
        page->func_LoadData();
        return page;
    }

    // The names the job list shows, sorted.
    static QStringList listed(const Mode_Terminal_Line& pPage)
    {
        QStringList names;
        const QAbstractItemModel* model = pPage.var_ListView_JobList->model();
        const QModelIndex root = pPage.var_ListView_JobList->rootIndex();
        // The model check makes a view without a model list nothing, so the QTRY callers just keep
        // polling; rows are read under the root index, that is, only the shown folder.
        for (int row = 0; model && row < model->rowCount(root); ++row)
            names << model->index(row, 0, root).data().toString();
        // Sorted so comparisons do not depend on the model's row order.
        names.sort();
        return names;
    }

    // Matches the action's text exactly and returns null when no action has that text.
    static QAction* action(const Mode_Terminal_Line& pPage, const QString& pText)
    {
        for (QAction* action : pPage.func_GetToolBar()->actions()) {
            if (action->text() == pText)
                return action;
        }
        return nullptr;
    }

    // Setting the current index is what loads the program information; tests read the fields right
    // after this returns.
    static void selectProgram(Mode_Terminal_Line& pPage, const QString& pName)
    {
        const QAbstractItemModel* model = pPage.var_ListView_JobList->model();
        const QModelIndex root = pPage.var_ListView_JobList->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QModelIndex index = model->index(row, 0, root);
            if (index.data().toString() == pName) {
                pPage.var_ListView_JobList->setCurrentIndex(index);
                return;
            }
        }
        // QFAIL returns only from this helper; the failure is recorded, and the calling test goes
        // on with the selection unchanged.
        QFAIL(qPrintable(QStringLiteral("not listed: ") + pName));
    }

    // Copies the arguments into locals so the page's received-file signal is emitted with lvalues,
    // as if the file had just arrived.
    static void receive(Mode_Terminal_Line& pPage, const QString& pName, const QByteArray& pData)
    {
        QString name = pName;
        QByteArray data = pData;
        emit pPage.signal_FTP_ReceivedFile(name, data);
    }

    // Turns each spied call into "command|payload"; for example, command 1031 with payload
    // "SAW|1|QZWHT20_0002" gives "1031|SAW|1|QZWHT20_0002".
    static QStringList sent(const QSignalSpy& pSpy)
    {
        QStringList list;
        for (const QList<QVariant>& call : pSpy)
            list << QStringLiteral("%1|%2").arg(call.at(0).toInt()).arg(QString::fromUtf8(call.at(1).toByteArray()));
        return list;
    }

    // Joins the cells from PRGINFO_COL_MANIFEST through PRGINFO_COL_QTY of the root's row with
    // "|", giving strings such as "<date>|7001|A|WORKTOP|2000.0|600.0|20.0|2".
    static QString rowText(const QModelIndex& pRoot)
    {
        QStringList cells;
        for (int column = PRGINFO_COL_MANIFEST; column <= PRGINFO_COL_QTY; ++column)
            cells << pRoot.sibling(pRoot.row(), column).data().toString();
        return cells.join(QLatin1Char('|'));
    }

    // Triggers a print action and returns the label rows the preview
    // received ("kind|order|part|type|copies") after it printed them to var_Pdf.
    QStringList printed(QAction* pAction)
    {
        // Removed first so pdfText never reads a PDF left from an earlier print.
        QFile::remove(var_Pdf);
        QStringList rows;
        // Runs when the preview dialog opens: it records the preview model's rows, paints them to
        // the preview's printer, and rejects the dialog so the triggered action can return.
        KR_Modal::when<Dialog_ZplPrintPreview>([&rows](Dialog_ZplPrintPreview* preview) {
            const QStandardItemModel* model = preview->var_Model;
            for (int row = 0; row < model->rowCount(); ++row) {
                const auto cell = [&](int pColumn) { return model->index(row, pColumn).data().toString(); };
                // Column order kind, order, part, type, copies, the order the expected strings in
                // labels() use.
                rows << QStringList{cell(LABEL_COL_PART_KIND), cell(LABEL_COL_ORDER), cell(LABEL_COL_PART),
                                    cell(LABEL_COL_TYPE), cell(LABEL_COL_COPIES)}
                            .join(QLatin1Char('|'));
            }
            preview->slot_PaintRequested(preview->printer());
            preview->reject();
        });
        pAction->trigger();
        return rows;
    }

    // Runs pdftotext with output to standard output; if it cannot start or does not finish within
    // 60 s, a marker string comes back, so assertions fail with readable text.
    QString pdfText() const
    {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {var_Pdf, QStringLiteral("-")});
        if (!text.waitForFinished(60000))
            return QStringLiteral("<pdftotext failed>");
        return QString::fromUtf8(text.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        QString error;
        // On failure, error is filled in and shown by QVERIFY2.
        var_Db = KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow"), KR_TestDb::schema(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
        // The screen reads these shared values: the demo schema name, metric millimetres, and the
        // order and slab stock precisions.
        var_DatabaseName = KR_TestDb::schema();
        var_UnitsDisplay = METRIC_MM;
        var_PrecisionOrder = 0.1;
        var_PrecisionSlabStock = 1;
        QSqlQuery settings(var_Db);
        // Copies each KEY/VALUE row of view_module_settings into KR_Static::var_SqlSettings under
        // func_SettingKey of its key.
        QVERIFY(settings.exec(QStringLiteral("SELECT `KEY`, `VALUE` FROM view_module_settings")));
        while (settings.next())
            KR_Static::var_SqlSettings.insert(func_SettingKey(settings.value(0).toString()), settings.value(1));
        // The stock model queries view_slabs_stock in var_DatabaseName, which is still the demo
        // schema here, and is registered under MODEL_SLABS_STOCK until func_ClearSqlModels.
        auto* stock = new KR_SqlQueryModel_SlabStock();
        stock->func_SetQuery(var_Db, QStringLiteral("SELECT * FROM %1.view_slabs_stock").arg(var_DatabaseName));
        func_SetSqlModel(MODEL_SLABS_STOCK, stock);

        // The line folder: programs of three SKUs, a folder matching no
        // template, a file, and one program in the backup.
        var_Line = var_Dir.filePath(QStringLiteral("line_1"));
        // prg and pdf are made inside the line folder and then renamed beside it; they end up as
        // the Prg_Dest and Pdf_Dest that init sets, outside the listed folder.
        for (const char* name : {"QZWHT20_0001", "QZWHT20_0002", "QZBLK20_0009", "XX_0001", "backup/QZCAL20_0001",
                                 "prg", "pdf"})
            QVERIFY(QDir().mkpath(var_Line + QLatin1Char('/') + QLatin1String(name)));
        QDir().rename(var_Line + QStringLiteral("/prg"), var_Dir.filePath(QStringLiteral("prg")));
        QDir().rename(var_Line + QStringLiteral("/pdf"), var_Dir.filePath(QStringLiteral("pdf")));
        // A file named like a program must not be listed: the main list expects three entries.
        QFile file(var_Line + QStringLiteral("/QZWHT20_0003.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // The script writes each argument on its own line to "$0.args", that is, viewer.sh.args
        // next to it.
        var_Viewer = var_Dir.filePath(QStringLiteral("viewer.sh"));
        QFile viewer(var_Viewer);
        QVERIFY(viewer.open(QIODevice::WriteOnly));
        viewer.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
        viewer.close();
        // Made executable for the owner so QProcess can start it.
        viewer.setPermissions(viewer.permissions() | QFileDevice::ExeOwner);

        var_Ini = std::make_unique<QSettings>(var_Dir.filePath(QStringLiteral("TovikQuenlow.ini")), QSettings::IniFormat);
        // The department and path are padded with spaces; the expected requests carry "SAW" and
        // the folder is still listed, so the screen uses both values without the padding.
        var_Ini->setValue(QStringLiteral("TERMINAL_LINE/Department"), QStringLiteral(" SAW "));
        var_Ini->setValue(QStringLiteral("TERMINAL_LINE/LineID"), QStringLiteral("1"));
        var_Ini->setValue(QStringLiteral("DEPARTMENTS/SAW/1/Path"), var_Line + QStringLiteral(" "));
        var_Ini->setValue(QStringLiteral("APPLICATIONS/pdf"), var_Viewer);
        // Only the pointer is stored, under var_ModuleName; cleanupTestCase removes it.
        KR_Static::var_Settings.insert(QString::fromLatin1(var_ModuleName), var_Ini.get());

        var_Pdf = var_Dir.filePath(QStringLiteral("labels.pdf"));
        // Every call gives a new PDF printer at screen resolution writing to var_Pdf; the name
        // argument is ignored.
        func_SetLabelPrinterSource([this](const QString&) {
            auto* printer = new QPrinter(QPrinter::ScreenResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(var_Pdf);
            return printer;
        });
        // Records "title: text" and answers Ok without showing a dialog, so tests never block on a
        // box.
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes << pTitle + QLatin1String(": ") + pText;
            return QMessageBox::Ok;
        });

        // A program shaped to show label quantities, read from fixture rows.
        QVERIFY(exec(QStringLiteral("DROP DATABASE IF EXISTS %1")));
        // The schema is dropped just before, so one left by an aborted run cannot make the
        // creation fail.
        QVERIFY(exec(QStringLiteral("CREATE DATABASE %1")));
        // labels holds "|"-separated strip names; 'x|y|x||' yields the strips x and y, which
        // programInformation expects as var_Strips and as "2 strips".
        QVERIFY(exec(QStringLiteral("CREATE TABLE %1.slab_rows (program VARCHAR(64), lenght DOUBLE, width DOUBLE, "
                                    "thick DOUBLE, labels TEXT)")));
        // id auto-increments in insertion order, and the procedure sorts parts by it.
        QVERIFY(exec(QStringLiteral(
            "CREATE TABLE %1.part_rows (program VARCHAR(64), manifest DATE NULL, `order` VARCHAR(64), part VARCHAR(64), "
            "ifs VARCHAR(64), sku VARCHAR(32), type VARCHAR(32), lenght DOUBLE, width DOUBLE, thick DOUBLE, "
            "strip_set INT, rework INT UNSIGNED, ab_details TEXT, bc_details TEXT, cd_details TEXT, ad_details TEXT, "
            "zone TEXT, labels TEXT, zpl_objects TEXT, path_full TEXT, id INT AUTO_INCREMENT PRIMARY KEY)")));
        // Defined in the shaped schema under the name proc_Statistic_ProgramInfo; it fills the two
        // temporary tables with the rows of the given program, so a screen using var_Shaped sees
        // the fixture rows.
        QVERIFY(exec(QStringLiteral(
            "CREATE PROCEDURE %1.proc_Statistic_ProgramInfo(IN p_program_id VARCHAR(64)) BEGIN "
            "DROP TEMPORARY TABLE IF EXISTS tmpTable_SlabsInfo; DROP TEMPORARY TABLE IF EXISTS tmp_Table_Summary; "
            "CREATE TEMPORARY TABLE tmpTable_SlabsInfo AS SELECT * FROM slab_rows WHERE program = p_program_id; "
            "CREATE TEMPORARY TABLE tmp_Table_Summary AS SELECT * FROM part_rows WHERE program = p_program_id ORDER BY id; "
            "END")));
        // The one slab of QZWHT20_0001: 3050 by 1440 by 20 with strips x and y.
        QVERIFY(exec(QStringLiteral("INSERT INTO %1.slab_rows VALUES ('QZWHT20_0001', 3050, 1440, 20, 'x|y|x||')")));
        // Parts are inserted in the order A, U2, B, U1. A's labels 'a|b|a||' count as 2 distinct
        // entries, U2's rework 1 later marks the merged upstand row, and both upstands share
        // strip_set 1, so they merge into one "U1, U2" row.
        QVERIFY(exec(QStringLiteral(
            "INSERT INTO %1.part_rows (program, manifest, `order`, part, ifs, sku, type, lenght, width, thick, strip_set, "
            "rework, ab_details, bc_details, cd_details, ad_details, zone, labels, zpl_objects, path_full) VALUES "
            "('QZWHT20_0001', '2024-03-15', '7001', 'A', 'IFS7001A', 'QZWHT20', 'WORKTOP', 2000, 600, 20, -1, 0, "
            "'Polish', 'Raw', 'Raw', 'Raw', 'Z1', 'a|b|a||', 'HOB', 'POLISH,CNC'),"
            "('QZWHT20_0001', '2024-03-15', '7001', 'U2', 'IFS7001U2', 'QZWHT20', 'UPSTAND', 900, 100, 20, 1, 1, '', '', "
            "'', '', 'Z1', '1', '', ''),"
            "('QZWHT20_0001', '2024-03-15', '7001', 'B', 'IFS7001B', 'QZWHT20', 'WORKTOP', 1000, 600, 20, -1, 0, "
            "'Raw', 'Raw', 'Raw', 'Raw', 'Z1', 'c', '', ''),"
            "('QZWHT20_0001', '2024-03-15', '7001', 'U1', 'IFS7001U1', 'QZWHT20', 'UPSTAND', 2000, 100, 20, 1, 0, '', '', "
            "'', '', 'Z1', '1', '', '')")));
    }

    // Undoes initTestCase's shared state; the shaped schema is dropped only if the connection
    // opened.
    void cleanupTestCase()
    {
        KR_MessageBox::func_SetHandler({});
        func_SetLabelPrinterSource({});
        KR_Static::var_Settings.remove(QString::fromLatin1(var_ModuleName));
        func_ClearSqlModels();
        if (var_Db.isOpen())
            exec(QStringLiteral("DROP DATABASE IF EXISTS %1"));
    }

    // programInformation and labels switch var_DatabaseName to var_Shaped, and transferFailures
    // blanks one destination, so both are reset before every test.
    void init()
    {
        var_DatabaseName = KR_TestDb::schema();
        var_Ini->setValue(QStringLiteral("TERMINAL_LINE/Prg_Dest"), var_Dir.filePath(QStringLiteral("prg")));
        var_Ini->setValue(QStringLiteral("TERMINAL_LINE/Pdf_Dest"), var_Dir.filePath(QStringLiteral("pdf")));
    }
    // A box no test consumed fails the test, with the unread texts as the message.
    void cleanup() { QVERIFY2(var_Boxes.isEmpty(), qPrintable(takeBoxes())); }

    // The main list shows the template-matching program folders only; the
    // backup its own; "Qty:" follows the shown folder and its changes.
    void foldersAndCounts()
    {
        auto page = screen();
        QCOMPARE(page->var_CBox_DirFilter->currentText(), QStringLiteral("MAIN FOLDER"));
        QCOMPARE(page->var_CBox_ColourFilter->currentText(), QStringLiteral("[SHOW ALL]"));
        const QStringList main{"QZBLK20_0009", "QZWHT20_0001", "QZWHT20_0002"};
        // The list fills asynchronously from the file system, hence QTRY with 30 s limits;
        // XX_0001, the .txt file, and the backup folder's program are absent.
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page), main, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(page->var_Qty->text(), QStringLiteral("Qty: 3"), 30000);

        // The backup view lists only its own program and counts 1; switching back counts 3 again.
        page->var_CBox_DirFilter->setCurrentText(QStringLiteral("BACKUP FOLDER"));
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page), QStringList{"QZCAL20_0001"}, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(page->var_Qty->text(), QStringLiteral("Qty: 1"), 30000);
        page->var_CBox_DirFilter->setCurrentText(QStringLiteral("MAIN FOLDER"));
        QTRY_COMPARE_WITH_TIMEOUT(page->var_Qty->text(), QStringLiteral("Qty: 3"), 30000);

        // A program folder arriving counts at once; Refresh makes the first current.
        QVERIFY(QDir().mkpath(var_Line + QStringLiteral("/QZWHT30_0001")));
        // The new folder is counted without a refresh, because the count follows changes on disk.
        QTRY_COMPARE_WITH_TIMEOUT(page->var_Qty->text(), QStringLiteral("Qty: 4"), 30000);
        // Refresh keeps the count and leaves a valid current index.
        action(*page, QStringLiteral("Refresh"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(page->var_Qty->text(), QStringLiteral("Qty: 4"), 30000);
        QVERIFY(page->var_ListView_JobList->currentIndex().isValid());
        QVERIFY(QDir(var_Line + QStringLiteral("/QZWHT30_0001")).removeRecursively());
        // Removing the folder drops the count back to 3.
        QTRY_COMPARE_WITH_TIMEOUT(page->var_Qty->text(), QStringLiteral("Qty: 3"), 30000);
        page->func_UtilizeMode();
    }

    // Folder and colour switches leave the list one selection model.
    void oneSelectionModel()
    {
        auto page = screen();
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 3, 30000);
        // Each round switches the folder and the colour there and back, the changes that may give
        // the view a new model.
        for (int round = 0; round < 3; ++round) {
            page->var_CBox_DirFilter->setCurrentText(QStringLiteral("BACKUP FOLDER"));
            page->var_CBox_DirFilter->setCurrentText(QStringLiteral("MAIN FOLDER"));
            page->var_CBox_ColourFilter->setCurrentIndex(1);
            page->var_CBox_ColourFilter->setCurrentIndex(0);
        }
        // Counts the selection models parented directly to the view; a view creates a new one each
        // time its model is set, so stale ones would add to the count.
        const auto selectionModels = [&page]() {
            return page->var_ListView_JobList->findChildren<QItemSelectionModel*>(QString(), Qt::FindDirectChildrenOnly).size();
        };
        // QTRY gives deferred deletions time to run before the count must be 1.
        QTRY_COMPARE_WITH_TIMEOUT(selectionModels(), 1, 10000);
        // The one remaining selection model must belong to the view's current model.
        QCOMPARE(page->var_ListView_JobList->selectionModel()->model(), page->var_ListView_JobList->model());
        page->func_UtilizeMode();
    }

    // A colour shows its SKUs' programs; the scanner narrows to a scanned
    // slab, also when its colour is the one already selected.
    void colourAndScannerFilters()
    {
        auto page = screen();
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 3, 30000);
        // QZWHT20 and QZWHT30 map to the same colour, which the next check proves before the
        // scanner steps depend on it.
        const QString black = func_GetSlabColour(QStringLiteral("QZBLK20"));
        const QString white = func_GetSlabColour(QStringLiteral("QZWHT20"));
        QVERIFY(!black.isEmpty() && white == func_GetSlabColour(QStringLiteral("QZWHT30")));
        page->var_CBox_ColourFilter->setCurrentText(black);
        // The black colour lists only the QZBLK20 program.
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page), QStringList{"QZBLK20_0009"}, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(page->var_Qty->text(), QStringLiteral("Qty: 1"), 30000);
        page->var_CBox_ColourFilter->setCurrentText(QStringLiteral("[SHOW ALL]"));
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 3, 30000);

        // Turning the scanner on disables the colour choice.
        page->var_Button_BarCodeScanner->click();
        QVERIFY(!page->var_CBox_ColourFilter->isEnabled());
        // A code ending in a carriage return is still accepted; it selects the SKU's colour and
        // lists that SKU's two programs.
        QByteArray code("QZWHT20\r");
        emit page->signal_BarCodeScannerData(code);
        QCOMPARE(page->var_CBox_ColourFilter->currentText(), white);
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page), (QStringList{"QZWHT20_0001", "QZWHT20_0002"}), 30000);
        // Same colour, other slab: filtered at once.
        code = "QZWHT30";
        emit page->signal_BarCodeScannerData(code);
        QCOMPARE(page->var_ScannedSKU, QStringLiteral("QZWHT30"));
        QTRY_COMPARE_WITH_TIMEOUT(page->var_Qty->text(), QStringLiteral("Qty: 0"), 30000);
        QVERIFY(listed(*page).isEmpty());
        // Unknown codes are ignored.
        code = "NOPE";
        emit page->signal_BarCodeScannerData(code);
        QCOMPARE(page->var_ScannedSKU, QStringLiteral("QZWHT30"));
        // The second click turns scanning off, clears the SKU, and restores "[SHOW ALL]".
        page->var_Button_BarCodeScanner->click();
        QVERIFY(page->var_ScannedSKU.isEmpty());
        QCOMPARE(page->var_CBox_ColourFilter->currentText(), QStringLiteral("[SHOW ALL]"));
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 3, 30000);
        // Scans no longer reach the screen.
        code = "QZBLK20";
        emit page->signal_BarCodeScannerData(code);
        QCOMPARE(page->var_CBox_ColourFilter->currentText(), QStringLiteral("[SHOW ALL]"));
        page->func_UtilizeMode();
    }

    // The demo program: slab size, its strip set (parts listed once, QTY 1,
    // the usable length) and its loose part; a shaped program counts label
    // entries ("a|b|a||" is 2) and its strips; switching folders clears all.
    void programInformation()
    {
        // The demo rows are expected to show today's date in dd-MM-yyyy form.
        const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
        // The maximum width of a QZWHT20 slab, as text with 0.1 precision, is the length expected
        // on the merged upstand row.
        const QString usable = func_NumberToText(func_GetSlabMaxSize(QStringLiteral("QZWHT20")).width(), 0.1);
        auto page = screen();
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 3, 30000);
        // Only logged through qInfo; no assertion depends on the time.
        QElapsedTimer shown;
        shown.start();
        selectProgram(*page, QStringLiteral("QZWHT20_0002"));
        qInfo("selection to program information: %lld ms", shown.elapsed());
        QStandardItemModel* model = page->var_Model_PrgInfo;
        QCOMPARE(page->var_Current_ProgramName->text(), QStringLiteral("QZWHT20_0002"));
        QCOMPARE(page->var_LineEdit_Slab_Lenght->text(), QStringLiteral("3050"));
        QCOMPARE(page->var_LineEdit_Slab_Thickness->text(), QStringLiteral("20"));
        QCOMPARE(page->var_LineEdit_ExtraUpstands_Qty->text(), QStringLiteral("0 strips"));
        QCOMPARE(model->rowCount(), 2);
        // The demo program gives two rows: A with QTY 1, and U1 and U2 listed once as a strip set.
        QCOMPARE(rowText(model->index(0, 0)), today + "|100240|A|WORKTOP|2900.0|620.0|20.0|1");
        QCOMPARE(rowText(model->index(1, 0)), today + "|100240|U1, U2|UPSTAND|" + usable + "|100.0|20.0|1");

        // Changed after the screen was built; the next selection reads the shaped schema, so the
        // name is read when a program is chosen.
        var_DatabaseName = var_Shaped;
        selectProgram(*page, QStringLiteral("QZWHT20_0001"));
        QCOMPARE(page->var_LineEdit_ExtraUpstands_Qty->text(), QStringLiteral("2 strips"));
        QCOMPARE(page->var_Strips, (QStringList{"x", "y"}));
        QCOMPARE(page->var_SlabSKU, QStringLiteral("QZWHT20"));
        QCOMPARE(model->rowCount(), 3);
        // A's QTY is 2 from 'a|b|a||'. The merged upstand row stands where its first member U2 was
        // inserted, so B, inserted before U1, comes last.
        QCOMPARE(rowText(model->index(0, 0)), QStringLiteral("15-03-2024|7001|A|WORKTOP|2000.0|600.0|20.0|2"));
        QCOMPARE(rowText(model->index(1, 0)), "15-03-2024|7001|U1, U2|UPSTAND|" + usable + "|100.0|20.0|1");
        // Marked as rework because U2 has rework 1.
        QVERIFY(model->index(1, 0).data(KR_Item_PrgInfo_Root::ROLE_REWORK).toBool());
        QCOMPARE(rowText(model->index(2, 0)), QStringLiteral("15-03-2024|7001|B|WORKTOP|1000.0|600.0|20.0|1"));

        page->var_CBox_DirFilter->setCurrentText(QStringLiteral("BACKUP FOLDER"));
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 1, 30000);
        // Clearing the current index empties the table, the program name, and the strip count.
        page->var_ListView_JobList->setCurrentIndex(QModelIndex());
        QCOMPARE(model->rowCount(), 0);
        QVERIFY(page->var_Current_ProgramName->text().isEmpty());
        QVERIFY(page->var_LineEdit_ExtraUpstands_Qty->text().isEmpty());
        page->func_UtilizeMode();
    }

    // The chosen program's slab shows in its fields from their start, when
    // the program is chosen again as well, and whole in their tooltips.
    void slabFieldsFromStart()
    {
        auto page = screen();
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 3, 30000);
        const QList<QLineEdit*> edits{page->var_LineEdit_Slab_Lenght, page->var_LineEdit_Slab_Width,
                                      page->var_LineEdit_Slab_Thickness, page->var_LineEdit_ExtraUpstands_Qty};
        QStringList shownLater;
        // Run twice, clearing the selection between rounds, so choosing the same program again is
        // checked too.
        for (int time = 0; time < 2; ++time) {
            page->var_ListView_JobList->setCurrentIndex(QModelIndex());
            selectProgram(*page, QStringLiteral("QZWHT20_0002"));
            QCOMPARE(page->var_LineEdit_Slab_Lenght->text(), QStringLiteral("3050"));
            for (QLineEdit* edit : edits) {
                // A field counts as wrong when its cursor is not at 0, so the start of the text
                // would be hidden, or when its tooltip differs from its text.
                if (edit->cursorPosition() != 0 || edit->toolTip() != edit->text())
                    shownLater << QStringLiteral("%1 \"%2\" cursor at %3, tooltip \"%4\"")
                                      .arg(edit->objectName(), edit->text())
                                      .arg(edit->cursorPosition())
                                      .arg(edit->toolTip());
            }
        }
        // Compared as one joined string, so a failure lists every such field at once.
        QCOMPARE(shownLater.join(QStringLiteral("; ")), QString());
        page->func_UtilizeMode();
    }

    // All Labels: the top rows in table order and the stock upstand row;
    // Selected never adds it; Stock Upstands prints only it. Printed to PDF.
    void labels()
    {
        var_DatabaseName = var_Shaped;
        auto page = screen();
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 3, 30000);
        selectProgram(*page, QStringLiteral("QZWHT20_0001"));
        // Kind 0 marks the worktop rows and 1 the upstand rows; the merged upstand row has no
        // part, and the stock upstand row comes last with order STOCK.
        QCOMPARE(printed(action(*page, QStringLiteral("AllLabels"))),
                 (QStringList{"0|7001|A|WORKTOP|2", "1|7001||UPSTAND|1", "0|7001|B|WORKTOP|1",
                              "1|STOCK||Upstand Standard|2"}));
        const QString text = pdfText();
        QVERIFY2(text.contains(QStringLiteral("7001")) && text.contains(QStringLiteral("STOCK")), qPrintable(text));

        // Row 2 is B, so the selected-labels print has only B and no stock row.
        page->var_TableView_Parts->selectRow(2);
        QCOMPARE(printed(action(*page, QStringLiteral("SelLabels"))), QStringList{"0|7001|B|WORKTOP|1"});
        // The stock upstands action prints the stock row alone, and the PDF carries it.
        QCOMPARE(printed(action(*page, QStringLiteral("ExtLabels"))), QStringList{"1|STOCK||Upstand Standard|2"});
        QVERIFY(pdfText().contains(QStringLiteral("STOCK")));
        page->func_UtilizeMode();
    }

    // To PLC: refused from the backup; from the main folder the program is
    // stored in Prg_Dest, named in the status signal, and the move to backup
    // asked for; Layout and To PLC stay disabled until the answer.
    void toPlc()
    {
        auto page = screen();
        QSignalSpy requests(page.get(), &KR_ModeBase::signal_SendSocketData);
        QStringList last;
        // Collects every program name the screen reports as last sent to the machine.
        connect(page.get(), &Mode_Terminal_Line::signal_LastProgramToPLC, this,
                [&last](QString& pPrgName) { last << pPrgName; });
        QAction* plc = action(*page, QStringLiteral("PLC"));
        QAction* pdf = action(*page, QStringLiteral("PDF"));
        page->var_CBox_DirFilter->setCurrentText(QStringLiteral("BACKUP FOLDER"));
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 1, 30000);
        selectProgram(*page, QStringLiteral("QZCAL20_0001"));
        // From the backup folder, the request is refused with a box, nothing is sent, and both
        // actions stay enabled.
        plc->trigger();
        QCOMPARE(takeBoxes(), QStringLiteral("To PLC: Download and Send to PLC allowed from 'Main Folder."));
        QVERIFY(plc->isEnabled() && pdf->isEnabled());
        QCOMPARE(requests.count(), 0);

        page->var_CBox_DirFilter->setCurrentText(QStringLiteral("MAIN FOLDER"));
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 3, 30000);
        selectProgram(*page, QStringLiteral("QZWHT20_0002"));
        plc->trigger();
        // One request names the department, the line and the program; both actions stay disabled
        // while the answer is awaited.
        QCOMPARE(sent(requests), QStringList{"1031|SAW|1|QZWHT20_0002"});
        QVERIFY(!plc->isEnabled() && !pdf->isEnabled());
        // The file is stored in Prg_Dest byte for byte, line ending included; then the program is
        // reported and a second request follows.
        receive(*page, QStringLiteral("QZWHT20_0002.Pgm"), "N10 SAW\r\n");
        QCOMPARE(read(var_Dir.filePath(QStringLiteral("prg/QZWHT20_0002.Pgm"))), QByteArray("N10 SAW\r\n"));
        QCOMPARE(last, QStringList{"QZWHT20_0002"});
        QCOMPARE(sent(requests).last(), QStringLiteral("1032|SAW|1|QZWHT20_0002"));
        // To PLC stays disabled until the move's answer; an empty answer brings both actions back
        // with no box.
        QVERIFY(!plc->isEnabled());
        page->func_MoveProgramToBackup_Answer(QByteArray());
        QVERIFY(plc->isEnabled() && pdf->isEnabled());

        // A non-empty move answer is shown as a box with its text, and To PLC still comes back.
        plc->trigger();
        receive(*page, QStringLiteral("QZWHT20_0002.Pgm"), "N10");
        page->func_MoveProgramToBackup_Answer("No Program QZWHT20_0002");
        QCOMPARE(takeBoxes(), QStringLiteral("Move Program To Backup: No Program QZWHT20_0002"));
        QVERIFY(plc->isEnabled());
        page->func_UtilizeMode();
    }

    // Failures of a transfer: a refused name, an empty destination setting
    // (a warning), a file error while nothing is pending.
    void transferFailures_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("emptyKey");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<bool>("fullDisk"); // the destination is on a full disk
        // Names reaching outside the destination, such as "../x", are refused.
        QTest::newRow("program ../x") << "PLC" << "" << "../x" << "FTP Error: Refused file name ../x" << false;
        QTest::newRow("layout ../x") << "PDF" << "" << "../x.pdf" << "FTP Error: Refused file name ../x.pdf" << false;
        QTest::newRow("no Prg_Dest") << "PLC" << "TERMINAL_LINE/Prg_Dest" << "QZWHT20_0002.Pgm"
                                     << "FTP: No folder is set for the machine's programs (Prg_Dest)." << false;
        QTest::newRow("no Pdf_Dest") << "PDF" << "TERMINAL_LINE/Pdf_Dest" << "QZWHT20_0002.pdf"
                                     << "FTP: No folder is set for the cutting layouts (Pdf_Dest)." << false;
        QTest::newRow("full Prg_Dest disk") << "PLC" << "" << "QZWHT20_0002.Pgm" << "FTP: No space left on device" << true;
    }
    void transferFailures()
    {
        QFETCH(QString, action);
        QFETCH(QString, emptyKey);
        QFETCH(QString, name);
        QFETCH(QString, boxes);
        QFETCH(bool, fullDisk);
        // Blanks one destination setting for this row only; init restores it for the next test.
        if (!emptyKey.isEmpty())
            var_Ini->setValue(emptyKey, QString());
        const QString destination = var_Dir.filePath(QStringLiteral("prg"));
        std::unique_ptr<KR_TestFiles::FullDisk> disk;
        if (fullDisk) {
            QVERIFY(QDir().mkpath(destination));
            // The destination is filled before the screen exists, so the stored program cannot
            // fit.
            disk = std::make_unique<KR_TestFiles::FullDisk>(destination);
            KR_REQUIRE_FULL_DISK(*disk);
            QVERIFY(disk->fill());
        }
        auto page = screen();
        QSignalSpy requests(page.get(), &KR_ModeBase::signal_SendSocketData);
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 3, 30000);
        selectProgram(*page, QStringLiteral("QZWHT20_0002"));
        QAction* trigger = this->action(*page, action);
        trigger->trigger();
        // The action is disabled from the request until its answer.
        QVERIFY(!trigger->isEnabled());
        receive(*page, name, "DATA");
        QCOMPARE(takeBoxes(), boxes);
        QVERIFY(trigger->isEnabled());
        // Only the trigger's own request was sent; the failure sends nothing more.
        QCOMPARE(requests.count(), 1);
        // A refused name must not have written into the folder above the destinations.
        QVERIFY(!QFile::exists(var_Dir.filePath(QStringLiteral("x"))));
        QVERIFY(!QFile::exists(var_Dir.filePath(QStringLiteral("x.pdf"))));
        if (fullDisk)
            QCOMPARE(KR_TestFiles::listTree(destination), QStringList{QStringLiteral(".filler")});

        // An error arriving while nothing is pending is still shown, and the action stays enabled.
        QByteArray error("No File X.pdf");
        emit page->signal_FTP_Error(error);
        QCOMPARE(takeBoxes(), QStringLiteral("FTP Error: No File X.pdf"));
        QVERIFY(trigger->isEnabled());
        page->func_UtilizeMode();
    }

    // A wait for the server ends after its time-out: the box says so (for
    // the move to backup, that the move was not confirmed: the program is
    // at the saw and may still be in the line's folder), the actions come
    // back, the status is told, and a late file is not taken.
    void answerTimeOut_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("programArrives"); // only the move to backup stays unanswered
        QTest::addColumn<QString>("boxes");
        QTest::newRow("layout") << "PDF" << false << "FTP Error: The server did not answer within 0.2 s";
        QTest::newRow("program") << "PLC" << false << "FTP Error: The server did not answer within 0.2 s";
        QTest::newRow("move to backup") << "PLC" << true
                                        << "Move Program To Backup: The server did not answer within 0.2 s: "
                                           "the move of QZWHT20_0002 to backup was not confirmed";
    }
    void answerTimeOut()
    {
        QFETCH(QString, action);
        QFETCH(bool, programArrives);
        QFETCH(QString, boxes);
        auto page = screen();
        // 200 ms, which the boxes print as "0.2 s".
        page->var_AnswerWait->var_TimeOut = 200;
        QSignalSpy silent(page.get(), &KR_ModeBase::signal_ServerNotAnswering);
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 3, 30000);
        selectProgram(*page, QStringLiteral("QZWHT20_0002"));
        QAction* trigger = this->action(*page, action);
        trigger->trigger();
        // In the move row the program arrives, so the wait that times out is the move's.
        if (programArrives)
            receive(*page, QStringLiteral("QZWHT20_0002.Pgm"), "N10");
        QVERIFY(!trigger->isEnabled());
        // The time-out is reported once through signal_ServerNotAnswering.
        QTRY_COMPARE_WITH_TIMEOUT(silent.count(), 1, 30000);
        QCOMPARE(takeBoxes(), boxes);
        QVERIFY(trigger->isEnabled());
        // A file arriving after the time-out is stored in neither destination.
        receive(*page, QStringLiteral("late.pdf"), "late");
        QVERIFY(!QFile::exists(var_Dir.filePath(QStringLiteral("pdf/late.pdf"))));
        QVERIFY(!QFile::exists(var_Dir.filePath(QStringLiteral("prg/late.pdf"))));
        page->func_UtilizeMode();
    }

    // The connection is lost while To PLC runs: the actions come back. The
    // program is in the machine's folder once it is stored, so a move to
    // backup still unanswered is said to be unconfirmed (the program may
    // still be listed); a program not stored yet is said not to be
    // transferred; a move answered or given up before (which said so then)
    // leaves nothing more to say. The acceptance after the reconnection
    // says nothing either.
    void lostConnectionDuringToPlc_data()
    {
        QTest::addColumn<QString>("before"); // how far To PLC went
        QTest::addColumn<QString>("boxes");
        QTest::newRow("move unanswered") << "stored" << "Move Program To Backup: The connection to the server was lost: "
                                                        "the move of QZWHT20_0002 to backup was not confirmed";
        QTest::newRow("move answered") << "answered" << "";
        QTest::newRow("move given up") << "given up" << "";
        QTest::newRow("program not arrived")
            << "asked" << "To PLC: The connection to the server was lost: the program QZWHT20_0002 was not transferred";
    }
    void lostConnectionDuringToPlc()
    {
        QFETCH(QString, before);
        QFETCH(QString, boxes);
        auto page = screen();
        QAction* plc = action(*page, QStringLiteral("PLC"));
        QAction* pdf = action(*page, QStringLiteral("PDF"));
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 3, 30000);
        selectProgram(*page, QStringLiteral("QZWHT20_0002"));
        // "given up" uses 200 ms so its move times out first; the other rows use 20 s so their
        // wait is still running when the connection drops.
        page->var_AnswerWait->var_TimeOut = before == QLatin1String("given up") ? 200 : 20000;
        plc->trigger();
        // Every row except "asked" delivers the program, so it is stored before the loss.
        if (before != QLatin1String("asked"))
            receive(*page, QStringLiteral("QZWHT20_0002.Pgm"), "N10\r\n");
        if (before == QLatin1String("answered"))
            page->func_MoveProgramToBackup_Answer(QByteArray());
        if (before == QLatin1String("given up")) {
            // Waits until the time-out returns the actions; its box was given then and is consumed
            // here.
            QTRY_VERIFY_WITH_TIMEOUT(plc->isEnabled(), 30000);
            QCOMPARE(takeBoxes(), QStringLiteral("Move Program To Backup: The server did not answer within 0.2 s: "
                                                 "the move of QZWHT20_0002 to backup was not confirmed"));
        }

        // Losing the connection brings both actions back at once.
        page->func_ReconnectingServer(false);
        QVERIFY(plc->isEnabled() && pdf->isEnabled());
        // Told once the loss has been handled.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(takeBoxes(), boxes);
        // The reconnection itself adds no box and leaves both actions enabled.
        page->func_ReconnectingServer(true);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(takeBoxes(), QString());
        QVERIFY(plc->isEnabled() && pdf->isEnabled());
        page->func_UtilizeMode();
    }

    // The server answers the requests in the order they were sent; a slow
    // server answers one the screen has given up on (no answer in time) after
    // the operator has asked again. That late answer (a file, a file error
    // with or without a file's name, the move's answer) is dropped with a
    // log line: nothing stored, sent, shown or ended. The next request takes
    // only its own file: To PLC stores only "<program>.Pgm" and asks for the
    // move once it is stored; Layout stores only "<program>.pdf".
    void lateAnswersOfAGivenUpRequest_data()
    {
        QTest::addColumn<QString>("first");  // given up: "PDF", "PLC", or "PLC+move" (program stored, move unanswered)
        QTest::addColumn<QString>("second"); // asked after it: "PDF" or "PLC"
        // The first request's answers, let go once the second is sent:
        // "file:<name>", "error:<text>" or "move:<text>".
        QTest::addColumn<QStringList>("late");
        QTest::addColumn<QStringList>("programs"); // Prg_Dest at the end
        QTest::addColumn<QStringList>("layouts");  // Pdf_Dest at the end
        const QStringList none;
        const QStringList program{"QZWHT20_0002.Pgm"};
        const QStringList layout{"QZWHT20_0002.pdf"};
        QTest::newRow("layout, then To PLC") << "PDF" << "PLC" << QStringList{"file:QZWHT20_0002.pdf"} << program << none;
        QTest::newRow("layout's error, then To PLC")
            << "PDF" << "PLC" << QStringList{"error:No File QZWHT20_0002.pdf"} << program << none;
        QTest::newRow("layout's error naming no file, then To PLC")
            << "PDF" << "PLC" << QStringList{"error:Permission denied"} << program << none;
        QTest::newRow("program, then To PLC again") << "PLC" << "PLC" << QStringList{"file:QZWHT20_0002.Pgm"} << program << none;
        QTest::newRow("program's error naming no file, then Layout")
            << "PLC" << "PDF" << QStringList{"error:Permission denied"} << none << layout;
        QTest::newRow("move, then Layout") << "PLC+move" << "PDF" << QStringList{"move:"} << program << layout;
        QTest::newRow("move refused, then Layout")
            << "PLC+move" << "PDF" << QStringList{"move:No Program QZWHT20_0002"} << program << layout;
    }
    void lateAnswersOfAGivenUpRequest()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, late);
        QFETCH(QStringList, programs);
        QFETCH(QStringList, layouts);
        const QString prg = var_Dir.filePath(QStringLiteral("prg"));
        const QString pdf = var_Dir.filePath(QStringLiteral("pdf"));
        // Each row starts with both destinations empty, so the final listings show only this row's
        // files.
        for (const QString& folder : {prg, pdf}) {
            QDir(folder).removeRecursively();
            QVERIFY(QDir().mkpath(folder));
        }
        const auto files = [](const QString& pFolder) { return QDir(pFolder).entryList(QDir::Files, QDir::Name); };
        auto page = screen();
        QSignalSpy requests(page.get(), &KR_ModeBase::signal_SendSocketData);
        // What the machine's folder holds when the move to backup is asked for.
        QList<QByteArray> atMove;
        // Records the program file's content at the moment the move request goes out, proving the
        // move is asked for only after the file is stored.
        connect(page.get(), &KR_ModeBase::signal_SendSocketData, this, [&](int pCommand, const QByteArray&) {
            if (pCommand == DONATONI_MOVE_PROGRAM_TOBACKUP)
                atMove << read(var_Dir.filePath(QStringLiteral("prg/QZWHT20_0002.Pgm")));
        });
        QStringList last;
        connect(page.get(), &Mode_Terminal_Line::signal_LastProgramToPLC, this,
                [&last](QString& pPrgName) { last << pPrgName; });
        QSignalSpy silent(page.get(), &KR_ModeBase::signal_ServerNotAnswering);
        QAction* plc = action(*page, QStringLiteral("PLC"));
        QAction* pdfAction = action(*page, QStringLiteral("PDF"));
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 3, 30000);
        selectProgram(*page, QStringLiteral("QZWHT20_0002"));

        QStringList expected;
        // The first request times out after 200 ms, so it is given up before the second is sent.
        page->var_AnswerWait->var_TimeOut = 200;
        if (first == QLatin1String("PDF")) {
            pdfAction->trigger();
            expected << "1030|QZWHT20_0002";
        } else {
            plc->trigger();
            expected << "1031|SAW|1|QZWHT20_0002";
            if (first == QLatin1String("PLC+move")) {
                receive(*page, QStringLiteral("QZWHT20_0002.Pgm"), "N10 FIRST\r\n");
                expected << "1032|SAW|1|QZWHT20_0002";
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(silent.count(), 1, 30000);
        QCOMPARE(takeBoxes(), first == QLatin1String("PLC+move")
                                  ? QStringLiteral("Move Program To Backup: The server did not answer within 0.2 s: "
                                                   "the move of QZWHT20_0002 to backup was not confirmed")
                                  : QStringLiteral("FTP Error: The server did not answer within 0.2 s"));
        QVERIFY(plc->isEnabled() && pdfAction->isEnabled());
        // 20 s for the second request, so it cannot time out during the checks that follow.
        page->var_AnswerWait->var_TimeOut = 20000;
        // The content stored at the first move, present only in the PLC+move rows.
        const QByteArray firstMove = atMove.isEmpty() ? QByteArray() : atMove.takeFirst();
        // The program is reported only when the first request stored it.
        QCOMPARE(last, first == QLatin1String("PLC+move") ? QStringList{"QZWHT20_0002"} : QStringList());
        last.clear();

        if (second == QLatin1String("PDF")) {
            pdfAction->trigger();
            expected << "1030|QZWHT20_0002";
        } else {
            plc->trigger();
            expected << "1031|SAW|1|QZWHT20_0002";
        }
        QCOMPARE(sent(requests), expected);

        // The late answers: each dropped with a log line, nothing else.
        for (const QString& answer : late) {
            // Each late answer is "kind:text", for example "error:Permission denied", split at the
            // first colon.
            const QString kind = answer.section(QLatin1Char(':'), 0, 0);
            const QString text = answer.section(QLatin1Char(':'), 1);
            // The text is escaped so characters in it match literally; ignoreMessage fails the
            // test if that warning with "dropped" never comes.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(text) + ".*dropped"));
            if (kind == QLatin1String("file")) {
                receive(*page, text, "LATE " + text.toUtf8());
            } else if (kind == QLatin1String("error")) {
                QByteArray message = text.toUtf8();
                emit page->signal_FTP_Error(message);
            } else {
                page->func_MoveProgramToBackup_Answer(text.toUtf8());
            }
        }
        // Late answers add no box, send no request, and leave both actions disabled, because the
        // second request is still pending.
        QCOMPARE(takeBoxes(), QString());
        QCOMPARE(sent(requests), expected);
        QVERIFY(!plc->isEnabled() && !pdfAction->isEnabled());
        // Only the first request's own stored program may be in Prg_Dest; the late file and error
        // stored nothing.
        QCOMPARE(files(prg), first == QLatin1String("PLC+move") ? QStringList{"QZWHT20_0002.Pgm"} : QStringList());
        QCOMPARE(files(pdf), QStringList());
        QCOMPARE(last, QStringList());

        // The second request's own answer.
        if (second == QLatin1String("PDF")) {
            // The layout's own file is stored, and no further request follows.
            receive(*page, QStringLiteral("QZWHT20_0002.pdf"), "%PDF-1.4 own");
            QCOMPARE(read(var_Dir.filePath(QStringLiteral("pdf/QZWHT20_0002.pdf"))), QByteArray("%PDF-1.4 own"));
            QCOMPARE(sent(requests), expected);
        } else {
            // Storing the program sends the move request, which atMove shows carried the new
            // content.
            receive(*page, QStringLiteral("QZWHT20_0002.Pgm"), "N10 OWN\r\n");
            expected << "1032|SAW|1|QZWHT20_0002";
            QCOMPARE(sent(requests), expected);
            // The move is asked for once the program is stored.
            QCOMPARE(atMove, QList<QByteArray>{"N10 OWN\r\n"});
            QCOMPARE(last, QStringList{"QZWHT20_0002"});
            QVERIFY(!plc->isEnabled());
            // The empty move answer ends the request and brings both actions back.
            page->func_MoveProgramToBackup_Answer(QByteArray());
        }
        QVERIFY(plc->isEnabled() && pdfAction->isEnabled());
        QCOMPARE(takeBoxes(), QString());
        QCOMPARE(files(prg), programs);
        QCOMPARE(files(pdf), layouts);
        // In the PLC+move rows, the late file did not overwrite what the first request stored
        // before its move.
        if (first == QLatin1String("PLC+move"))
            QCOMPARE(firstMove, QByteArray("N10 FIRST\r\n"));
        else if (!programs.isEmpty())
            QCOMPARE(read(var_Dir.filePath(QStringLiteral("prg/QZWHT20_0002.Pgm"))), QByteArray("N10 OWN\r\n"));
        page->func_UtilizeMode();
    }

    // Layout: the PDF is stored in Pdf_Dest and given to the viewer.
    void layout()
    {
        auto page = screen();
        QSignalSpy requests(page.get(), &KR_ModeBase::signal_SendSocketData);
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 3, 30000);
        selectProgram(*page, QStringLiteral("QZWHT20_0002"));
        action(*page, QStringLiteral("PDF"))->trigger();
        // The layout request carries only the program name.
        QCOMPARE(sent(requests), QStringList{"1030|QZWHT20_0002"});
        receive(*page, QStringLiteral("QZWHT20_0002.pdf"), "%PDF-1.4 layout");
        const QString stored = var_Dir.filePath(QStringLiteral("pdf/QZWHT20_0002.pdf"));
        QCOMPARE(read(stored), QByteArray("%PDF-1.4 layout"));
        // The viewer runs as its own process, so its argument file is polled until it names the
        // stored path.
        QTRY_COMPARE_WITH_TIMEOUT(read(var_Viewer + QStringLiteral(".args")), stored.toUtf8() + '\n', 30000);
        // The layout action comes back once the file is stored.
        QVERIFY(action(*page, QStringLiteral("PDF"))->isEnabled());
        page->func_UtilizeMode();
    }

    // Without a viewer set up the screen says so and layouts are only saved.
    void layoutWithoutViewer()
    {
        // The viewer is blank only while the screen is built, then restored for later tests.
        var_Ini->setValue(QStringLiteral("APPLICATIONS/pdf"), QString());
        auto page = screen();
        var_Ini->setValue(QStringLiteral("APPLICATIONS/pdf"), var_Viewer);
        // The missing viewer is reported while loading, and no viewer process is kept.
        QCOMPARE(takeBoxes(), QStringLiteral("PDF Reader application: PDF Reader app isn't setup."));
        QVERIFY(!page->var_PdfProcess);
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page).size(), 3, 30000);
        selectProgram(*page, QStringLiteral("QZWHT20_0001"));
        action(*page, QStringLiteral("PDF"))->trigger();
        receive(*page, QStringLiteral("QZWHT20_0001.pdf"), "%PDF-1.4 layout");
        const QString stored = var_Dir.filePath(QStringLiteral("pdf/QZWHT20_0001.pdf"));
        QCOMPARE(read(stored), QByteArray("%PDF-1.4 layout"));
        // The layout is still stored, and a second box gives its path with native separators.
        QCOMPARE(takeBoxes(), QStringLiteral("PDF Reader application: PDF Reader app isn't setup.\n"
                                             "The cutting layout is saved as %1")
                                  .arg(QDir::toNativeSeparators(stored)));
        page->func_UtilizeMode();
    }
};

QTEST_MAIN(tst_Mode_Terminal_Line)
#include "tst_Mode_Terminal_Line.moc"
