#ifndef KR_ORDERFOLDER_H
#define KR_ORDERFOLDER_H

#include "KR_Csv.h"
#include "KR_CsvModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#if defined(TovikQuenlow_EXPORTS)
#  define KR_ORDERFOLDER_EXPORT Q_DECL_EXPORT
#else
#  define KR_ORDERFOLDER_EXPORT Q_DECL_IMPORT
#endif

// Order folders: the project file, the drawings, the copy into the order
// store and the order CSV files. Settings are the module's ("TovikQuenlow").
namespace TQuenlow_NS
{
// The folder's file named pBaseName, a point and a project extension (first by
// name, case ignored); empty when there is none or the name is not plain.
KR_ORDERFOLDER_EXPORT QString func_FindProjectFile(QString pFolder, QString pBaseName);
// The project file of an order folder named after its order; empty for a
// path that is no folder.
KR_ORDERFOLDER_EXPORT QString func_GetProjectFile(QString pOrderFolder);
// The order folder's drawings, sorted case-sensitively.
KR_ORDERFOLDER_EXPORT QStringList func_GetDxfFiles(QString pOrderFolder);
// Copies the project file, the order CSV file and the photographs of an order
// folder into "<store>/<date folder>/<order>". The copy is made in a hidden
// sibling and replaces the old target only when complete; a refused or failed
// copy leaves the source and the old target as they were.
KR_ORDERFOLDER_EXPORT bool func_CopyOrderFolder(QString pSourceFolder, QString pDateFolder, QString pOrder);
// 0 the typed columns (imports), 1 the text columns (exports), else none.
KR_ORDERFOLDER_EXPORT QList<KR_CsvModel::ModelColumn> func_GetOrderCsvColumns(int pList);
// A new CSV object of that mode set up for order CSV files; the caller owns it.
KR_ORDERFOLDER_EXPORT KR_Csv* func_SetCsvSettings(KR_Csv::CsvMode pMode);
} // namespace TQuenlow_NS

#endif // KR_ORDERFOLDER_H
