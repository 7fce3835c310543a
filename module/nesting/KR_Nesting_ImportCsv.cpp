/*
 * Prepares a nesting session by saving a DXF drawing for each production part, stock part, upstand
 * strip group and, optionally, extra upstand. For each drawing it queues a line in the session's
 * import CSV and a data line for a per-drawing CSV. func_Run resets the results and checks the
 * analysis state, the session folder, the separators and that something is listed. It then builds
 * one import writer and three data writers and fills them through the func_Add methods. Finally it
 * writes the import file, followed by the part, stock and strip CSVs. Items that cannot be
 * exported collect in var_Skipped and are shown in one box.
 */
#include "KR_Nesting_ImportCsv.h"

#include "KR_Csv.h"
#include "KR_DxfR12_Nesting.h"
#include "KR_DxfR12_Strip.h"
#include "KR_FileRequests.h"
#include "KR_MessageBox.h"
#include "KR_ModuleSettings.h"
#include "KR_Model_ExtraUpstands.h"
#include "KR_Model_Nesting.h"
#include "KR_Model_StockProducts.h"
#include "KR_Model_Strips.h"
#include "KR_Model_Upstands.h"
#include "KR_Nesting_MDPack.h"
#include "KR_Nesting_Names.h"
#include "KR_OrderFolder.h"
#include "KR_ProxyModel_Strips.h"
#include "KR_ProxyModel_Upstands.h"
#include "TQuenlow_NS.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace
{
const QString titleCreate = QStringLiteral("NESTING - Create import CSV");
const QString titleFiles = QStringLiteral("CREATING CSV FILES");

// Reads a database setting as text; flag then turns that text into a switch through func_ToFlag.
QString setting(const char* pKey) { return TQuenlow_NS::func_SqlSetting(QLatin1String(pKey)).toString(); }
bool flag(const char* pKey) { return KR_ModuleSettings::func_ToFlag(setting(pKey)); }

// Reads the UserRole data of a cell, not its display text.
QVariant value(const QAbstractItemModel* pModel, int pRow, int pColumn)
{
    return pModel->index(pRow, pColumn).data(Qt::UserRole);
}
} // namespace

// The CSV format comes from NESTING/IMPORT_CSV and the order separator from ORDER/CSV. The units
// and the millimetres per inch come from TQuenlow_NS.
KR_Nesting_ImportCsv::Settings KR_Nesting_ImportCsv::Settings::func_Read()
{
    Settings settings;
    settings.var_Separator = setting("NESTING/IMPORT_CSV/Separator");
    settings.var_Frame = setting("NESTING/IMPORT_CSV/Export_ValueFrame");
    settings.var_FirstRowTitles = flag("NESTING/IMPORT_CSV/Export_FirstRowTitles");
    settings.var_ValueIsFramed = flag("NESTING/IMPORT_CSV/Export_ValueIsFramed");
    settings.var_OrderSeparator = setting("ORDER/CSV/Separator");
    settings.var_CsvUnits = TQuenlow_NS::var_UnitsExportCsvNesting;
    settings.var_DxfUnits = TQuenlow_NS::var_UnitsExportDxfNesting;
    settings.var_MMperInch = TQuenlow_NS::func_MMperInch();
    settings.var_ToolKit = setting("NESTING/UPSTANDS/ToolKit");
    settings.var_UpstandQty = TQuenlow_NS::func_SqlSetting(QStringLiteral("NESTING/UPSTANDS/Qty")).toInt();
    return settings;
}

KR_Nesting_ImportCsv::KR_Nesting_ImportCsv(const Lists& pLists, const Settings& pSettings)
    : var_Lists(pLists), var_Settings(pSettings)
{
}

// Nineteen columns, each with width 10 and factor 1.0, numbered in list order. func_ImportLine
// must return its values in this same order.
QList<KR_CsvModel::ModelColumn> KR_Nesting_ImportCsv::func_ImportColumns()
{
    static const char* const titles[] = {"File Path",   "Name",        "Lenght",      "Width",       "Thickness",
                                         "SKU",         "Qty",         "Kerf",        "Label",       "Undefined 1",
                                         "Mirror",      "Rotation",    "Step",        "Angles",      "Priority",
                                         "Undefined 2", "Undefined 3", "Undefined 4", "Undefined 5"};
    QList<KR_CsvModel::ModelColumn> columns;
    int position = 0;
    for (const char* title : titles)
        columns.append(KR_CsvModel::ModelColumn(10, QLatin1String(title), position++, 1.0));
    return columns;
}

QList<QVariant> KR_Nesting_ImportCsv::func_ImportLine(const QString& pPath, const QString& pName, int pQty,
                                                      const QString& pKerf) const
{
    // The path uses native separators; on Windows, "S/a.dxf" becomes "S\a.dxf". Only path, name,
    // quantity and kerf vary per line, and the size and SKU columns stay empty.
    return {QDir::toNativeSeparators(pPath),
            pName,
            QString(),
            QString(),
            QString(),
            QString(),
            QString::number(pQty),
            pKerf,
            QString(),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("1"),
            QStringLiteral("90"),
            QStringLiteral("180"),
            QStringLiteral("1"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QString(),
            QString()};
}

double KR_Nesting_ImportCsv::func_ToCsvUnits(double pValueMM) const
{
    // Converts only for imperial export with a positive factor; for example, 254 mm with 25.4 mm
    // per inch gives 10. A zero factor leaves the value in millimetres instead of dividing by
    // zero.
    if (var_Settings.var_CsvUnits == TQuenlow_NS::IMPERIAL && var_Settings.var_MMperInch > 0)
        return pValueMM / var_Settings.var_MMperInch;
    return pValueMM;
}

bool KR_Nesting_ImportCsv::func_CheckSaved(bool pSaved, const QString& pName, const QString& pDxf,
                                           const QString& pCsv, const QString& pWhy)
{
    // This is the single place that counts saved drawings and records skips. Returning pSaved lets
    // each caller write "if (!func_CheckSaved(...)) continue".
    if (pSaved) {
        ++var_DrawingsSaved;
        return true;
    }
    var_Skipped.append(QStringLiteral("%1: %2").arg(pName, pWhy));
    // Files of an earlier run under the same names must not be nested now.
    if (!pDxf.isEmpty())
        QFile::remove(pDxf);
    if (!pCsv.isEmpty())
        QFile::remove(pCsv);
    return false;
}

bool KR_Nesting_ImportCsv::func_SaveStripDxf(const QString& pPath, double pLenght, double pWidth, int pDxfUnits)
{
    KR_DxfR12_Strip drawing;
    // Draws one rectangle at the origin on layer "DEFAULT" in metric, with the width widened by
    // 0.5, and saves it in pDxfUnits. A 1000 by 50 strip becomes a 1000 by 50.5 rectangle.
    drawing.func_AddRectangle(QStringLiteral("DEFAULT"), QPointF(0, 0), pLenght, pWidth + 0.5, TQuenlow_NS::METRIC);
    return drawing.func_SaveDxfFile(pPath, pDxfUnits);
}

void KR_Nesting_ImportCsv::func_AddParts(const Writer& pImport, const Writer& pWriter, QStringList& pFiles,
                                         const QString& pSession)
{
    const QAbstractItemModel* proxy = var_Lists.var_Production;
    if (!proxy)
        return;
    // The kerf text is built once and used for every row.
    const QString kerf = KR_Nesting_Names::func_KerfText(var_Settings.var_CsvUnits, var_Settings.var_MMperInch);
    for (int row = 0; row < proxy->rowCount(); ++row) {
        const QDate date = value(proxy, row, KR_Model_Nesting::COL_DATE).toDate();
        const QString order = value(proxy, row, KR_Model_Nesting::COL_ORDER).toString();
        const QString part = value(proxy, row, KR_Model_Nesting::COL_PART).toString();
        const int qty = value(proxy, row, KR_Model_Nesting::COL_QTY).toInt();
        const QString type = value(proxy, row, KR_Model_Nesting::COL_TYPE).toString();
        const QString name = QStringLiteral("%1_%2").arg(order, part);
        // Names that fail func_IsPlainName are skipped before they are used in any folder or file
        // name.
        if (!KR_FileRequests::func_IsPlainName(order) || !KR_FileRequests::func_IsPlainName(part)) {
            var_Skipped.append(QStringLiteral("%1: not a plain file name").arg(name));
            continue;
        }
        // Each part goes to "<session>/<date text>/<order>/<order>_<part>.dxf", with its data CSV
        // beside it.
        const QString folder = QStringLiteral("%1/%2/%3").arg(pSession, KR_Nesting_Names::func_DateText(date), order);
        // The drawing and the CSV values come from the metadata pack stored at UserRole + 10. A
        // pack without a drawing is recorded as skipped in func_AddDrawing.
        const Nesting::KR_Nesting_MDPack pack =
            proxy->index(row, KR_Model_Nesting::COL_METADATA).data(Qt::UserRole + 10).value<Nesting::KR_Nesting_MDPack>();
        func_AddDrawing(pImport, pWriter, pFiles, folder, name, pack, type, qty, kerf);
    }
}

void KR_Nesting_ImportCsv::func_AddStockParts(const Writer& pImport, const Writer& pWriter, QStringList& pFiles,
                                              const QString& pSession)
{
    KR_Model_StockProducts* stock = var_Lists.var_Stock;
    if (!stock)
        return;
    // Stock lines carry the kerf in the export units like production lines.
    const QString kerf = KR_Nesting_Names::func_KerfText(var_Settings.var_CsvUnits, var_Settings.var_MMperInch);
    for (int row = 0; row < stock->rowCount(); ++row) {
        const QString group = value(stock, row, KR_Model_StockProducts::COL_GROUP).toString();
        const QString part = value(stock, row, KR_Model_StockProducts::COL_PART).toString();
        const QString sku = value(stock, row, KR_Model_StockProducts::COL_SKU).toString();
        const int qty = value(stock, row, KR_Model_StockProducts::COL_QTY).toInt();
        const QString name = QStringLiteral("%1_%2").arg(group, part);
        // The SKU is checked as well because it becomes the folder name in
        // "<session>/Stock/<sku>".
        if (!KR_FileRequests::func_IsPlainName(group) || !KR_FileRequests::func_IsPlainName(part)
            || !KR_FileRequests::func_IsPlainName(sku)) {
            var_Skipped.append(QStringLiteral("%1 (%2): not a plain file name").arg(name, sku));
            continue;
        }
        const QString folder = QStringLiteral("%1/%2/%3").arg(pSession, QStringLiteral("Stock"), sku);
        // Stock lines are given an empty name in the import line, unlike production rows, which
        // use their type.
        func_AddDrawing(pImport, pWriter, pFiles, folder, name, stock->func_GetMetaData(row), QString(), qty, kerf);
    }
}

void KR_Nesting_ImportCsv::func_AddDrawing(const Writer& pImport, const Writer& pWriter, QStringList& pFiles,
                                           const QString& pFolder, const QString& pName,
                                           const Nesting::KR_Nesting_MDPack& pPack, const QString& pType, int pQty,
                                           const QString& pKerf)
{
    const QString dxf = QStringLiteral("%1/%2.dxf").arg(pFolder, pName);
    const QString csv = QStringLiteral("%1/%2.csv").arg(pFolder, pName);
    // The DXF is saved before anything is queued. A failed save adds no import line, no data line
    // and no CSV path, which keeps the data rows and pFiles equal in count.
    if (!pPack.drawing) {
        func_CheckSaved(false, pName, dxf, csv, QStringLiteral("no drawing loaded"));
        return;
    }
    if (!func_CheckSaved(pPack.drawing->func_SaveDxfFile(dxf, var_Settings.var_DxfUnits), pName, dxf, csv,
                         QStringLiteral("the drawing could not be saved")))
        return;
    pWriter->func_AddData(pPack.values, KR_Csv::CSV_EXPORT);
    pFiles.append(csv);
    // A quantity of 0 or less is written as 1.
    pImport->func_AddData(func_ImportLine(dxf, pType, pQty > 0 ? pQty : 1, pKerf), KR_Csv::CSV_EXPORT);
}

void KR_Nesting_ImportCsv::func_AddStripsToCsv(int pGroupSet, const QString& pSession, const Writer& pImport,
                                               const Writer& pStrips, QStringList& pCsvFiles)
{
    if (!var_Lists.var_Upstands || !var_Lists.var_Strips)
        return;
    // pGroupSet selects the upstand proxy (func_Run passes 0 and 1), and strips proxy 2 is
    // filtered to one group at a time below.
    QAbstractItemModel* groups = var_Lists.var_Upstands->func_GetProxy(pGroupSet);
    Nesting::KR_ProxyModel_Strips* strips = var_Lists.var_Strips->func_GetProxy(2);
    if (!groups || !strips)
        return;
    for (int g = 0; g < groups->rowCount(); ++g) {
        // Group columns are read by number: 0 id, 1 SKU, 3 length, 4 width and 5 thickness.
        const int id = value(groups, g, 0).toInt();
        const QString sku = value(groups, g, 1).toString();
        const double lenght = value(groups, g, 3).toDouble();
        const double width = value(groups, g, 4).toDouble();
        const double thick = value(groups, g, 5).toDouble();
        // The filter stays on the last group after the loop ends.
        strips->func_SetGroupFilter(id);
        QMap<QDate, QMap<QString, QStringList>> map;
        // Strips are grouped by date (column 1) and then by order (column 2), each strip adding
        // one entry that joins its column 3 values with commas. The QMap visits dates and orders
        // in ascending order, so three strips of order "A1" on one day make one drawing with
        // quantity 3.
        for (int s = 0; s < strips->rowCount(); ++s)
            map[value(strips, s, 1).toDate()][value(strips, s, 2).toString()].append(
                value(strips, s, 3).toStringList().join(QLatin1Char(',')));
        for (auto date = map.cbegin(); date != map.cend(); ++date) {
            const QString dateText = KR_Nesting_Names::func_DateText(date.key());
            for (auto order = date.value().cbegin(); order != date.value().cend(); ++order) {
                const QString name = KR_Nesting_Names::func_StripName(date.key(), order.key(), width);
                if (!KR_FileRequests::func_IsPlainName(sku) || !KR_FileRequests::func_IsPlainName(name)) {
                    var_Skipped.append(QStringLiteral("%1 (%2): not a plain file name").arg(name, sku));
                    continue;
                }
                // Every group with the same SKU writes into "<session>/Strips_<sku>", so drawing
                // names must differ by date, order and width.
                const QString dxf = QStringLiteral("%1/Strips_%2/%3.dxf").arg(pSession, sku, name);
                const QString csv = QStringLiteral("%1/Strips_%2/%3.csv").arg(pSession, sku, name);
                const int qty = int(order.value().size());
                if (!func_CheckSaved(func_SaveStripDxf(dxf, lenght, width, var_Settings.var_DxfUnits), name, dxf, csv,
                                     QStringLiteral("the drawing could not be saved")))
                    continue;
                // The data line has ten leading values, seven empty columns and then "+" and two
                // more empty ones, twenty columns in all. Length, width and thickness are
                // converted to the CSV units.
                QList<QVariant> row = {QStringLiteral("Standard"), QString(), sku, QString(), qty,
                                       func_ToCsvUnits(lenght), func_ToCsvUnits(width), func_ToCsvUnits(thick),
                                       QString(), dateText};
                for (int i = 10; i < 17; ++i)
                    row.append(QString());
                row << QStringLiteral("+") << QString() << QString();
                // Strip import lines use the ToolKit setting as their kerf, not the kerf text of
                // the parts.
                pImport->func_AddData(func_ImportLine(dxf, QStringLiteral("Strip"), qty, var_Settings.var_ToolKit),
                                      KR_Csv::CSV_EXPORT);
                pStrips->func_AddData(row, KR_Csv::CSV_EXPORT);
                pCsvFiles.append(QDir::toNativeSeparators(csv));
            }
        }
    }
}

void KR_Nesting_ImportCsv::func_AddExtraUpstandsToCsv(const QString& pSession, const Writer& pImport,
                                                      const Writer& pStrips, QStringList& pCsvFiles)
{
    KR_Model_ExtraUpstands* extra = var_Lists.var_Extra;
    if (!extra)
        return;
    // Every extra upstand gets the same quantity, taken from the NESTING/UPSTANDS/Qty setting.
    const int qty = var_Settings.var_UpstandQty;
    for (int r = 0; r < extra->rowCount(); ++r) {
        const QString sku = value(extra, r, 0).toString();
        const double lenght = value(extra, r, 2).toDouble();
        const double width = value(extra, r, 3).toDouble();
        const double thick = value(extra, r, 4).toDouble();
        // The name depends only on the width, so two rows with the same SKU and width write to the
        // same DXF and CSV paths.
        const QString name = KR_Nesting_Names::func_UpstandName(width);
        if (!KR_FileRequests::func_IsPlainName(sku)) {
            var_Skipped.append(QStringLiteral("%1 (%2): not a plain file name").arg(name, sku));
            continue;
        }
        const QString dxf = QStringLiteral("%1/Upstands/%2/%3.dxf").arg(pSession, sku, name);
        const QString csv = QStringLiteral("%1/Upstands/%2/%3.csv").arg(pSession, sku, name);
        if (!func_CheckSaved(func_SaveStripDxf(dxf, lenght, width, var_Settings.var_DxfUnits), name, dxf, csv,
                             QStringLiteral("the drawing could not be saved")))
            continue;
        // Unlike strip lines, the date column stays empty here.
        QList<QVariant> row = {QStringLiteral("Standard"), QString(), sku, QString(), qty,
                               func_ToCsvUnits(lenght), func_ToCsvUnits(width), func_ToCsvUnits(thick),
                               QString(), QString()};
        for (int i = 10; i < 17; ++i)
            row.append(QString());
        row << QStringLiteral("+") << QString() << QString();
        pImport->func_AddData(func_ImportLine(dxf, QStringLiteral("Upstand"), qty, var_Settings.var_ToolKit),
                              KR_Csv::CSV_EXPORT);
        pStrips->func_AddData(row, KR_Csv::CSV_EXPORT);
        pCsvFiles.append(QDir::toNativeSeparators(csv));
    }
}

bool KR_Nesting_ImportCsv::func_Run(QWidget* pParent, const QString& pSessionPath, const QTime& pTime)
{
    // Clearing the results first keeps a second run from reporting the counts and skips of the
    // first.
    var_ImportPath.clear();
    var_Skipped.clear();
    var_DrawingsSaved = 0;
    var_CsvFilesWritten = 0;

    int notAnalysed = 0;
    if (const QAbstractItemModel* proxy = var_Lists.var_Production) {
        for (int row = 0; row < proxy->rowCount(); ++row)
            notAnalysed += value(proxy, row, KR_Model_Nesting::COL_PATH).toInt() == 0 ? 1 : 0;
    }
    if (KR_Model_StockProducts* stock = var_Lists.var_Stock) {
        for (int row = 0; row < stock->rowCount(); ++row)
            notAnalysed += value(stock, row, KR_Model_StockProducts::COL_PATH).toInt() == 0 ? 1 : 0;
    }
    if (notAnalysed > 0) {
        KR_MessageBox::func_Warning(pParent, titleCreate, QStringLiteral("You have non analized parts"));
        return false;
    }
    if (pSessionPath.isEmpty() || !QFileInfo(pSessionPath).isDir()) {
        KR_MessageBox::func_Warning(pParent, titleCreate, QStringLiteral("The session folder isn't created"));
        return false;
    }
    // Without a separator every line would run its values together.
    if (var_Settings.var_Separator.isEmpty() || var_Settings.var_OrderSeparator.isEmpty()) {
        KR_MessageBox::func_Warning(pParent, titleFiles,
                                    QStringLiteral("The separator of %1 is empty")
                                        .arg(var_Settings.var_Separator.isEmpty() ? QStringLiteral("NESTING/IMPORT_CSV")
                                                                                  : QStringLiteral("ORDER/CSV")));
        return false;
    }

    // The standard and non-standard upstand lists count only when their include switch is set,
    // while production and stock rows always count.
    const auto rows = [](const QAbstractItemModel* pModel) { return pModel ? pModel->rowCount() : 0; };
    const bool anything =
        (var_Lists.var_IncludeStd && var_Lists.var_Upstands && rows(var_Lists.var_Upstands->func_GetProxy(0)) > 0)
        || (var_Lists.var_IncludeNonStd && var_Lists.var_Upstands && rows(var_Lists.var_Upstands->func_GetProxy(1)) > 0)
        || (var_Lists.var_IncludeExtra && rows(var_Lists.var_Extra) > 0) || rows(var_Lists.var_Production) > 0
        || rows(var_Lists.var_Stock) > 0;
    if (!anything) {
        KR_MessageBox::func_Warning(pParent, titleFiles, QStringLiteral("Nothing to export"));
        return false;
    }

    // The import file is named after pTime, so 14:05:09 gives "NestingImport_14-05-09.csv". A
    // second run within the same second reuses that name.
    const QString importPath = QStringLiteral("%1/%2").arg(
        pSessionPath, QStringLiteral("NestingImport_%1.csv").arg(pTime.toString(QStringLiteral("hh-mm-ss"))));
    // Only the import writer is set up from Settings; the three data writers take their format
    // from func_SetCsvSettings.
    const Writer import(new KR_Csv(KR_Csv::CSV_EXPORT));
    import->func_SetColumns(func_ImportColumns(), KR_Csv::CSV_EXPORT);
    import->func_SetSeparator(var_Settings.var_Separator, KR_Csv::CSV_EXPORT);
    import->func_SetValueFrame(var_Settings.var_Frame, KR_Csv::CSV_EXPORT);
    import->func_SetFirstRowIsTitles(var_Settings.var_FirstRowTitles, KR_Csv::CSV_EXPORT);
    import->func_SetValueIsFramed(var_Settings.var_ValueIsFramed, KR_Csv::CSV_EXPORT);
    import->func_SetFiles({importPath}, KR_Csv::CSV_EXPORT);

    const Writer parts(TQuenlow_NS::func_SetCsvSettings(KR_Csv::CSV_EXPORT));
    const Writer stock(TQuenlow_NS::func_SetCsvSettings(KR_Csv::CSV_EXPORT));
    const Writer strips(TQuenlow_NS::func_SetCsvSettings(KR_Csv::CSV_EXPORT));
    QStringList partFiles, stockFiles, stripFiles;

    // The call order fixes the order of lines in the import file: production, stock, standard
    // strips, non-standard strips, then extra upstands. Both strip sets and the extra upstands
    // share one data writer.
    func_AddParts(import, parts, partFiles, pSessionPath);
    func_AddStockParts(import, stock, stockFiles, pSessionPath);
    if (var_Lists.var_IncludeStd)
        func_AddStripsToCsv(0, pSessionPath, import, strips, stripFiles);
    if (var_Lists.var_IncludeNonStd)
        func_AddStripsToCsv(1, pSessionPath, import, strips, stripFiles);
    if (var_Lists.var_IncludeExtra)
        func_AddExtraUpstandsToCsv(pSessionPath, import, strips, stripFiles);

    // Skips are shown before the empty test, so the user sees why nothing was exported.
    if (!var_Skipped.isEmpty())
        KR_MessageBox::func_Warning(pParent, titleFiles,
                                    QStringLiteral("Not exported (%1):\n%2")
                                        .arg(var_Skipped.size())
                                        .arg(var_Skipped.join(QLatin1Char('\n'))));
    // An import line is queued only after its DXF is saved, so an empty import model means no
    // drawing was saved and no CSV is written.
    if (import->func_GetCsvModel(KR_Csv::CSV_EXPORT)->var_Rows.isEmpty()) {
        KR_MessageBox::func_Warning(pParent, titleFiles, QStringLiteral("Nothing to export"));
        return false;
    }

    // The import file is written first. Its failure does not stop the data CSVs, but it alone
    // decides the return value.
    bool imported = import->func_Work();
    if (imported) {
        var_ImportPath = importPath;
        ++var_CsvFilesWritten;
    } else {
        KR_MessageBox::func_Warning(pParent, titleFiles, import->func_GetLastError());
    }
    // Each data writer receives its file list only now, after all rows are queued.
    // var_CsvFilesWritten adds one per file, so four part files plus the import file make 5.
    const QList<QPair<Writer, QStringList*>> writers = {{parts, &partFiles}, {stock, &stockFiles}, {strips, &stripFiles}};
    for (const auto& writer : writers) {
        if (writer.second->isEmpty())
            continue;
        writer.first->func_SetFiles(*writer.second, KR_Csv::CSV_EXPORT);
        if (writer.first->func_Work())
            var_CsvFilesWritten += int(writer.second->size());
        else
            KR_MessageBox::func_Warning(pParent, titleFiles, writer.first->func_GetLastError());
    }
    return imported;
}
