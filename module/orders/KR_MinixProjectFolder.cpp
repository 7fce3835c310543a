/*
 * Rebuilds the order's folder under the configured MINIX root. It checks the root and every name
 * first, then builds the new content in a hidden sibling whose name carries a random id, and only
 * then swaps that sibling into place. func_Rebuild copies the optional sources the Switches choose
 * through the virtual func_CopyFiles, which a subclass can replace, and writes one CSV file per
 * part from func_PartCsvRow. Every failure passes through func_Fail, which shows a warning over
 * var_Parent and returns false. var_Model and var_OrderData are only read, and they must outlive
 * the object.
 */
#include "KR_MinixProjectFolder.h"

#include "KR_Csv.h"
#include "KR_FileBase.h"
#include "KR_FileRequests.h"
#include "KR_Item_Part.h"
#include "KR_MessageBox.h"
#include "KR_Model_Order.h"
#include "KR_Model_SlabStock.h"
#include "KR_ModuleSettings.h"
#include "KR_OrderData.h"
#include "KR_OrderFolder.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_SlabStock.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <memory>

using Order::KR_Model_Order;
using Order::ROLE_VALUE;

namespace
{
const QString kSaveTitle = QStringLiteral("Save Order");

// The setting is turned into a bool with QVariant::toBool, so a value that does not convert to
// true counts as off.
bool sqlSwitch(const QString& pKey) { return TQuenlow_NS::func_SqlSetting(pKey).toBool(); }

QVariant cell(const KR_Model_Order* pModel, int pRow, int pColumn)
{
    // An out-of-range row or column gives an invalid index, whose data is an invalid QVariant; it
    // reads as empty text, zero or false.
    return pModel->index(pRow, pColumn).data(ROLE_VALUE);
}

// A length for the part file: millimetres, or inches when the export units are imperial.
QVariant exportLength(const QVariant& pMillimetres)
{
    // A non-numeric value becomes 0. In imperial mode the value is divided by the millimetres per
    // inch, so with 25.4 mm per inch, 254 becomes 10.
    const double value = pMillimetres.toDouble();
    if (TQuenlow_NS::var_UnitsExportCsvOrder == TQuenlow_NS::IMPERIAL)
        return value / TQuenlow_NS::func_MMperInch();
    return value;
}

// A set edge flag is written as "+"; an unset or missing flag gives empty text.
QString plus(bool pPolished) { return pPolished ? QStringLiteral("+") : QString(); }

// The sibling's path with symbolic links resolved, to compare with its root.
bool insideRoot(const QString& pPath, const QString& pRoot)
{
    // canonicalFilePath resolves links and "."/".." and gives an empty string for a path that does
    // not exist, so a missing root always fails. Only the target's parent directory is resolved,
    // not the target's own name.
    const QString root = QFileInfo(pRoot).canonicalFilePath();
    const QString parent = QFileInfo(QFileInfo(pPath).absolutePath()).canonicalFilePath();
    return !root.isEmpty() && parent == root;
}
} // namespace

KR_MinixProjectFolder::KR_MinixProjectFolder(const KR_Model_Order* pModel, const KR_OrderData* pOrderData,
                                             QWidget* pParent)
    : var_Model(pModel)
    , var_OrderData(pOrderData)
    , var_Parent(pParent)
{
}

KR_MinixProjectFolder::~KR_MinixProjectFolder() = default;

// The only place func_Rebuild copies files; everything else it writes goes through the CSV writer
// or direct renames and deletes.
bool KR_MinixProjectFolder::func_CopyFiles(QString& pError, QList<QString>& pSources, QString& pTarget)
{
    return KR_FileBase::func_CopyFiles(pError, pSources, pTarget);
}

KR_MinixProjectFolder::Switches KR_MinixProjectFolder::func_ReadSwitches()
{
    // Each flag starts false and is read from its own key. saveOrder is never read by
    // func_Rebuild; the caller uses it to decide whether to rebuild at all.
    Switches switches;
    switches.saveOrder = sqlSwitch(QStringLiteral("ORDER/MINIX/Save_Order"));
    switches.saveL55 = sqlSwitch(QStringLiteral("ORDER/MINIX/Save_L55"));
    switches.savePdf = sqlSwitch(QStringLiteral("ORDER/MINIX/Save_PDF"));
    switches.saveImages = sqlSwitch(QStringLiteral("ORDER/MINIX/Save_Images"));
    switches.saveDxf = sqlSwitch(QStringLiteral("ORDER/MINIX/Save_DXF"));
    switches.saveCsv = sqlSwitch(QStringLiteral("ORDER/MINIX/Save_CSV"));
    return switches;
}

QList<QVariant> KR_MinixProjectFolder::func_PartCsvRow(int pRow) const
{
    // Twenty fields in a fixed order: order name, part, SKU, IFS, quantity 1, length, width and
    // thickness in export units, colour, manifest date, slab code with type, four empty fields,
    // type, then the AB, BC, CD and AD marks. A slab code "X" and type "T" give "X: T"; with no
    // code the field is just the type.
    const QString sku = cell(var_Model, pRow, KR_Model_Order::COL_SKU).toString();
    const QString type = cell(var_Model, pRow, KR_Model_Order::COL_TYPE).toString();
    const QString code = TQuenlow_NS::func_GetSlabValue_BySKU(sku, KR_Model_SlabStock::COL_CODE).toString();
    const QDate date = var_OrderData->var_ManifestDate;
    QList<QVariant> row {var_OrderData->var_OrderName,
                         cell(var_Model, pRow, KR_Model_Order::COL_PART).toString(),
                         sku,
                         cell(var_Model, pRow, KR_Model_Order::COL_IFS).toString(),
                         1,
                         exportLength(cell(var_Model, pRow, KR_Model_Order::COL_LENGHT)),
                         exportLength(cell(var_Model, pRow, KR_Model_Order::COL_WIDTH)),
                         exportLength(cell(var_Model, pRow, KR_Model_Order::COL_THICK)),
                         cell(var_Model, pRow, KR_Model_Order::COL_COLOUR).toString(),
                         date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("00-00-0000"),
                         code.isEmpty() ? type : QStringLiteral("%1: %2").arg(code, type),
                         QString(),
                         QString(),
                         QString(),
                         QString(),
                         type,
                         plus(cell(var_Model, pRow, KR_Model_Order::COL_AB).toBool()),
                         plus(cell(var_Model, pRow, KR_Model_Order::COL_BC).toBool()),
                         plus(cell(var_Model, pRow, KR_Model_Order::COL_CD).toBool()),
                         plus(cell(var_Model, pRow, KR_Model_Order::COL_AD).toBool())};
    return row;
}

bool KR_MinixProjectFolder::func_Fail(const QString& pTitle, const QString& pText) const
{
    KR_MessageBox::func_Warning(var_Parent, pTitle, pText);
    return false;
}

bool KR_MinixProjectFolder::func_Rebuild(const Switches& pSwitches)
{
    // The root is trimmed, so a value made only of spaces counts as not set.
    const QString root = KR_ModuleSettings::func_IniValue(QStringLiteral("MINIX/Folder/Orders")).toString().trimmed();
    const QString order = var_OrderData->var_OrderName;
    if (root.isEmpty())
        return func_Fail(kSaveTitle, QStringLiteral("The MINIX orders folder is not set."));
    // The root is the MINIX share: when it is missing (not mounted) nothing
    // is made in its place on the local disk.
    if (!QFileInfo(root).isDir())
        return func_Fail(kSaveTitle, QStringLiteral("The MINIX orders folder does not exist: %1").arg(root));
    // Names become file names: each must be one plain path component.
    QStringList parts;
    // The names are gathered in row order, so parts.at(row) later matches the same model row in
    // the CSV loop.
    for (int row = 0; row < var_Model->rowCount(); ++row)
        parts.append(cell(var_Model, row, KR_Model_Order::COL_PART).toString());
    QStringList refused;
    // Each part is checked alone and also joined as "order.part", the form the DXF file names
    // take. All refused names are reported in one box, and nothing is created.
    if (!KR_FileRequests::func_IsPlainName(order))
        refused.append(order);
    for (const QString& part : std::as_const(parts)) {
        if (!KR_FileRequests::func_IsPlainName(part) || !KR_FileRequests::func_IsPlainName(order + QLatin1Char('.') + part))
            refused.append(part);
    }
    if (!refused.isEmpty())
        return func_Fail(kSaveTitle, QStringLiteral("Names not usable as file names: %1").arg(refused.join(QStringLiteral(", "))));

    const QString target = QDir(root).filePath(order);
    // The hidden sibling is ".<order>.minix-<id>", where the id is the UUID as 32 hex digits. The
    // random id keeps an earlier leftover from clashing, because mkdir fails on an existing
    // directory.
    const QString ready = QDir(root).filePath(
        QStringLiteral(".%1.minix-%2").arg(order, QUuid::createUuid().toString(QUuid::Id128)));
    // The target must sit directly in the root before anything is made. mkdir creates no missing
    // parents.
    if (!insideRoot(target, root) || !QDir().mkdir(ready))
        return func_Fail(QStringLiteral("DELETING PROJECT FROM MINIX"),
                         QStringLiteral("Impossible to create the folder: %1").arg(ready));
    // Removes the half-built sibling on every way out but the swap.
    auto discard = [&ready]() {
        QList<QString> paths {ready};
        QString error;
        KR_FileBase::func_DeleteFiles(error, paths);
    };

    // Sources that are not there are not asked for: the switches name optional files.
    QList<QString> sources;
    // A source that is empty or absent when checked is left out instead of failing the copy.
    auto addSource = [&sources](const QString& pPath) {
        if (!pPath.isEmpty() && QFileInfo::exists(pPath))
            sources.append(pPath);
    };
    if (pSwitches.saveL55)
        addSource(var_OrderData->var_ProjectFile);
    if (pSwitches.savePdf)
        addSource(var_OrderData->var_DrawingsPdf);
    if (pSwitches.saveImages)
        addSource(var_OrderData->var_ImagesFolder);
    if (pSwitches.saveDxf) {
        // Part drawings are looked for as "<order folder>/<order>.<part>.dxf"; order "A" with part
        // "1" gives "A.1.dxf".
        for (const QString& part : std::as_const(parts))
            addSource(QStringLiteral("%1/%2.%3.dxf").arg(var_OrderData->var_OrderFolder, order, part));
    }
    if (!sources.isEmpty()) {
        QString error;
        // func_CopyFiles takes non-const references, so it gets a copy of the sibling path.
        QString into = ready;
        if (!func_CopyFiles(error, sources, into)) {
            discard();
            return func_Fail(QStringLiteral("COPYING PROJECT TO MINIX"), error);
        }
    }

    if (pSwitches.saveCsv && !parts.isEmpty()) {
        // The writer is freed on every way out. It gets one data row and one file per model row:
        // order "A", part "1" is written to "<sibling>/A_1.csv".
        std::unique_ptr<KR_Csv> csv(TQuenlow_NS::func_SetCsvSettings(KR_Csv::CSV_EXPORT));
        QList<QString> files;
        for (int row = 0; row < var_Model->rowCount(); ++row) {
            csv->func_AddData(func_PartCsvRow(row), KR_Csv::CSV_EXPORT);
            files.append(QStringLiteral("%1/%2_%3.csv").arg(ready, order, parts.at(row)));
        }
        csv->func_SetFiles(files, KR_Csv::CSV_EXPORT);
        if (!csv->func_Work()) {
            // The error text is taken before discard() runs, so it stays the writer's own message.
            const QString error = csv->func_GetLastError();
            discard();
            return func_Fail(QStringLiteral("CREATING CSV FILES"), error);
        }
    }

    // The swap: the old folder goes aside, the new one takes its name, then
    // the old one is deleted.
    const QFileInfo old(target);
    QString aside;
    // exists() is false for a dangling link, so isSymLink() also sends a broken link at the target
    // aside instead of letting the next rename trip over it.
    if (old.exists() || old.isSymLink()) {
        aside = QDir(root).filePath(QStringLiteral(".%1.old-%2").arg(order, QUuid::createUuid().toString(QUuid::Id128)));
        if (!QDir().rename(target, aside)) {
            discard();
            return func_Fail(QStringLiteral("DELETING PROJECT FROM MINIX"),
                             QStringLiteral("Impossible to move the folder: %1").arg(target));
        }
    }
    // If the new folder cannot take the name, the old one is renamed back (its result is not
    // checked) and the sibling is removed.
    if (!QDir().rename(ready, target)) {
        if (!aside.isEmpty())
            QDir().rename(aside, target);
        discard();
        return func_Fail(QStringLiteral("DELETING PROJECT FROM MINIX"),
                         QStringLiteral("Impossible to rename the folder: %1").arg(ready));
    }
    // A failed delete of the old folder returns false even though the new folder is already in
    // place under the target name.
    if (!aside.isEmpty()) {
        QList<QString> paths {aside};
        QString error;
        if (!KR_FileBase::func_DeleteFiles(error, paths))
            return func_Fail(QStringLiteral("DELETING PROJECT FROM MINIX"), error);
    }
    return true;
}
