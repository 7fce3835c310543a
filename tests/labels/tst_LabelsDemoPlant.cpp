/*
 * Prints the part labels of demo order 100231 to a PDF and reads them back. initTestCase opens the
 * test database, loads the ZPL module settings into KR_Static::var_SqlSettings and installs a
 * printer source that writes PDF to a temporary file. orderLabels then registers the slab stock
 * model and fills one label row per part from proc_OrderInfo's temporary table. It paints the rows
 * through Dialog_ZplPrintPreview and compares the page count, the page text and the symbols read
 * from each page. orderLabels depends on the database, settings and printer source that
 * initTestCase sets up.
 */
#include "Dialog_ZplPrintPreview.h"
#include "KR_LabelPdf.h"
#include "KR_LabelPrint.h"
#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Part labels of a demo order, filled from the order's parts as the order
// screen fills them and printed with the demo settings: one page a part,
// the slab text, and codes that scan.
class tst_LabelsDemoPlant : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Db;
    // Holds order.pdf and the files written under the "page" name when symbols are read; it lives
    // as long as the test object.
    QTemporaryDir var_Dir;

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        QString error;
        var_Db = KR_TestDb::open(QStringLiteral("tst_labels_demo"), KR_TestDb::schema(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
        // The shared database name is pointed at the test schema before any label code runs.
        TQuenlow_NS::var_DatabaseName = KR_TestDb::schema();
        QSqlQuery settings(var_Db);
        QVERIFY(settings.exec(QStringLiteral("SELECT `KEY`, `VALUE` FROM view_module_settings WHERE `KEY` LIKE 'ZPL/%'")));
        // Only settings whose key starts with ZPL/ are copied, each stored under the key that
        // func_SettingKey makes of it.
        while (settings.next())
            KR_Static::var_SqlSettings.insert(TQuenlow_NS::func_SettingKey(settings.value(0).toString()), settings.value(1));
        const QString pdf = var_Dir.filePath(QStringLiteral("order.pdf"));
        // The source ignores its argument and returns a new PDF printer at screen resolution that
        // writes to order.pdf; orderLabels holds the printer it gets in a unique_ptr that deletes
        // it.
        func_SetLabelPrinterSource([pdf](const QString&) {
            auto* printer = new QPrinter(QPrinter::ScreenResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return printer;
        });
    }

    void cleanupTestCase()
    {
        // Resets the printer source to an empty function and clears the registered SQL models, the
        // stock model among them.
        func_SetLabelPrinterSource({});
        TQuenlow_NS::func_ClearSqlModels();
    }

    void orderLabels()
    {
        // The slab stock the office client loads.
        auto* stock = new KR_SqlQueryModel_SlabStock();
        QVERIFY(stock->func_SetQuery(var_Db, QStringLiteral("SELECT * FROM %1.view_slabs_stock").arg(KR_TestDb::schema())));
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK, stock);
        QSqlQuery query(var_Db);
        QVERIFY(query.exec(QStringLiteral("SELECT code, colour FROM view_slabs_stock WHERE sku = 'QZWHT20'")));
        QVERIFY(query.next());
        // The frame "() " adds three characters, so more than four means code and colour add at
        // least two, and an empty slab text cannot pass the page check.
        const QString slab = QStringLiteral("(%1) %2").arg(query.value(0).toString(), query.value(1).toString());
        QVERIFY(slab.size() > 4);

        QVERIFY(query.exec(QStringLiteral("SELECT manifest FROM orders WHERE `order` = '100231'")));
        QVERIFY(query.next());
        // The manifest date is read from the order, so proc_OrderInfo is called with the order's
        // own date.
        const QDate manifest = query.value(0).toDate();
        QVERIFY(query.prepare(QStringLiteral("CALL %1.proc_OrderInfo(:date,:order,:part);").arg(KR_TestDb::schema())));
        query.bindValue(QStringLiteral(":date"), manifest);
        query.bindValue(QStringLiteral(":order"), QStringLiteral("100231"));
        // The part is bound as a null string; the temporary table the call fills is read next and
        // must hold three rows.
        query.bindValue(QStringLiteral(":part"), QVariant(QMetaType(QMetaType::QString)));
        QVERIFY(query.exec());
        QVERIFY(query.exec(QStringLiteral("SELECT * FROM tmpTable_OrderInfoData;")));

        // The PDF read below is the file the source from initTestCase names, so this printer must
        // come from that source.
        std::unique_ptr<QPrinter> printer(func_CreateLabelPrinter(LABEL_PART));
        QVERIFY(printer);
        Dialog_ZplPrintPreview dialog(nullptr, printer.get(), LABEL_PART);
        QStringList expected;  // per page: the symbols read back
        while (query.next()) {
            LabelRow cells = func_CreateLabelRow();
            const auto set = [&](int pColumn, const char* pField) {
                cells.at(pColumn)->setData(query.value(QString::fromLatin1(pField)), Qt::DisplayRole);
            };
            cells.at(LABEL_COL_MANIFEST)->setData(manifest.toString(QStringLiteral("dd-MM-yyyy")), Qt::DisplayRole);
            set(LABEL_COL_ORDER, "order");
            set(LABEL_COL_PART, "part");
            set(LABEL_COL_IFS, "ifs");
            // Upstands get part kind 2, all other parts 0.
            cells.at(LABEL_COL_PART_KIND)->setData(query.value(QStringLiteral("is_upstand")).toBool() ? 2 : 0, Qt::DisplayRole);
            set(LABEL_COL_TYPE, "type");
            set(LABEL_COL_SKU, "sku");
            set(LABEL_COL_LENGTH, "lenght");
            set(LABEL_COL_WIDTH, "width");
            set(LABEL_COL_THICK, "thick");
            set(LABEL_COL_FEATURES, "zpl_objects");
            set(LABEL_COL_PATH, "full_path");
            set(LABEL_COL_BC_POLISHED, "bc_polished");
            set(LABEL_COL_AD_POLISHED, "ad_polished");
            set(LABEL_COL_AB_DETAILS, "ab_details");
            set(LABEL_COL_BC_DETAILS, "bc_details");
            set(LABEL_COL_CD_DETAILS, "cd_details");
            set(LABEL_COL_AD_DETAILS, "ad_details");
            set(LABEL_COL_ZONE, "zone");
            // Each label must carry a QR code of the IFS value and, unless the part is an upstand,
            // a Code 128 of "100231_" followed by the part.
            QStringList symbols{QStringLiteral("QR-Code:") + query.value(QStringLiteral("ifs")).toString()};
            if (!query.value(QStringLiteral("is_upstand")).toBool())
                symbols.prepend(QStringLiteral("CODE-128:100231_") + query.value(QStringLiteral("part")).toString());
            expected << symbols.join(QLatin1Char('|'));
            dialog.func_AddRow(cells);
        }
        // Three parts, so three pages.
        QCOMPARE(expected.size(), 3);
        // The labels are painted straight through slot_PaintRequested on the same printer, without
        // showing the dialog.
        dialog.slot_PaintRequested(printer.get());

        const QString pdf = var_Dir.filePath(QStringLiteral("order.pdf"));
        // The page count, read from the PDF's info output, must be exactly 3.
        QVERIFY(KR_LabelPdf::run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages: +3\\n"))));
        // Page texts are separated by form feeds, so pages.at(0) is the first label.
        const QStringList pages = KR_LabelPdf::text(pdf).split(QLatin1Char('\f'));
        QVERIFY2(pages.at(0).contains(QStringLiteral("Program ID: 100231_A")), qPrintable(pages.at(0)));
        QVERIFY(pages.at(0).contains(QStringLiteral("POLISH > CNC > FINISH")));
        for (int page = 0; page < 3; ++page)
            QVERIFY2(pages.at(page).contains(slab), qPrintable(pages.at(page)));
        // KR_LabelPdf::symbols counts pages from 1, hence page - 1 into expected.
        for (int page = 1; page <= 3; ++page) {
            QStringList found = KR_LabelPdf::symbols(pdf, page, var_Dir.filePath(QStringLiteral("page")));
            found.sort();
            QCOMPARE(found.join(QLatin1Char('|')), expected.at(page - 1));
        }
    }
};

QTEST_MAIN(tst_LabelsDemoPlant)
#include "tst_LabelsDemoPlant.moc"
