#ifndef TQUENLOW_PRGINFO_H
#define TQUENLOW_PRGINFO_H

#include "TovikQuenlow_global.h"

#include <QList>

class QObject;
class QStandardItem;
class QStandardItemModel;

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
} // namespace TQuenlow_NS

#endif // TQUENLOW_PRGINFO_H
