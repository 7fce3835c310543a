/*
 * Turns a folder of nested slab folders into slab records and a label map. func_AnalizeSlabs lists
 * the folders whose names start with a wanted SKU, passes them through the optional check, and
 * reads each remaining slab's label CSV and saw program. Every label goes into the map under SKU,
 * slab and part name, and the record gets the slab's size, areas and counts. After matching,
 * func_Balance drops the slabs that received no parts and splits each kept slab's area into used,
 * machining and scrap. Skipped slabs collect with their reasons in var_Skipped for one message.
 */
#include "KR_NestedSlabs.h"

#include "KR_Csv.h"
#include "KR_ModuleSettings.h"
#include "KR_PrometecCsv.h"
#include "KR_Static.h"
#include "PGM_Analyzer.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_SlabStock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSizeF>
#include <QtGlobal>

#include <algorithm>

namespace
{
const QString kUpstandSuffix = QStringLiteral("_Upstand");

// Rounds through text to three decimals, so 1234.56789 becomes 1234.568.
double func_Round3(double pValue) { return QString::number(pValue, 'f', 3).toDouble(); }

QByteArray func_ReadFileData(const QString& pPath)
{
    QFile file(pPath);
    // A file that does not open yields empty data. Text mode turns CRLF line ends into LF.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QByteArray();
    return file.readAll();
}
} // namespace

KR_NestedSlabs::KR_NestedSlabs()
{
    var_Settings.var_KerfLeft = TQuenlow_NS::var_SlabKerfLeft;
    var_Settings.var_KerfTop = TQuenlow_NS::var_SlabKerfTop;
    var_Settings.var_KerfRight = TQuenlow_NS::var_SlabKerfRight;
    var_Settings.var_KerfBottom = TQuenlow_NS::var_SlabKerfBottom;
    var_Settings.var_SawBlade = TQuenlow_NS::var_SawBladeThickness;
    var_Settings.var_LabelsInInches = TQuenlow_NS::var_UnitsImportPrgCsvNesting == TQuenlow_NS::IMPERIAL;
    var_Settings.var_ProgramsInInches = TQuenlow_NS::var_UnitsImportPrgNesting == TQuenlow_NS::IMPERIAL;
    var_Settings.var_MMperInch = TQuenlow_NS::func_MMperInch();
    var_Settings.var_Separator = TQuenlow_NS::func_SqlSetting(QStringLiteral("PROMETEC_CSV/Separator")).toString();
    // The usable length is taken as the width of the SKU's maximum slab size.
    var_UsableLength = [](const QString& pSKU) { return TQuenlow_NS::func_GetSlabMaxSize(pSKU).width(); };
    var_Thickness = [](const QString& pSKU) { return TQuenlow_NS::func_GetSlabThickness(pSKU); };
}

bool KR_NestedSlabs::func_IsExtraUpstand(const QString& pPartName)
{
    // wildcardToRegularExpression anchors the pattern, so the whole name must end in "_Upstand",
    // as in "120_Upstand". The match is case sensitive.
    static const QRegularExpression pattern(
        QRegularExpression::wildcardToRegularExpression(QStringLiteral("*") + kUpstandSuffix));
    return pattern.match(pPartName).hasMatch();
}

bool KR_NestedSlabs::func_IsStrip(const QString& pPartName)
{
    // A strip name ends in "_Ups" after at least one further underscore, as in "A_B_Ups".
    // "120_Upstand" does not match, because the name must end right after "_Ups".
    static const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(QStringLiteral("*_*_Ups")));
    return pattern.match(pPartName).hasMatch();
}

QStringList KR_NestedSlabs::func_ListSlabFolders(const QString& pFolder, const QStringList& pSKUs)
{
    QStringList filters;
    for (const QString& sku : pSKUs)
        filters.append(QStringLiteral("%1*").arg(sku));
    std::sort(filters.begin(), filters.end());
    filters.erase(std::unique(filters.begin(), filters.end()), filters.end());
    return QDir(pFolder).entryList(filters, QDir::Dirs | QDir::NoDotAndDotDot | QDir::CaseSensitive, QDir::Name | QDir::IgnoreCase);
}

QStringList KR_NestedSlabs::func_CheckSlabFolders(const QStringList& pFolders)
{
    QStringList kept;
    // Without a check, every folder is kept as it is.
    if (!var_Check)
        return pFolders;
    for (int i = 0; i < pFolders.size(); ++i)
    {
        QString error;
        const CheckAnswer answer = var_Check(pFolders.at(i), &error);
        // Folders answered CHECK_KNOWN are dropped without an entry in the skipped list.
        if (answer == CHECK_NEW)
        {
            kept.append(pFolders.at(i));
        }
        else if (answer == CHECK_FAILED)
        {
            // Fail closed: a slab that may already be recorded is never assigned twice.
            var_CheckError = error;
            // The failing folder is listed together with all later ones, starting at i. Folders
            // kept before the failure stay kept.
            for (int j = i; j < pFolders.size(); ++j)
                var_Skipped.append(QStringLiteral("%1: not checked").arg(pFolders.at(j)));
            break;
        }
    }
    return kept;
}

KR_NestedSlabs::SlabCheck KR_NestedSlabs::func_DatabaseCheck(const QString& pConnection, const QString& pDatabaseName)
{
    // The statement is built once and captured, together with the connection name, so each call
    // only opens the connection, prepares the statement and runs it.
    const QString statement = QStringLiteral("SELECT %1.func_CheckSlabID(:slab_id);").arg(pDatabaseName);
    return [pConnection, statement](const QString& pSlabID, QString* pError) {
        const auto fail = [pError](const QString& pText) {
            if (pError)
                *pError = pText;
            return CHECK_FAILED;
        };
        // false fetches the connection without opening it; func_OpenDatabase opens it and reports
        // any error.
        QSqlDatabase db = QSqlDatabase::database(pConnection, false);
        QSqlError error;
        if (!KR_Static::func_OpenDatabase(db, &error))
            return fail(error.text());
        QSqlQuery query(db);
        if (!query.prepare(statement))
            return fail(query.lastError().text());
        query.bindValue(QStringLiteral(":slab_id"), pSlabID);
        if (!query.exec())
            return fail(query.lastError().text());
        bool isNew = false;
        // Only the last row counts. With no row, the slab is answered as known rather than new.
        while (query.next())
            isNew = query.value(0).toBool();
        return isNew ? CHECK_NEW : CHECK_KNOWN;
    };
}

void KR_NestedSlabs::func_AnalizeSlabs(const QString& pFolder, const QStringList& pSKUs, SlabLabels* pLabels)
{
    // Only the records and messages are reset; pLabels keeps whatever the caller already put in
    // it.
    var_SlabData.clear();
    var_Skipped.clear();
    var_CheckError.clear();
    const QStringList folders = func_CheckSlabFolders(func_ListSlabFolders(pFolder, pSKUs));
    const QDir dir(pFolder);
    for (const QString& slabID : folders)
        func_ReadSlab(dir.filePath(slabID), slabID, pLabels);
}

void KR_NestedSlabs::func_ReadSlab(const QString& pFolderPath, const QString& pSlabID, SlabLabels* pLabels)
{
    const QString sku = TQuenlow_NS::func_GetSkuFromName(pSlabID);
    const QByteArray program = func_ReadFileData(QStringLiteral("%1/%2.pgm").arg(pFolderPath, pSlabID));
    double cutLength = PGM_Analyzer::func_GetPgmCutLength(program);
    // Is -1 when no lookup is set, which turns off the upstand area below.
    const double usableLength = var_UsableLength ? var_UsableLength(sku) : -1.0;

    // The slab's entry is created here even when its CSV fails, leaving an empty map that the
    // label walk later prunes.
    QMap<QString, QList<Label>>& slabLabels = (*pLabels)[sku][pSlabID];

    QVariantList record;
    record.reserve(SLAB_KEYS);
    // Defaults in SlabKey order, 15 values: SKU, size (-1,-1), thickness or 0, four areas, time,
    // upstand and strip counts, strip sets, upstand text, dates, counter and the program bytes.
    record << sku << QSizeF(-1.0, -1.0) << (var_Thickness ? var_Thickness(sku) : 0.0) << 0.0 << 0.0 << 0.0 << 0.0
           << 0 << 0 << 0 << 0 << QString() << QStringList() << 0 << program;

    KR_Csv csv(KR_Csv::CSV_IMPORT);
    QString error;
    if (!KR_PrometecCsv::func_ReadPrometecCsv(QStringLiteral("%1/%2.csv").arg(pFolderPath, pSlabID), &csv, &error,
                                              var_Settings.var_Separator))
    {
        // A slab whose label list cannot be read keeps its default record until func_Balance,
        // which does not list it a second time.
        var_Skipped.append(QStringLiteral("%1: %2").arg(pSlabID, error));
        var_SlabData.insert(pSlabID, record);
        return;
    }
    const KR_CsvModel* model = csv.func_GetCsvModel(KR_Csv::CSV_IMPORT);
    if (model->var_Rows.isEmpty())
    {
        var_Skipped.append(QStringLiteral("%1: no labels").arg(pSlabID));
        var_SlabData.insert(pSlabID, record);
        return;
    }

    const auto column = [model](const QList<QVariant>& pRow, int pId) {
        const int index = model->func_GetColumnIndex(pId);
        // A column missing from the file or the row gives an invalid value, which reads as 0.
        return (index >= 0 && index < pRow.size()) ? pRow.at(index) : QVariant();
    };
    // Lengths and label positions are scaled by mm per inch when labels are in inches; the angle
    // is not scaled.
    const double inch = var_Settings.var_LabelsInInches ? var_Settings.var_MMperInch : 1.0;
    double length = 0.0;
    double width = 0.0;
    double upstandArea = 0.0;
    int upstands = 0;
    int strips = 0;
    for (const QList<QVariant>& row : model->var_Rows)
    {
        const QString partName = column(row, KR_PrometecCsv::COL_PART_NAME).toString();
        // Every row repeats the slab size, so the last row's values are the ones kept.
        length = column(row, KR_PrometecCsv::COL_SLAB_LENGTH).toDouble() * inch;
        width = column(row, KR_PrometecCsv::COL_SLAB_WIDTH).toDouble() * inch;
        const double x = column(row, KR_PrometecCsv::COL_LABEL_X).toDouble() * inch;
        const double y = column(row, KR_PrometecCsv::COL_LABEL_Y).toDouble() * inch;
        const double angle = column(row, KR_PrometecCsv::COL_LABEL_ANGLE).toDouble();
        slabLabels[partName].append(Label{func_Round3(x), func_Round3(y), func_Round3(angle)});

        if (func_IsExtraUpstand(partName))
        {
            ++upstands;
            bool ok = false;
            // The width is the name without the suffix: "120_Upstand" with a usable length of 3000
            // adds 360000. A non-numeric width still counts the upstand but adds no area.
            const double upstandWidth = QString(partName).remove(kUpstandSuffix).toDouble(&ok);
            // An SKU the stock does not know has no usable length: no area.
            if (ok && usableLength > 0)
                upstandArea += upstandWidth * usableLength;
        }
        else if (func_IsStrip(partName))
        {
            ++strips;
        }
    }
    if (var_Settings.var_ProgramsInInches)
        cutLength *= var_Settings.var_MMperInch;

    const Settings& s = var_Settings;
    record[SLAB_SIZE] = QSizeF(length, width);
    record[SLAB_AREA_TOTAL] = length * width;
    record[SLAB_AREA_USED] = upstandArea;
    // Machining is the kerf border plus blade width times cut length. For a 3000 by 2000 slab with
    // 30 kerfs, the inner area is 2940 by 1940, so the border is 296400; 3.5 over 10000 of cut
    // adds 35000, giving 331400.
    record[SLAB_AREA_MACHINING] = length * width
                                  - (length - s.var_KerfLeft - s.var_KerfRight) * (width - s.var_KerfTop - s.var_KerfBottom)
                                  + s.var_SawBlade * cutLength;
    record[SLAB_EXTRA_UPSTANDS] = upstands;
    record[SLAB_STRIP_LABELS] = strips;
    var_SlabData.insert(pSlabID, record);
}

void KR_NestedSlabs::func_Balance(const QStringList& pKept)
{
    for (auto it = var_SlabData.begin(); it != var_SlabData.end();)
    {
        if (!pKept.contains(it.key(), Qt::CaseSensitive))
        {
            // Slabs whose label list was not read are listed already.
            const QString prefix = it.key() + QStringLiteral(": ");
            // The prefix includes ": " so that slab "A_1" is not taken as listed by a message for
            // "A_10".
            const bool listed = std::any_of(var_Skipped.cbegin(), var_Skipped.cend(),
                                            [&prefix](const QString& pText) { return pText.startsWith(prefix); });
            if (!listed)
                var_Skipped.append(QStringLiteral("%1: no part matched").arg(it.key()));
            it = var_SlabData.erase(it);
            continue;
        }
        QVariantList& record = it.value();
        const double total = record.at(SLAB_AREA_TOTAL).toDouble();
        // Used is capped at the total and machining at what remains, and scrap takes the rest. For
        // example, total 6000000, used 5800000 and machining 331400 become machining 200000 and
        // scrap 0.
        const double used = qMin(total, record.at(SLAB_AREA_USED).toDouble());
        double machining = record.at(SLAB_AREA_MACHINING).toDouble();
        if (used + machining > total)
            machining = total - used;
        record[SLAB_AREA_USED] = used;
        record[SLAB_AREA_MACHINING] = machining;
        record[SLAB_AREA_SCRAP] = total - used - machining;
        ++it;
    }
}

QString KR_NestedSlabs::func_SkippedText() const
{
    // Empty when nothing was skipped; otherwise a heading followed by one line per slab.
    if (var_Skipped.isEmpty())
        return QString();
    return QStringLiteral("Slabs skipped:\n%1").arg(var_Skipped.join(QLatin1Char('\n')));
}
