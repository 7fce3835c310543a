#ifndef KR_NESTEDLABELEDGES_H
#define KR_NESTEDLABELEDGES_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;

// The part labels the labelling software leaves beside each nested slab's
// saw program ("<folder>/<slab id>/<order or group>_<part>.zpl"): the edge
// data of the part's four sides is read back from them, and the part's route
// text is framed by polishing and finishing. No screen: the rows are walked on
// the models the caller gives.
class TQUENLOW_EXPORT KR_NestedLabelEdges
{
public:
    // Side keys in the order AB, BC, CD, AD.
    static const QStringList& func_SideKeys();

    // Reads one label's sides into pSides (keys "AB", "BC", "CD", "AD"); false
    // only when the file does not open (it is never created).
    static bool func_ReadZplMetaData(const QString& pPath, QMap<QString, QString>* pSides);
    // The same over the label's lines: the meta-data form when any line holds
    // "[TovikMetaData]", else the side box of the printed label.
    static void func_ReadZplLines(const QStringList& pLines, QMap<QString, QString>* pSides);

    // The route steps, with POLISH in front when pPolish and FINISH at the end,
    // without empty or repeated steps, joined with ",".
    static QString func_RouteText(const QStringList& pSteps, bool pPolish);

    // Columns of one list, for the row walk.
    struct Columns
    {
        int var_Owner; // order (production) or group (stock)
        int var_Part;
        int var_Path;
        int var_Status;
        int var_MetaData;
    };

    // The label step over pRows of pModel (rows of the model itself): sets
    // each row's ZPL flag, route text and edge data from its labels in
    // pFolder, and clears the status icon. pStep is called after each row.
    static void func_ReadRows(QAbstractItemModel* pModel, const QList<int>& pRows, const Columns& pColumns,
                              const QString& pFolder, const std::function<void()>& pStep = {});

    // Rows of pModel whose SLAB flag is 0 (to do) or 3 (not applicable).
    static int func_CountPartsWithoutSlab(const QAbstractItemModel* pModel, int pStatusColumn);
};

#endif // KR_NESTEDLABELEDGES_H
