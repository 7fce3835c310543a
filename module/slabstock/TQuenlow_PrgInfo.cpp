/*
 * Builds the ten-column program-information model and fills it from query results, then turns
 * chosen rows into part labels. Each row comes from func_CreatePrgInfoRow. Its first cell holds
 * the whole record under roles counted up from ROLE_MANIFEST, and the other cells hold single raw
 * values. func_LoadPrgInfoParts puts the parts of one strip set as children under a group row of
 * item type 1, and other parts at the top level. func_PrintPrgInfoLabels reads the labels back
 * from those root roles and from the quantity cell, so both functions depend on the same role
 * layout. func_ReadPrgInfoSlab and func_PrgInfoEntries read the slab record and its "|" lists.
 */
#include "TQuenlow_PrgInfo.h"

#include "KR_ModuleSettings.h"
#include "KR_Item_PrgInfo.h"
#include "KR_Item_PrgInfo_Date.h"
#include "KR_Item_PrgInfo_Part.h"
#include "KR_Item_PrgInfo_Root.h"
#include "KR_Item_PrgInfo_Unit.h"
#include "Dialog_ZplPrintPreview.h"
#include "KR_LabelPrint.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_SlabStock.h"

#include <QDate>
#include <QFileInfo>
#include <QMap>
#include <QPrinter>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStandardItemModel>

#include <memory>

namespace TQuenlow_NS
{
QStandardItemModel* func_CreatePrgInfoModel(QObject* pParent)
{
    // Starts with no rows; pParent becomes the model's QObject parent.
    auto* model = new QStandardItemModel(0, PRGINFO_COLUMNS, pParent);
    // One header per column in PrgInfoColumn order, ten in all, because the loop below reads
    // headers.at(column) for every column up to PRGINFO_COLUMNS. The root and fill columns have
    // blank headers.
    const QStringList headers{QString(), QStringLiteral("MANIFESTS"), QStringLiteral("ORDER"), QStringLiteral("PART"),
                              QStringLiteral("TYPE"), QStringLiteral("LENGHT"), QStringLiteral("WIDTH"),
                              QStringLiteral("THICK"), QStringLiteral("QTY"), QString()};
    for (int column = 0; column < PRGINFO_COLUMNS; ++column)
        model->setHeaderData(column, Qt::Horizontal, headers.at(column), Qt::EditRole);
    return model;
}

QList<QStandardItem*> func_CreatePrgInfoRow(int pItemType)
{
    // Sets the alignment and returns the same item, so cells can be aligned inside the list
    // initializer below.
    const auto aligned = [](KR_Item_PrgInfo* pItem, Qt::Alignment pAlignment) {
        pItem->setData(int(pAlignment), Qt::TextAlignmentRole);
        return pItem;
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The cells follow PrgInfoColumn: root, manifest date, order, part, type, three unit cells for
    // length, width and thickness, quantity, and fill. Every cell gets the same pItemType.
    return {new KR_Item_PrgInfo_Root(pItemType),
            new KR_Item_PrgInfo_Date(pItemType),
            new KR_Item_PrgInfo(pItemType),
            aligned(new KR_Item_PrgInfo_Part(pItemType), Qt::AlignCenter),
            new KR_Item_PrgInfo(pItemType),
            aligned(new KR_Item_PrgInfo_Unit(pItemType), right),
            aligned(new KR_Item_PrgInfo_Unit(pItemType), right),
            aligned(new KR_Item_PrgInfo_Unit(pItemType), right),
            aligned(new KR_Item_PrgInfo(pItemType), right),
            new KR_Item_PrgInfo(pItemType)};
}

QString func_PdfViewerProgram()
{
    // No viewer set up means none: the system's opener would start and end
    // at once, leaving nothing that a later layout could close.
    const QString program = KR_ModuleSettings::func_IniValue(QStringLiteral("APPLICATIONS/pdf")).toString().trimmed();
    // An empty or blank setting gives an empty program at once, without a lookup.
    if (program.isEmpty())
        return QString();
    const QFileInfo info(program);
    // An absolute value, or one with a "/", is taken as a path. A relative path resolves against
    // the working directory. It counts only when it is an existing executable file.
    if (info.isAbsolute() || program.contains(QLatin1Char('/')))
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    // A bare name is looked up on the executable search path; findExecutable gives an empty string
    // when nothing is found.
    return QStandardPaths::findExecutable(program);
}

QStringList func_PrgInfoEntries(const QString& pText)
{
    // The whole text is trimmed but the entries are not. For example, " a|b||a " gives "a", "b"
    // and "a" here, because the empty part is skipped. "a| b" keeps " b" with its space.
    QStringList list = pText.trimmed().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // Keeps the first of each repeated entry, so the example above ends as "a", "b".
    list.removeDuplicates();
    list.removeAll(QString());
    return list;
}

// Expects the query freshly executed, positioned before its first row.
bool func_ReadPrgInfoSlab(QSqlQuery& pQuery, PrgInfoSlab& pSlab)
{
    bool found = false;
    // Each row overwrites every field of pSlab, so the last row wins. With no rows, pSlab keeps
    // whatever the caller put in it.
    while (pQuery.next()) {
        pSlab.var_Lenght = pQuery.value(QStringLiteral("lenght")).toDouble();
        pSlab.var_Width = pQuery.value(QStringLiteral("width")).toDouble();
        pSlab.var_Thickness = pQuery.value(QStringLiteral("thick")).toDouble();
        pSlab.var_Strips = func_PrgInfoEntries(pQuery.value(QStringLiteral("labels")).toString());
        found = true;
    }
    return found;
}

void func_LoadPrgInfoParts(QSqlQuery& pQuery, QStandardItemModel* pModel, double pSlabThickness)
{
    constexpr int ROLE_RAW = KR_Item_PrgInfo::ROLE_RAW;
    const auto number = [](double pValue) { return func_NumberToText(pValue, var_PrecisionOrder); };
    // These map a strip set number to the root and part cells of that set's group row. A set's
    // group row is created once, by the first part of that set, and later parts of the set find it
    // here.
    QMap<int, QStandardItem*> setRoots;
    QMap<int, QStandardItem*> setParts;
    while (pQuery.next()) {
        // The text fields are trimmed; numbers come straight from the query.
        const auto text = [&](const char* pField) { return pQuery.value(QString::fromLatin1(pField)).toString().trimmed(); };
        const auto real = [&](const char* pField) { return pQuery.value(QString::fromLatin1(pField)).toDouble(); };
        const QDate manifest = pQuery.value(QStringLiteral("manifest")).toDate();
        const QString order = text("order");
        const QString part = text("part");
        const QString ifs = text("ifs");
        const QString partSku = text("sku");
        const QString type = text("type");
        const double lenght = real("lenght");
        const double width = real("width");
        const double thick = real("thick");
        const QString zpl = text("zpl_objects");
        const QString path = text("path_full");
        const bool rework = pQuery.value(QStringLiteral("rework")).toBool();
        const int stripSet = pQuery.value(QStringLiteral("strip_set")).toInt();
        const QString ab = text("ab_details");
        const QString bc = text("bc_details");
        const QString cd = text("cd_details");
        const QString ad = text("ad_details");
        const QString zone = text("zone");
        // The part quantity is the count of distinct labels, so "L1|L2|L1" gives 2.
        const qint64 quantity = func_PrgInfoEntries(text("labels")).size();

        const QList<QStandardItem*> row = func_CreatePrgInfoRow(0);
        row.at(PRGINFO_COL_MANIFEST)->setData(manifest, ROLE_RAW);
        row.at(PRGINFO_COL_ORDER)->setData(order, ROLE_RAW);
        row.at(PRGINFO_COL_PART)->setData(part, ROLE_RAW);
        row.at(PRGINFO_COL_TYPE)->setData(type, ROLE_RAW);
        row.at(PRGINFO_COL_LENGTH)->setData(lenght, ROLE_RAW);
        row.at(PRGINFO_COL_WIDTH)->setData(width, ROLE_RAW);
        row.at(PRGINFO_COL_THICK)->setData(thick, ROLE_RAW);
        row.at(PRGINFO_COL_QTY)->setData(quantity, ROLE_RAW);
        QStandardItem* root = row.at(PRGINFO_COL_ROOT);
        // There are seventeen values, stored on roles ROLE_MANIFEST + 0 to + 16 in this order. The
        // order here decides under which role func_PrintPrgInfoLabels finds each value.
        const QVariantList record{manifest, order, part, ifs, partSku, type, lenght, width, thick,
                                  zpl,      path,  rework, ab, bc,      cd,   ad,     zone};
        for (int i = 0; i < record.size(); ++i)
            root->setData(record.at(i), KR_Item_PrgInfo_Root::ROLE_MANIFEST + i);

        // A negative strip set means a standalone top-level part. The first part of a new set
        // creates the group row and copies its manifest, order, type, width and zone from that
        // first part.
        if (stripSet >= 0 && !setRoots.contains(stripSet)) {
            const QList<QStandardItem*> set = func_CreatePrgInfoRow(1);
            // The group's length is the slab's width less "DXF/SlabMaxWidth". For example, a 1400
            // slab with a setting of 20 gives 1380. An unknown SKU gives -1.
            const double usable = func_GetSlabMaxSize(partSku).width();
            set.at(PRGINFO_COL_MANIFEST)->setData(manifest, ROLE_RAW);
            set.at(PRGINFO_COL_ORDER)->setData(order, ROLE_RAW);
            set.at(PRGINFO_COL_TYPE)->setData(type, ROLE_RAW);
            set.at(PRGINFO_COL_LENGTH)->setData(usable, ROLE_RAW);
            set.at(PRGINFO_COL_WIDTH)->setData(width, ROLE_RAW);
            set.at(PRGINFO_COL_THICK)->setData(pSlabThickness, ROLE_RAW);
            // A group always counts one on its quantity cell, so it prints one label.
            set.at(PRGINFO_COL_QTY)->setData(1, ROLE_RAW);
            QStandardItem* setRoot = set.at(PRGINFO_COL_ROOT);
            setRoot->setData(manifest, KR_Item_PrgInfo_Root::ROLE_MANIFEST);
            setRoot->setData(order, KR_Item_PrgInfo_Root::ROLE_ORDER);
            setRoot->setData(partSku, KR_Item_PrgInfo_Root::ROLE_SKU);
            setRoot->setData(type, KR_Item_PrgInfo_Root::ROLE_TYPE);
            setRoot->setData(usable, KR_Item_PrgInfo_Root::ROLE_LENGTH);
            setRoot->setData(width, KR_Item_PrgInfo_Root::ROLE_WIDTH);
            setRoot->setData(pSlabThickness, KR_Item_PrgInfo_Root::ROLE_THICK);
            // The edge texts combine "Raw" or "Polish" with the width or the usable length,
            // formatted by func_NumberToText.
            setRoot->setData(QStringLiteral("Raw %1").arg(number(width)), KR_Item_PrgInfo_Root::ROLE_AB_DETAILS);
            setRoot->setData(QStringLiteral("Polish %1").arg(number(usable)), KR_Item_PrgInfo_Root::ROLE_BC_DETAILS);
            setRoot->setData(QStringLiteral("Raw %1").arg(number(width)), KR_Item_PrgInfo_Root::ROLE_CD_DETAILS);
            setRoot->setData(QStringLiteral("Raw %1").arg(number(usable)), KR_Item_PrgInfo_Root::ROLE_AD_DETAILS);
            setRoot->setData(zone, KR_Item_PrgInfo_Root::ROLE_ZONE);
            setRoots.insert(stripSet, setRoot);
            setParts.insert(stripSet, set.at(PRGINFO_COL_PART));
            // The group row is appended before its parts are added. Later members of the set go
            // under it even when other rows come between.
            pModel->appendRow(set);
        }
        if (stripSet >= 0) {
            // The part row becomes a child of the group. Its part number is also passed to the
            // group's part cell under ROLE_APPEND.
            setRoots.value(stripSet)->appendRow(row);
            setParts.value(stripSet)->setData(part, KR_Item_PrgInfo_Part::ROLE_APPEND);
            // Any member marked for rework marks the whole group; nothing clears the mark again.
            if (rework)
                setRoots.value(stripSet)->setData(true, KR_Item_PrgInfo_Root::ROLE_REWORK);
        } else {
            pModel->appendRow(row);
        }
    }
}

void func_PrintPrgInfoLabels(QWidget* pParent, const QModelIndexList& pRows, bool pWithStock, const QString& pSlabSku,
                             double pSlabThickness, const QStringList& pStrips)
{
    // No label printer means no preview. The unique_ptr frees the printer when the function
    // returns, after the preview that uses its raw pointer is deleted.
    const std::unique_ptr<QPrinter> printer(func_CreateLabelPrinter(LABEL_PART));
    if (!printer)
        return;
    auto* preview = new Dialog_ZplPrintPreview(pParent, printer.get(), LABEL_PART);
    for (const QModelIndex& index : pRows) {
        // pRows may hold any cell of a row; the record and the quantity are read from that row's
        // root and quantity siblings.
        const QModelIndex root = index.sibling(index.row(), PRGINFO_COL_ROOT);
        const QModelIndex quantity = index.sibling(index.row(), PRGINFO_COL_QTY);
        const auto record = [&](int pRole) { return root.data(pRole); };
        // Each label takes its fields from the root's record roles. The part kind is 1 for a row
        // with children (a strip group) and 0 otherwise. An invalid manifest date prints as empty
        // text. The copies come from the quantity cell: distinct labels for a part, or 1 for a
        // group.
        const LabelRow row = func_CreateLabelRow();
        const auto set = [&](int pColumn, const QVariant& pValue) { row.at(pColumn)->setData(pValue, Qt::DisplayRole); };
        set(LABEL_COL_MANIFEST, record(KR_Item_PrgInfo_Root::ROLE_MANIFEST).toDate().toString(QStringLiteral("dd-MM-yyyy")));
        set(LABEL_COL_ORDER, record(KR_Item_PrgInfo_Root::ROLE_ORDER).toString());
        set(LABEL_COL_PART, record(KR_Item_PrgInfo_Root::ROLE_PART).toString());
        set(LABEL_COL_IFS, record(KR_Item_PrgInfo_Root::ROLE_IFS).toString());
        set(LABEL_COL_PART_KIND, root.model()->hasChildren(root) ? 1 : 0);
        set(LABEL_COL_TYPE, record(KR_Item_PrgInfo_Root::ROLE_TYPE).toString());
        set(LABEL_COL_SKU, record(KR_Item_PrgInfo_Root::ROLE_SKU).toString());
        set(LABEL_COL_LENGTH, record(KR_Item_PrgInfo_Root::ROLE_LENGTH).toDouble());
        set(LABEL_COL_WIDTH, record(KR_Item_PrgInfo_Root::ROLE_WIDTH).toDouble());
        set(LABEL_COL_THICK, record(KR_Item_PrgInfo_Root::ROLE_THICK).toDouble());
        set(LABEL_COL_FEATURES, record(KR_Item_PrgInfo_Root::ROLE_ZPL_OBJECTS).toString());
        set(LABEL_COL_PATH, record(KR_Item_PrgInfo_Root::ROLE_PATH_FULL).toString());
        set(LABEL_COL_BC_POLISHED, false);
        set(LABEL_COL_AD_POLISHED, false);
        set(LABEL_COL_AB_DETAILS, record(KR_Item_PrgInfo_Root::ROLE_AB_DETAILS).toString());
        set(LABEL_COL_BC_DETAILS, record(KR_Item_PrgInfo_Root::ROLE_BC_DETAILS).toString());
        set(LABEL_COL_CD_DETAILS, record(KR_Item_PrgInfo_Root::ROLE_CD_DETAILS).toString());
        set(LABEL_COL_AD_DETAILS, record(KR_Item_PrgInfo_Root::ROLE_AD_DETAILS).toString());
        set(LABEL_COL_COPIES, quantity.data(KR_Item_PrgInfo::ROLE_RAW).toInt());
        set(LABEL_COL_ZONE, record(KR_Item_PrgInfo_Root::ROLE_ZONE).toString());
        // Labels are added in pRows order.
        preview->func_AddRow(row);
    }
    // The stock label appears only when asked for and when the slab has strips. It is a single row
    // with one copy per strip, and it has no manifest, part or width.
    if (pWithStock && !pStrips.isEmpty()) {
        const LabelRow row = func_CreateLabelRow();
        const auto set = [&](int pColumn, const QVariant& pValue) { row.at(pColumn)->setData(pValue, Qt::DisplayRole); };
        set(LABEL_COL_ORDER, QStringLiteral("STOCK"));
        set(LABEL_COL_IFS, QStringLiteral("Tovik"));
        set(LABEL_COL_PART_KIND, 1);
        set(LABEL_COL_TYPE, QStringLiteral("Upstand Standard"));
        set(LABEL_COL_SKU, pSlabSku);
        set(LABEL_COL_LENGTH, func_GetSlabMaxSize(pSlabSku).width());
        set(LABEL_COL_THICK, pSlabThickness);
        set(LABEL_COL_PATH, QString());
        set(LABEL_COL_BC_POLISHED, false);
        set(LABEL_COL_AD_POLISHED, false);
        set(LABEL_COL_AB_DETAILS, QStringLiteral("Raw"));
        set(LABEL_COL_BC_DETAILS, QStringLiteral("Polish"));
        set(LABEL_COL_CD_DETAILS, QStringLiteral("Raw"));
        set(LABEL_COL_AD_DETAILS, QStringLiteral("Raw"));
        set(LABEL_COL_COPIES, int(pStrips.size()));
        preview->func_AddRow(row);
    }
    // Runs modally, then the dialog is deleted explicitly before the printer goes.
    preview->exec();
    delete preview;
}
} // namespace TQuenlow_NS
