/*
 * Builds the item rows that carry one label's data and opens the printer that labels go to. A
 * printer comes from the installed source function when one is set, else from the system printer
 * named in the module settings, else from the print dialog; func_SetLabelPrinterSource changes
 * that for every later func_CreateLabelPrinter call. Part and upstand printers take their page
 * size from SQL settings, checked before any printer is sought. The other helpers size label text
 * to a box and build the slab caption from stock data.
 */
#include "KR_LabelPrint.h"

#include "KR_MessageBox.h"
#include "KR_Model_SlabStock.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_SlabStock.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QSqlRecord>
#include <QStandardItem>

#include <cmath>

namespace
{
LabelPrinterSource& printerSource()
{
    // Built on first use and empty, so until a source is installed func_CreateLabelPrinter falls
    // to the system printers and the dialog.
    static LabelPrinterSource source;
    return source;
}

// A new printer for the available printer of that name; null when none has it.
QPrinter* printerNamed(const QString& pName)
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    QStringList names;
    for (const QPrinterInfo& info : printers)
        names << info.printerName();
    // names is filled in the order of printers, so the index found maps straight back to its
    // QPrinterInfo.
    const int index = func_FindPrinterName(names, pName);
    if (index < 0)
        return nullptr;
    return new QPrinter(printers.at(index), QPrinter::ScreenResolution);
}

// The printer of the configured name, else the one chosen in the print dialog.
QPrinter* systemPrinter(const QString& pName)
{
    if (QPrinter* printer = printerNamed(pName))
        return printer;
    // The dialog's printer lives only in this call, so its choice is copied into a new printer by
    // func_PrinterFromChoice; a cancelled dialog returns null without a message, a choice that
    // cannot be resolved returns null with one.
    QPrinter chooser(QPrinter::ScreenResolution);
    QPrintDialog dialog(&chooser, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    QPrinter* printer = func_PrinterFromChoice(chooser);
    if (!printer)
        KR_MessageBox::func_Warning(nullptr, QStringLiteral("Label Printer"),
                                    QStringLiteral("The chosen printer \"%1\" is not available; nothing was printed.")
                                        .arg(chooser.printerName()));
    return printer;
}

double pageSetting(const QString& pKey)
{
    bool ok = false;
    const double value = TQuenlow_NS::func_SqlSetting(pKey).toString().trimmed().toDouble(&ok);
    // Text that is not a number, and inf or NaN, come back as 0, which func_CreateLabelPrinter
    // treats as a size not set.
    return (ok && std::isfinite(value)) ? value : 0.0;
}
} // namespace

LabelRow func_CreateLabelRow()
{
    LabelRow row;
    for (int column = 0; column < LABEL_COLUMNS; ++column)
        row << new QStandardItem();
    // Every new label starts at one copy; the other 19 cells hold no data. The items belong to no
    // model yet, so the caller owns them until the row is added to one.
    row.at(LABEL_COL_COPIES)->setData(1, Qt::DisplayRole);
    return row;
}

LabelRow func_CreateOrderPartLabelRow(const QString& pManifest, const QString& pOrder, const QString& pPart,
                                      const QSqlRecord& pRecord)
{
    const LabelRow row = func_CreateLabelRow();
    const auto set = [&](int pColumn, const QVariant& pValue) { row.at(pColumn)->setData(pValue, Qt::DisplayRole); };
    const auto value = [&](const char* pField) { return pRecord.value(QString::fromLatin1(pField)); };
    set(LABEL_COL_MANIFEST, pManifest);
    set(LABEL_COL_ORDER, pOrder);
    set(LABEL_COL_PART, pPart);
    set(LABEL_COL_IFS, value("ifs").toString());
    set(LABEL_COL_PART_KIND, value("is_upstand").toBool() ? 2 : 0);
    set(LABEL_COL_TYPE, value("type").toString());
    set(LABEL_COL_SKU, value("sku").toString());
    set(LABEL_COL_LENGTH, value("lenght").toDouble());
    set(LABEL_COL_WIDTH, value("width").toDouble());
    set(LABEL_COL_THICK, value("thick").toDouble());
    set(LABEL_COL_FEATURES, value("zpl_objects").toString());
    set(LABEL_COL_PATH, value("full_path").toString());
    set(LABEL_COL_BC_POLISHED, value("bc_polished").toBool());
    set(LABEL_COL_AD_POLISHED, value("ad_polished").toBool());
    set(LABEL_COL_AB_DETAILS, value("ab_details").toString());
    set(LABEL_COL_BC_DETAILS, value("bc_details").toString());
    set(LABEL_COL_CD_DETAILS, value("cd_details").toString());
    set(LABEL_COL_AD_DETAILS, value("ad_details").toString());
    set(LABEL_COL_ZONE, value("zone").toString());
    return row;
}

QPrinter* func_PrinterFromChoice(const QPrinter& pChosen)
{
    if (pChosen.outputFormat() == QPrinter::PdfFormat) {
        if (pChosen.outputFileName().isEmpty())
            return nullptr;
        // Only the output format and the file name are carried over, not the dialog's page
        // settings.
        auto* printer = new QPrinter(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pChosen.outputFileName());
        return printer;
    }
    return printerNamed(pChosen.printerName());
}

int func_FindPrinterName(const QStringList& pAvailable, const QString& pName)
{
    if (pName.isEmpty())
        return -1;
    // The match is exact and case-sensitive, and the first equal name wins; an empty pName gives
    // -1 even when the list holds an empty name.
    return int(pAvailable.indexOf(pName));
}

void func_SetLabelPrinterSource(LabelPrinterSource pSource) { printerSource() = std::move(pSource); }

QPrinter* func_CreateLabelPrinter(int pLabelKind)
{
    QString name;
    // Without the module's settings the name stays empty, which matches no printer, so the dialog
    // is shown, or the installed source receives the empty name.
    if (QSettings* settings = KR_Static::var_Settings.value(QLatin1String(TQuenlow_NS::var_ModuleName), nullptr))
        name = settings->value(QStringLiteral("PRINTERS/Zebra")).toString();

    const bool part = pLabelKind == LABEL_PART;
    const bool upstand = pLabelKind == LABEL_UPSTAND_1 || pLabelKind == LABEL_UPSTAND_2;
    // Any kind other than LABEL_PART reads the upstand size, but only the three listed kinds are
    // checked and given a page size; any other kind gets the printer as it comes.
    const QString group = part ? QStringLiteral("ZPL/Part/PageSize/") : QStringLiteral("ZPL/Upstand/PageSize/");
    const double width = pageSetting(group + QLatin1String("Width"));
    const double height = pageSetting(group + QLatin1String("Height"));
    // The paint request divides by the page width: a kind without a page
    // size prints nothing rather than blank pages.
    if ((part || upstand) && (width <= 0 || height <= 0)) {
        KR_MessageBox::func_Warning(nullptr, QStringLiteral("Label Printer"),
                                    QStringLiteral("The label page size is not set: \"%1Width\" and \"%1Height\" "
                                                   "must be above 0 mm.")
                                        .arg(group));
        return nullptr;
    }

    // The size was checked first, so a missing size warns without opening a print dialog or making
    // a printer that would then have to be freed.
    QPrinter* printer = printerSource() ? printerSource()(name) : systemPrinter(name);
    if (!printer)
        return nullptr;
    if (part || upstand) {
        // FuzzyMatch lets Qt use a standard page size close to these millimetres in place of a
        // custom one.
        printer->setPageSize(QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(),
                                       QPageSize::FuzzyMatch));
        printer->setPageOrientation(QPageLayout::Landscape);
    }
    return printer;
}

int func_FitFontSize(const QFont& pFont, const QString& pText, const QRect& pBoxMm)
{
    const QRect bounds = QFontMetrics(pFont).boundingRect(pText);
    const double textRatio = double(bounds.height()) / double(bounds.width());
    const double boxRatio = double(pBoxMm.height()) / double(pBoxMm.width());
    // The test is negated so that a NaN ratio, as empty text bounds give, falls to the box height.
    // Text 100 by 20 (ratio 0.2) in a box 40 wide and 10 high (0.25) is limited by width: int(40 ×
    // 0.2) = 8. In a box 100 by 10 (0.1) it is limited by height and gives 10.
    if (!(boxRatio > textRatio))
        return pBoxMm.height();
    return int(pBoxMm.width() * textRatio);
}

QString func_LabelSlabText(const QString& pSku)
{
    return QStringLiteral("(%1) %2").arg(
        TQuenlow_NS::func_GetSlabValue_BySKU(pSku, KR_Model_SlabStock::COL_CODE).toString(),
        TQuenlow_NS::func_GetSlabValue_BySKU(pSku, KR_Model_SlabStock::COL_COLOUR).toString());
}
