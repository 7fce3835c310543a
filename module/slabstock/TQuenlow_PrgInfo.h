#ifndef TQUENLOW_PRGINFO_H
#define TQUENLOW_PRGINFO_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QModelIndexList>
#include <QString>
#include <QStringList>

class QObject;
class QSqlQuery;
class QStandardItem;
class QStandardItemModel;
class QWidget;

// The program-information table shared by the slab information dialog and
// the line terminal: ten columns, the record of each row in its first cell.
namespace TQuenlow_NS
{
enum PrgInfoColumn
{
    PRGINFO_COL_ROOT = 0,
    PRGINFO_COL_MANIFEST = 1,
    PRGINFO_COL_ORDER = 2,
    PRGINFO_COL_PART = 3,
    PRGINFO_COL_TYPE = 4,
    PRGINFO_COL_LENGTH = 5,
    PRGINFO_COL_WIDTH = 6,
    PRGINFO_COL_THICK = 7,
    PRGINFO_COL_QTY = 8,
    PRGINFO_COL_FILL = 9,
    PRGINFO_COLUMNS = 10
};

// A new empty model of ten columns with their headers.
TQUENLOW_EXPORT QStandardItemModel* func_CreatePrgInfoModel(QObject* pParent);
// The ten new cells of one row; pItemType 0 a part row, 1 a strip group.
TQUENLOW_EXPORT QList<QStandardItem*> func_CreatePrgInfoRow(int pItemType);

// The slab a program is cut from: its size and its extra upstand strips.
struct PrgInfoSlab
{
    double var_Lenght = 0.0;
    double var_Width = 0.0;
    double var_Thickness = 0.0;
    QStringList var_Strips;
};

// The distinct, non-empty entries of a "|" list.
TQUENLOW_EXPORT QStringList func_PrgInfoEntries(const QString& pText);
// The PDF viewer's executable from "APPLICATIONS/pdf": a path, or a name
// found on the search path; empty when the setting is empty or names none.
TQUENLOW_EXPORT QString func_PdfViewerProgram();
// Reads the rows of `tmpTable_SlabsInfo` left in pQuery into pSlab, the last
// row winning; false when there was none.
TQUENLOW_EXPORT bool func_ReadPrgInfoSlab(QSqlQuery& pQuery, PrgInfoSlab& pSlab);
// Appends the rows of `tmp_Table_Summary` left in pQuery to pModel: a part
// row each, the parts of one strip set under a group row of that set
// (pSlabThickness is the group's thickness).
TQUENLOW_EXPORT void func_LoadPrgInfoParts(QSqlQuery& pQuery, QStandardItemModel* pModel, double pSlabThickness);
// Shows the part labels of pRows (cells of a program-information model) in
// the label print preview, with one label for the slab's extra upstand
// strips when pWithStock and there are any.
TQUENLOW_EXPORT void func_PrintPrgInfoLabels(QWidget* pParent, const QModelIndexList& pRows, bool pWithStock,
                                             const QString& pSlabSku, double pSlabThickness,
                                             const QStringList& pStrips);
} // namespace TQuenlow_NS

#endif // TQUENLOW_PRGINFO_H
