/*
 * Prints label rows through Dialog_ZplPrintPreview into a PDF in a temporary folder and reads the
 * result back with pdfinfo and the KR_LabelPdf helpers. initTestCase points
 * func_CreateLabelPrinter's source at a lambda that counts its calls and returns a PDF printer on
 * var_Pdf. It also routes KR_MessageBox to a handler that records each box in var_Boxes rather
 * than showing it. init rewrites the page-size, weight, density and resolution settings before
 * every test, so changes a test makes do not leak into the next one. cleanup fails any test that
 * leaves a recorded message behind, so a test that expects a message must remove it itself.
 */
#include "Dialog_ZplPrintPreview.h"
#include "KR_LabelPdf.h"
#include "KR_LabelPrint.h"
#include "KR_MessageBox.h"
#include "KR_Static.h"
#include "KR_TestFiles.h"
#include "TQuenlow_NS.h"

#include <QFont>
#include <QFontMetrics>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

// Labels painted into PDF files through the non-interactive printer path:
// pages, page size, texts, and the QR and Code 128 symbols read back from
// a page rasterised at the label printer's resolution.
class tst_Dialog_ZplPrintPreview : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    // The output path inside var_Dir; print() deletes it before each run.
    QString var_Pdf;
    // Counts the printers the source lambda has made, so a test can show that no printer was asked
    // for.
    int var_SourceCalls = 0;
    // One "Title: text" entry for each message box raised.
    QStringList var_Boxes;

    // Writes the setting under func_SettingKey's full key in KR_Static::var_SqlSettings; an
    // invalid QVariant removes the key instead.
    static void setting(const QString& pKey, const QVariant& pValue)
    {
        const QString key = TQuenlow_NS::func_SettingKey(pKey);
        if (pValue.isValid())
            KR_Static::var_SqlSettings.insert(key, pValue);
        else
            KR_Static::var_SqlSettings.remove(key);
    }

    // A label row as the order screen fills it.
    static LabelRow row(const QString& pOrder, const QString& pPart, int pKind, int pCopies, const QString& pPath = {})
    {
        // The IFS cell becomes "IFS-<order>-<part>", for example "IFS-100231-A", which the QR code
        // must carry; every value is set on Qt::DisplayRole.
        LabelRow cells = func_CreateLabelRow();
        const auto set = [&](int pColumn, const QVariant& pValue) { cells.at(pColumn)->setData(pValue, Qt::DisplayRole); };
        set(LABEL_COL_MANIFEST, QStringLiteral("12-12-2026"));
        set(LABEL_COL_ORDER, pOrder);
        set(LABEL_COL_PART, pPart);
        set(LABEL_COL_IFS, QStringLiteral("IFS-%1-%2").arg(pOrder, pPart));
        set(LABEL_COL_PART_KIND, pKind);
        set(LABEL_COL_TYPE, QStringLiteral("WORKTOP  LEFT HAND"));
        set(LABEL_COL_SKU, QStringLiteral("QZWHT20"));
        set(LABEL_COL_LENGTH, 3000.0);
        set(LABEL_COL_WIDTH, 600.0);
        set(LABEL_COL_THICK, 20.0);
        set(LABEL_COL_FEATURES, QStringLiteral("SINK,,HOB"));
        set(LABEL_COL_PATH, pPath);
        set(LABEL_COL_AB_DETAILS, QStringLiteral("Polish"));
        set(LABEL_COL_BC_DETAILS, QStringLiteral("Raw"));
        set(LABEL_COL_CD_DETAILS, QStringLiteral("Raw"));
        set(LABEL_COL_AD_DETAILS, QStringLiteral("Raw"));
        set(LABEL_COL_COPIES, pCopies);
        set(LABEL_COL_ZONE, QStringLiteral("Z2"));
        return cells;
    }

    // Prints the rows with a printer from func_CreateLabelPrinter into var_Pdf.
    bool print(int pKind, const QList<LabelRow>& pRows)
    {
        // Deleting the old file first means a refused print cannot pass a later check with a file
        // left by an earlier test.
        QFile::remove(var_Pdf);
        std::unique_ptr<QPrinter> printer(func_CreateLabelPrinter(pKind));
        // The rows' items are deleted here, since no dialog receives them.
        if (!printer) {
            for (const LabelRow& cells : pRows)
                qDeleteAll(cells);
            return false;
        }
        Dialog_ZplPrintPreview dialog(nullptr, printer.get(), pKind);
        for (const LabelRow& cells : pRows)
            dialog.func_AddRow(cells);
        // Paints straight into the printer, without showing the preview.
        dialog.slot_PaintRequested(printer.get());
        return true;
    }

    // Returns the trimmed text after "Field:" on the matching pdfinfo line, or an empty string if
    // no line matches; the colon keeps "Page size" and "Pages" apart.
    QString pdfInfo(const QString& pField) const
    {
        for (const QString& line : KR_LabelPdf::run(QStringLiteral("pdfinfo"), {var_Pdf}).split(QLatin1Char('\n'))) {
            if (line.startsWith(pField + QLatin1Char(':')))
                return line.mid(pField.size() + 1).trimmed();
        }
        return QString();
    }

    QString pdfText() const { return KR_LabelPdf::text(var_Pdf); }

    // The symbols zbarimg finds on a page rasterised at 203 dpi, as "TYPE:data".
    QStringList symbols(int pPage) const
    {
        // Each call writes its page image to var_Dir/page.png, overwriting the image from the
        // previous call.
        return KR_LabelPdf::symbols(var_Pdf, pPage, var_Dir.filePath(QStringLiteral("page")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(var_Dir.isValid());
        var_Pdf = var_Dir.filePath(QStringLiteral("labels.pdf"));
        // The lambda ignores its argument and always returns a new PDF printer at screen
        // resolution writing to var_Pdf.
        func_SetLabelPrinterSource([this](const QString&) {
            ++var_SourceCalls;
            auto* printer = new QPrinter(QPrinter::ScreenResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(var_Pdf);
            return printer;
        });
        // Every box is recorded and answered with Ok, so no test waits on a dialog.
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes << pTitle + QLatin1String(": ") + pText;
            return QMessageBox::Ok;
        });
    }

    // Lists the unexpected messages in the failure text.
    void cleanup() { QVERIFY2(var_Boxes.isEmpty(), qPrintable(var_Boxes.join(QLatin1Char('\n')))); }

    void init()
    {
        // Part labels are 75 × 150 mm and upstands 40 × 150 mm; pages() expects 425 × 213 pts,
        // since 150 mm is 425.2 pt and 75 mm is 212.6 pt, so the long side is the page width.
        setting(QStringLiteral("ZPL/Part/PageSize/Width"), QStringLiteral("75"));
        setting(QStringLiteral("ZPL/Part/PageSize/Height"), QStringLiteral("150"));
        setting(QStringLiteral("ZPL/Upstand/PageSize/Width"), QStringLiteral("40"));
        setting(QStringLiteral("ZPL/Upstand/PageSize/Height"), QStringLiteral("150"));
        setting(QStringLiteral("ZPL/ShowWeight"), QStringLiteral("true"));
        setting(QStringLiteral("ZPL/QuartzDensity"), QStringLiteral("2.4"));
        // At 203 dpi the dialog's own 8 dots per millimetre, checked in maths(), matches this DPMM
        // setting.
        setting(QStringLiteral("ZPL/Printer/DPMM"), QStringLiteral("8"));
        setting(QStringLiteral("ZPL/Printer/Resolution"), QStringLiteral("203"));
    }

    void cleanupTestCase()
    {
        func_SetLabelPrinterSource({});
        KR_MessageBox::func_SetHandler({});
    }

    // Dots per millimetre from the resolution, the dot rectangle of a box of
    // cells and the text sizes fitted to a box.
    void maths_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("dpmm");
        QTest::addColumn<QRect>("cells");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QRect>("dots");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fitted");  // -1: the box width times the text's height-to-width ratio

        const QRect qr(QPoint(3, 2), QPoint(23, 22));
        // 203 / 25.4 is about 7.99, giving 8 dots per mm; cells 3 to 23 are 21 wide, so left = 3 ×
        // 8 + 8 = 32, top = 2 × 8 + 8 = 24, and right = 32 + 168 − 1 = 199. A single "1" fitted to
        // this square box takes its height, 21.
        QTest::newRow("203 dpi, QR box") << 203 << 8 << qr << QPoint(8, 8) << QRect(QPoint(32, 24), QPoint(199, 191))
                                         << "1" << 21;
        // 300 / 25.4 is about 11.8, giving 12; left = 3 × 12 + 12 = 48, top = 2 × 12 + 12 = 36,
        // and right = 48 + 21 × 12 − 1 = 299.
        QTest::newRow("300 dpi, QR box") << 300 << 12 << qr << QPoint(12, 12)
                                         << QRect(QPoint(48, 36), QPoint(299, 287)) << "1" << 21;
        // Cells 0 to 24 by 0 to 5 are 25 × 6, giving 200 × 48 dots; the text is limited by the box
        // height, 6.
        QTest::newRow("wide box keeps its height") << 203 << 8 << QRect(QPoint(0, 0), QPoint(24, 5)) << QPoint(0, 0)
                                                   << QRect(0, 0, 200, 48) << "1" << 6;
        // Cells 74 to 82 by 13 to 20 give left 888 and top 156, with a width of 9 × 12 = 108 and a
        // height of 8 × 12 = 96; a long text in this narrow box is limited by its width.
        QTest::newRow("tall box fits the width") << 300 << 12 << QRect(QPoint(74, 13), QPoint(82, 20)) << QPoint(0, 0)
                                                 << QRect(QPoint(888, 156), QPoint(995, 251)) << "A1B2C3D4E5" << -1;
    }

    void maths()
    {
        QFETCH(int, dpi);
        QFETCH(int, dpmm);
        QFETCH(QRect, cells);
        QFETCH(QPoint, origin);
        QFETCH(QRect, dots);
        QFETCH(QString, text);
        QFETCH(int, fitted);

        // Passed as an int here, where init() passes strings.
        setting(QStringLiteral("ZPL/Printer/Resolution"), dpi);
        std::unique_ptr<QPrinter> printer(func_CreateLabelPrinter(LABEL_PART));
        QVERIFY(printer);
        Dialog_ZplPrintPreview dialog(nullptr, printer.get(), LABEL_PART);
        // var_DPMM is compared only after a paint has run.
        dialog.slot_PaintRequested(printer.get());
        QCOMPARE(dialog.var_DPMM, dpmm);
        QCOMPARE(dialog.func_MmRectToDots(cells, origin), dots);
        // A cell rectangle counts both edges, so 21 cells at 8 dots are 168 dots wide.
        QCOMPARE(dialog.func_MmRectToDots(cells, origin).width(), cells.width() * dpmm);

        // The expected size is derived with this same font, so the check holds whichever face the
        // system substitutes.
        const QFont font(QStringLiteral("Liberation Sans Narrow"));
        if (fitted < 0) {
            const QRect bounds = QFontMetrics(font).boundingRect(text);
            // Precondition for the width case: the text is relatively wider than the box, so the
            // width is what limits it.
            QVERIFY(double(bounds.height()) / bounds.width() < double(cells.height()) / cells.width());
            fitted = int(cells.width() * double(bounds.height()) / bounds.width());
        }
        QCOMPARE(func_FitFontSize(font, text, cells), fitted);
    }

    void printerName_data()
    {
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // An exact match wins over a case-insensitive one, so the answer is index 1 even though
        // index 0 matches ignoring case; a match in case only gives −1, and so does an empty name,
        // even when the list holds an empty entry.
        QTest::newRow("exact") << QStringList{"Office", "Zebra_ZT410"} << "Zebra_ZT410" << 1;
        QTest::newRow("case differs") << QStringList{"zebra_zt410", "Zebra_ZT410"} << "Zebra_ZT410" << 1;
        QTest::newRow("only another case") << QStringList{"zebra_zt410"} << "Zebra_ZT410" << -1;
        QTest::newRow("empty setting") << QStringList{"", "Office"} << "" << -1;
    }

    void printerName()
    {
        QFETCH(QStringList, available);
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(func_FindPrinterName(available, name), index);
    }

    // What the print dialog leaves chosen: "Print to File" gives a PDF printer
    // of that file; a printer that is not installed, or a file without a name, none.
    void printerFromChoice_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("made");
        QTest::newRow("print to file") << true << "labels.pdf" << "" << true;
        QTest::newRow("file without a name") << true << "" << "" << false;
        QTest::newRow("printer not installed") << false << "" << "No Such Printer 42" << false;
    }

    void printerFromChoice()
    {
        QFETCH(bool, pdf);
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(bool, made);
        // Supplies a real path for "Print to File"; an empty file name is set as an empty QString.
        QTemporaryDir folder;
        QPrinter chosen(QPrinter::ScreenResolution);
        if (pdf) {
            chosen.setOutputFormat(QPrinter::PdfFormat);
            chosen.setOutputFileName(file.isEmpty() ? QString() : folder.filePath(file));
        } else {
            chosen.setPrinterName(name);
        }
        // The returned printer is a new one, separate from the choice; when one is made, it writes
        // a PDF to the same file.
        std::unique_ptr<QPrinter> printer(func_PrinterFromChoice(chosen));
        QCOMPARE(bool(printer), made);
        if (printer) {
            QCOMPARE(printer->outputFormat(), QPrinter::PdfFormat);
            QCOMPARE(printer->outputFileName(), folder.filePath(file));
        }
    }

    // Labels printed to a PDF file: the file takes its name only once whole;
    // on a full disk the print is refused, the file there before is kept and
    // no partial file stays.
    void printToFile_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("printed") << false;
        QTest::newRow("full disk") << true;
    }
    void printToFile()
    {
        QFETCH(bool, fullDisk);
        KR_TestFiles::FullDisk disk;
        KR_REQUIRE_FULL_DISK(disk);
        const QString file = disk.filePath(QStringLiteral("labels.pdf"));
        // The old content "old" shows whether the file was kept or replaced.
        QVERIFY(KR_TestFiles::writeFile(file, "old"));
        if (fullDisk)
            QVERIFY(disk.fill());
        QPrinter chosen(QPrinter::ScreenResolution);
        chosen.setOutputFormat(QPrinter::PdfFormat);
        chosen.setOutputFileName(file);
        std::unique_ptr<QPrinter> printer(func_PrinterFromChoice(chosen));
        QVERIFY(printer);
        {
            Dialog_ZplPrintPreview dialog(nullptr, printer.get(), LABEL_PART);
            dialog.func_AddRow(row(QStringLiteral("100231"), QStringLiteral("A"), 0, 1));
            dialog.slot_PaintRequested(printer.get());
        }
        // The whole tree is listed, so a temporary file left anywhere would make the comparison
        // fail.
        const QStringList left = KR_TestFiles::listTree(disk.path());
        if (fullDisk) {
            QCOMPARE(var_Boxes.size(), 1);
            QVERIFY2(var_Boxes.takeFirst().startsWith(QStringLiteral("Label Printer: ")), qPrintable(left.join(' ')));
            // On a full disk only the filler and the old file remain, and that file still reads
            // "old".
            QCOMPARE(left, (QStringList{QStringLiteral(".filler"), QStringLiteral("labels.pdf")}));
            QCOMPARE(KR_TestFiles::readFile(file), QByteArray("old"));
        } else {
            QCOMPARE(left, QStringList{QStringLiteral("labels.pdf")});
            // A successful print leaves labels.pdf alone, holding a PDF.
            QVERIFY(KR_TestFiles::readFile(file).startsWith("%PDF"));
        }
    }

    // One page a copy; a row without copies still takes its (empty) page.
    void pages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("copies");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("size");
        QTest::newRow("three copies") << 0 << QList<int>{3} << 3 << "425 x 213 pts";
        QTest::newRow("two rows") << 0 << QList<int>{1, 1} << 2 << "425 x 213 pts";
        QTest::newRow("copies 0") << 0 << QList<int>{0} << 1 << "425 x 213 pts";
        // 2 + 0 + 1 copies give three pages, plus one for the row without copies: 4 pages. An
        // upstand page is 113 pt tall because 40 mm is 113.4 pt.
        QTest::newRow("upstand, copies 0 between") << 1 << QList<int>{2, 0, 1} << 4 << "425 x 113 pts";
    }

    void pages()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, copies);
        QFETCH(int, pages);
        QFETCH(QString, size);
        QList<LabelRow> rows;
        // Every row is the same part; only the number of copies differs.
        for (const int count : copies)
            rows << row(QStringLiteral("100231"), QStringLiteral("A"), 0, count);
        QVERIFY(print(kind, rows));
        QCOMPARE(pdfInfo(QStringLiteral("Pages")).toInt(), pages);
        // pdfinfo writes more after the size, such as a paper name, hence startsWith.
        QVERIFY2(pdfInfo(QStringLiteral("Page size")).startsWith(size), qPrintable(pdfInfo(QStringLiteral("Page size"))));
        // Rotation 0 shows the landscape shape comes from the page size itself, not from rotating
        // the page.
        QCOMPARE(pdfInfo(QStringLiteral("Page rot")), QStringLiteral("0"));
    }

    // The preview itself asks for the pages: one per copy.
    void preview()
    {
        // Unlike print(), this goes through the preview widget's own paint requests.
        std::unique_ptr<QPrinter> printer(func_CreateLabelPrinter(LABEL_PART));
        QVERIFY(printer);
        Dialog_ZplPrintPreview dialog(nullptr, printer.get(), LABEL_PART);
        dialog.func_AddRow(row(QStringLiteral("100231"), QStringLiteral("A"), 0, 2));
        dialog.func_AddRow(row(QStringLiteral("100231"), QStringLiteral("B"), 0, 1));
        dialog.show();
        auto* widget = dialog.findChild<QPrintPreviewWidget*>();
        QVERIFY(widget);
        // The widget builds its pages after show(), so the count is polled for up to 10 s: 2 + 1
        // copies give 3 pages.
        QTRY_COMPARE_WITH_TIMEOUT(widget->pageCount(), 3, 10000);
        QCOMPARE(dialog.var_DPMM, 8);
    }

    // The texts derived from the rows.
    void texts()
    {
        // One page for each row: an ordinary part, an upstand part with a path, a stock row with
        // no path, and an ordinary part with a path.
        QVERIFY(print(LABEL_PART, {row(QStringLiteral("100231"), QStringLiteral("A"), 0, 1),
                                   row(QStringLiteral("100240"), QStringLiteral("U1"), 2, 1, QStringLiteral("SAW,,POLISH")),
                                   row(QStringLiteral("STOCK"), QStringLiteral("STOCK"), 1, 1),
                                   row(QStringLiteral("100250"), QStringLiteral("B"), 0, 1, QStringLiteral("SAW,,POLISH"))}));
        const QStringList pages = pdfText().split(QLatin1Char('\f'));
        QCOMPARE(pages.size(), 5);  // four pages and what follows the last form feed
        // 3000 × 600 × 20 mm is 36,000 cm³, and with density 2.4 that is 86.4, shown as "86 kg.".
        QVERIFY2(pages.at(0).contains(QStringLiteral("86 kg.")), qPrintable(pages.at(0)));
        QVERIFY(pages.at(0).contains(QStringLiteral("Not Nested")));
        // The program ID is "<order>_<part>".
        QVERIFY(pages.at(0).contains(QStringLiteral("Program ID: 100231_A")));
        // The upstand part's path "SAW,,POLISH" is shown as "POLISH > FINISH", with no SAW.
        QVERIFY(pages.at(1).contains(QStringLiteral("POLISH > FINISH")));
        QVERIFY(!pages.at(1).contains(QStringLiteral("SAW")));
        // The stock row has no path, yet it still shows "POLISH > FINISH" and a Program ID line,
        // though not "Program ID: STOCK".
        QVERIFY(pages.at(2).contains(QStringLiteral("POLISH > FINISH")));
        QVERIFY(pages.at(2).contains(QStringLiteral("Program ID:")));
        QVERIFY(!pages.at(2).contains(QStringLiteral("Program ID: STOCK")));
        // An ordinary part shows its path with the empty step skipped: "SAW > POLISH".
        QVERIFY(pages.at(3).contains(QStringLiteral("SAW > POLISH")));
        QVERIFY(pages.at(3).contains(QStringLiteral("Program ID: 100250_B")));
        // No slab stock loaded: the slab text is the empty parentheses.
        QCOMPARE(func_LabelSlabText(QStringLiteral("QZWHT20")), QStringLiteral("() "));

        // With the weight turned off, the upstand layout shows the zone but no Program ID or "Not
        // Nested".
        setting(QStringLiteral("ZPL/ShowWeight"), QStringLiteral("false"));
        QVERIFY(print(LABEL_UPSTAND_2, {row(QStringLiteral("100231"), QStringLiteral("A"), 2, 1)}));
        const QString upstand = pdfText();
        QVERIFY2(upstand.contains(QStringLiteral("Zone: Z2")), qPrintable(upstand));
        QVERIFY(!upstand.contains(QStringLiteral("Program ID")));
        QVERIFY(!upstand.contains(QStringLiteral("Not Nested")));
    }

    // An upstand lying the other way round (BC raw, AD polished) has its
    // side texts swapped, on the part layout and on the upstand layouts.
    void sidesChangePlaces_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("partKind");
        QTest::addColumn<bool>("bcPolished");
        QTest::addColumn<bool>("adPolished");
        QTest::addColumn<QStringList>("order");  // top to bottom, left to right
        // Lists the expected order of the side names read from top to bottom and left to right;
        // the sides trade places only when an upstand part has BC raw and AD polished.
        const QStringList kept{"BCside", "ABside", "CDside", "ADside"};
        const QStringList swapped{"ADside", "CDside", "ABside", "BCside"};
        QTest::newRow("part layout, upstand turned") << 0 << 2 << false << true << swapped;
        QTest::newRow("part layout, both polished") << 0 << 2 << true << true << kept;
        QTest::newRow("part layout, ordinary part") << 0 << 0 << false << true << kept;
        QTest::newRow("upstand 1, turned") << 1 << 2 << false << true << swapped;
        QTest::newRow("upstand 2, neither polished") << 2 << 2 << false << false << kept;
    }

    void sidesChangePlaces()
    {
        QFETCH(int, kind);
        QFETCH(int, partKind);
        QFETCH(bool, bcPolished);
        QFETCH(bool, adPolished);
        QFETCH(QStringList, order);
        // Each side gets a name of its own, so its position can be found in the text.
        LabelRow cells = row(QStringLiteral("100240"), QStringLiteral("U1"), partKind, 1);
        cells.at(LABEL_COL_BC_POLISHED)->setData(bcPolished, Qt::DisplayRole);
        cells.at(LABEL_COL_AD_POLISHED)->setData(adPolished, Qt::DisplayRole);
        cells.at(LABEL_COL_AB_DETAILS)->setData(QStringLiteral("ABside"), Qt::DisplayRole);
        cells.at(LABEL_COL_BC_DETAILS)->setData(QStringLiteral("BCside"), Qt::DisplayRole);
        cells.at(LABEL_COL_CD_DETAILS)->setData(QStringLiteral("CDside"), Qt::DisplayRole);
        cells.at(LABEL_COL_AD_DETAILS)->setData(QStringLiteral("ADside"), Qt::DisplayRole);
        QVERIFY(print(kind, {cells}));
        const QString text = pdfText();
        QList<qsizetype> at;
        for (const QString& side : order)
            at << text.indexOf(side);
        // Every name must be present and their positions must rise, in pdftotext layout order.
        QVERIFY2(!at.contains(-1) && std::is_sorted(at.begin(), at.end()), qPrintable(text));
    }

    // The QR code carries the IFS code and the Code 128 the program ID, read
    // from a page rasterised at 203 dpi; upstand labels carry only the QR code.
    void codesScan_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("partKind");
        QTest::addColumn<QStringList>("expected");
        // zbarimg prints "TYPE:data"; once sorted, "CODE-128" comes before "QR-Code".
        QTest::newRow("part") << 0 << 0 << QStringList{"CODE-128:100231_A", "QR-Code:IFS-100231-A"};
        QTest::newRow("part of an upstand") << 0 << 2 << QStringList{"QR-Code:IFS-100231-A"};
        QTest::newRow("upstand 1") << 1 << 2 << QStringList{"QR-Code:IFS-100231-A"};
        QTest::newRow("upstand 2") << 2 << 2 << QStringList{"QR-Code:IFS-100231-A"};
    }

    void codesScan()
    {
        QFETCH(int, kind);
        QFETCH(int, partKind);
        QFETCH(QStringList, expected);
        // Two copies are printed, and each of the two pages must carry the same symbols.
        QVERIFY(print(kind, {row(QStringLiteral("100231"), QStringLiteral("A"), partKind, 2)}));
        for (int page = 1; page <= 2; ++page) {
            QStringList found = symbols(page);
            found.sort();
            QCOMPARE(found, expected);
        }
    }

    // Without a resolution the printer's own is used and the label is
    // printed; without a page size there is no printer, and a message.
    void missingSettings()
    {
        // Removes the resolution key, so the printer's own resolution applies.
        setting(QStringLiteral("ZPL/Printer/Resolution"), QVariant());
        QVERIFY(print(LABEL_PART, {row(QStringLiteral("100231"), QStringLiteral("A"), 0, 1)}));
        QCOMPARE(pdfInfo(QStringLiteral("Pages")).toInt(), 1);
        QVERIFY(pdfText().contains(QStringLiteral("Not Nested")));
        // The QR code must still read correctly at the printer's own resolution.
        QCOMPARE(symbols(1).filter(QStringLiteral("QR-Code:")), QStringList{"QR-Code:IFS-100231-A"});

        // A height of 0 counts as a missing page size.
        setting(QStringLiteral("ZPL/Upstand/PageSize/Height"), QStringLiteral("0"));
        const int calls = var_SourceCalls;
        QVERIFY(!print(LABEL_UPSTAND_1, {row(QStringLiteral("100231"), QStringLiteral("A"), 2, 1)}));
        // The printer source was never called, so the page size is checked before any printer is
        // made.
        QCOMPARE(var_SourceCalls, calls);
        // print() deleted the old file and nothing new was written.
        QVERIFY(!QFile::exists(var_Pdf));
        QCOMPARE(var_Boxes.size(), 1);
        QVERIFY2(var_Boxes.first().startsWith(QStringLiteral("Label Printer: ")), qPrintable(var_Boxes.first()));
        QVERIFY(var_Boxes.first().contains(QStringLiteral("ZPL/Upstand/PageSize/")));
        // The expected message is cleared so that cleanup() passes.
        var_Boxes.clear();
    }
};

QTEST_MAIN(tst_Dialog_ZplPrintPreview)
#include "tst_Dialog_ZplPrintPreview.moc"
